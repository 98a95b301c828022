#include "platform/taglib/taglib_audio_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <taglib/audioproperties.h>
#include <taglib/fileref.h>
#include <taglib/tag.h>
#include <taglib/tdebuglistener.h>
#include <taglib/tiostream.h>
#include <taglib/tstring.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <exception>
#include <memory>
#include <string_view>

#include "platform/taglib/tag_bounds.h"

namespace tabulon {
namespace {

// TagLib reports damaged files on standard error; a damaged file only has
// fewer details here.
class SilentListener : public TagLib::DebugListener {
 public:
  void printMessage(const TagLib::String&) override {}
};

std::string Utf8(const TagLib::String& text) { return text.to8Bit(true); }

// TagLib looks for the audio frames of a file whose start it does not know,
// and for the last page of an Ogg file from its end; in gigabytes of zeros
// either search takes minutes. Past this many bytes read, the file reads as
// ended, so a search gives up and what was found stays. Tags with pictures
// of several megabytes fit well inside.
constexpr unsigned long long kReadBudget = 16ull << 20;

// A read-only file that gives out at most a budget of bytes. TagLib reads
// a file in many small pieces and asks its length and position between
// them; here those come from memory and one buffered block, so a file
// costs a few reads instead of dozens of seeks.
//
// It also keeps what TagLib builds within a budget of memory: each read is
// charged, and a tag's header is looked at before TagLib reads the tag, its
// frames or comments counted. A file over the budget reads as ended from
// there on, its tag header telling of no frames, and shows no tags.
class BudgetStream : public TagLib::IOStream {
 public:
  explicit BudgetStream(const std::string& path) : path_(path) {
    fd_ = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info;
    if (fd_ >= 0 && fstat(fd_, &info) == 0) {
      length_ = static_cast<long long>(info.st_size);
    }
    if (fd_ >= 0 && pread(fd_, head_, sizeof head_, 0) != sizeof head_) {
      std::memset(head_, 0, sizeof head_);
    }
  }
  ~BudgetStream() override {
    if (fd_ >= 0) close(fd_);
    tag_bounds::SharedBudget::Instance().Give(reserved_);
  }
  BudgetStream(const BudgetStream&) = delete;
  BudgetStream& operator=(const BudgetStream&) = delete;

  // Whether the file went over its budget.
  bool Refused() const { return refused_; }

  TagLib::FileName name() const override { return path_.c_str(); }
  TagLib::ByteVector readBlock(unsigned long length) override {
    const long long start = position_;
    TagLib::ByteVector block = ReadWithin(length);
    if (!Charge(block.size() + tag_bounds::kReadCost)) {
      return TagLib::ByteVector();
    }
    Inspect(block, start);
    return block;
  }
  void writeBlock(const TagLib::ByteVector&) override {}
  void insert(const TagLib::ByteVector&, unsigned long,
              unsigned long) override {}
  void removeBlock(unsigned long, unsigned long) override {}
  bool readOnly() const override { return true; }
  bool isOpen() const override { return fd_ >= 0; }
  void seek(long offset, Position from) override {
    long long base = 0;
    if (from == Current) base = position_;
    if (from == End) base = length_;
    position_ = std::max(0LL, base + offset);
  }
  void clear() override {}
  long tell() const override { return static_cast<long>(position_); }
  long length() override { return static_cast<long>(length_); }
  void truncate(long) override {}

 private:
  TagLib::ByteVector ReadWithin(unsigned long length) {
    unsigned long long wanted = std::min<unsigned long long>(length, left_);
    if (position_ >= length_) return TagLib::ByteVector();
    wanted = std::min<unsigned long long>(
        wanted, static_cast<unsigned long long>(length_ - position_));
    if (wanted == 0) return TagLib::ByteVector();
    TagLib::ByteVector block(static_cast<unsigned int>(wanted), 0);
    std::size_t got = 0;
    while (got < wanted) {
      const std::size_t n = Read(block.data() + got, wanted - got);
      if (n == 0) break;
      got += n;
    }
    block.resize(static_cast<unsigned int>(got));
    left_ -= got;
    return block;
  }

  // Counts `bytes` against the file's budget and everyone's; false, and
  // the file ended, when either is spent.
  bool Charge(unsigned long long bytes) {
    if (refused_) return false;
    cost_ += bytes;
    if (cost_ > tag_bounds::kFileBudget) return Refuse();
    if (cost_ > reserved_) {
      // Taken a megabyte at a time, so that few reads wait on the lock.
      const unsigned long long more =
          std::max<unsigned long long>(cost_ - reserved_, 1ull << 20);
      if (!tag_bounds::SharedBudget::Instance().Take(more)) return Refuse();
      reserved_ += more;
    }
    return true;
  }
  bool Refuse() {
    refused_ = true;
    left_ = 0;
    return false;
  }

  // Looks at a block TagLib is given for the header of a tag that it
  // builds into many pieces; where the pieces would go over the budget,
  // the header is changed to tell of none.
  void Inspect(TagLib::ByteVector& block, long long start) {
    const std::string_view bytes(block.data(), block.size());
    const long long previous_start = previous_start_;
    const unsigned previous_size = previous_size_;
    previous_start_ = start;
    previous_size_ = block.size();

    if (bytes.size() == 10 && bytes.substr(0, 3) == "ID3") {
      const unsigned long long cost =
          tag_bounds::Id3v2Cost(bytes, fd_, start + 10, left_);
      if (!Charge(cost)) std::memset(block.data() + 6, 0, 4);
    } else if (bytes.size() == 32 && bytes.substr(0, 8) == "APETAGEX") {
      const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
      const unsigned long long items = std::min<unsigned long long>(
          b[16] | b[17] << 8 | b[18] << 16 | std::uint32_t{b[19]} << 24,
          (b[12] | b[13] << 8 | b[14] << 16 | std::uint32_t{b[15]} << 24) / 11);
      if (!Charge(items * tag_bounds::kItemCost)) {
        std::memset(block.data() + 16, 0, 4);
      }
    } else if (bytes.substr(0, 7) == "\x03vorbis") {
      CountComments(block, 7);
    } else if (bytes.substr(0, 8) == "OpusTags") {
      CountComments(block, 8);
    } else if (previous_size == 4 && start == previous_start + 4 &&
               (previous_kind_ & 0x7F) == 4 &&
               previous_length_ == bytes.size() &&
               (std::memcmp(head_, "fLaC", 4) == 0 ||
                std::memcmp(head_, "ID3", 3) == 0)) {
      // The body of a FLAC metadata block of comments, its header read
      // just before.
      CountComments(block, 0);
    } else if (bytes.substr(0, 4) == "INFO" &&
               std::memcmp(head_, "RIFF", 4) == 0) {
      const unsigned long long fields = tag_bounds::RiffInfoFields(bytes);
      if (!Charge(fields * tag_bounds::kItemCost)) block.resize(4);
    }
    if (bytes.size() == 4) {
      const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
      previous_kind_ = b[0];
      previous_length_ = std::uint32_t{b[1]} << 16 | b[2] << 8 | b[3];
    } else {
      previous_kind_ = 0;
    }
  }
  void CountComments(TagLib::ByteVector& block, std::size_t prefix) {
    std::size_t at = 0;
    std::uint64_t count = 0;
    const std::string_view bytes(block.data(), block.size());
    if (!tag_bounds::XiphCount(bytes, prefix, &at, &count)) return;
    // Each comment takes four bytes at least; TagLib stops at the end.
    count = std::min<unsigned long long>(count, (bytes.size() - at) / 4);
    if (!Charge(count * tag_bounds::kItemCost)) {
      std::memset(block.data() + at, 0, 4);
    }
  }

  // Most of TagLib's reads are headers of a few bytes; a block this size
  // holds the run of them near one place. Up to `size` bytes at the
  // position, from a buffered block where one holds them; advances the
  // position.
  static constexpr std::size_t kBlock = 16 * 1024;

  std::size_t Read(char* out, std::size_t size) {
    Block* block = nullptr;
    for (Block& each : blocks_) {
      if (position_ >= each.start &&
          position_ < each.start + static_cast<long long>(each.size)) {
        block = &each;
      }
    }
    if (block == nullptr) {
      if (size >= kBlock) {
        const ssize_t n = pread(fd_, out, size, position_);
        if (n <= 0) return 0;
        position_ += n;
        return static_cast<std::size_t>(n);
      }
      // The head of the file stays: TagLib comes back to it after a look
      // at the end.
      const bool head = position_ < static_cast<long long>(kBlock);
      block = &blocks_[head ? 0 : 1];
      if (!block->data) block->data = std::make_unique<char[]>(kBlock);
      block->start = head ? 0 : position_;
      const ssize_t n = pread(fd_, block->data.get(), kBlock, block->start);
      block->size = n > 0 ? static_cast<std::size_t>(n) : 0;
      if (position_ >= block->start + static_cast<long long>(block->size)) {
        return 0;
      }
    }
    const std::size_t at = static_cast<std::size_t>(position_ - block->start);
    const std::size_t n = std::min(size, block->size - at);
    std::memcpy(out, block->data.get() + at, n);
    position_ += static_cast<long long>(n);
    return n;
  }

  struct Block {
    std::unique_ptr<char[]> data;
    std::size_t size = 0;
    long long start = 0;
  };

  std::string path_;
  int fd_ = -1;
  long long length_ = 0;
  long long position_ = 0;
  unsigned long long left_ = kReadBudget;
  Block blocks_[2];
  char head_[4] = {};
  unsigned long long cost_ = 0;
  unsigned long long reserved_ = 0;
  bool refused_ = false;
  // The read before, for a header whose body TagLib reads next.
  long long previous_start_ = -1;
  unsigned previous_size_ = 0;
  unsigned char previous_kind_ = 0;
  unsigned previous_length_ = 0;
};

}  // namespace

TagLibAudioReader::TagLibAudioReader() {
  static SilentListener listener;
  TagLib::setDebugListener(&listener);
}

std::optional<AudioInfo> TagLibAudioReader::Read(const std::string& path,
                                                 bool timing) {
  try {
    BudgetStream stream(path);
    if (!stream.isOpen()) return std::nullopt;
    // Fast: the playing time from the headers, not from a scan of the file.
    TagLib::FileRef file(&stream, timing,
                         TagLib::AudioProperties::ReadStyle::Fast);
    if (file.isNull()) return std::nullopt;
    AudioInfo info;
    if (const TagLib::AudioProperties* audio = file.audioProperties()) {
      const int milliseconds = audio->lengthInMilliseconds();
      if (milliseconds > 0) info.duration_seconds = milliseconds / 1000.0;
      if (audio->bitrate() > 0) info.bitrate_kbps = audio->bitrate();
    }
    if (const TagLib::Tag* tag = file.tag(); tag && !stream.Refused()) {
      info.title = Utf8(tag->title());
      info.artist = Utf8(tag->artist());
      info.album = Utf8(tag->album());
      // TagLib reads a number past an int's range as a negative one, which
      // comes out here as a huge one: no track rather than a wrong one.
      const unsigned track = tag->track();
      info.track = track < static_cast<unsigned>(INT_MAX) ? track : 0;
    }
    return info;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

std::unique_ptr<AudioTagReader> MakeNativeAudioTagReader() {
  return std::make_unique<TagLibAudioReader>();
}

}  // namespace tabulon
