#include "platform/taglib/taglib_audio_reader.h"

#include <taglib/audioproperties.h>
#include <taglib/fileref.h>
#include <taglib/tag.h>
#include <taglib/tdebuglistener.h>
#include <taglib/tfilestream.h>
#include <taglib/tiostream.h>
#include <taglib/tstring.h>

#include <algorithm>
#include <exception>
#include <memory>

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

// A read-only file that gives out at most a budget of bytes.
class BudgetStream : public TagLib::IOStream {
 public:
  explicit BudgetStream(const char* path) : file_(path, true) {}

  TagLib::FileName name() const override { return file_.name(); }
  TagLib::ByteVector readBlock(unsigned long length) override {
    const unsigned long long allowed =
        std::min<unsigned long long>(length, left_);
    if (allowed == 0) return TagLib::ByteVector();
    TagLib::ByteVector block =
        file_.readBlock(static_cast<unsigned long>(allowed));
    left_ -= std::min<unsigned long long>(block.size(), left_);
    return block;
  }
  void writeBlock(const TagLib::ByteVector&) override {}
  void insert(const TagLib::ByteVector&, unsigned long,
              unsigned long) override {}
  void removeBlock(unsigned long, unsigned long) override {}
  bool readOnly() const override { return true; }
  bool isOpen() const override { return file_.isOpen(); }
  void seek(long offset, Position position) override {
    file_.seek(offset, position);
  }
  void clear() override { file_.clear(); }
  long tell() const override { return file_.tell(); }
  long length() override { return file_.length(); }
  void truncate(long) override {}

 private:
  TagLib::FileStream file_;
  unsigned long long left_ = kReadBudget;
};

}  // namespace

TagLibAudioReader::TagLibAudioReader() {
  static SilentListener listener;
  TagLib::setDebugListener(&listener);
}

std::optional<AudioInfo> TagLibAudioReader::Read(const std::string& path) {
  try {
    BudgetStream stream(path.c_str());
    if (!stream.isOpen()) return std::nullopt;
    // Fast: the playing time from the headers, not from a scan of the file.
    TagLib::FileRef file(&stream, true,
                         TagLib::AudioProperties::ReadStyle::Fast);
    if (file.isNull()) return std::nullopt;
    AudioInfo info;
    if (const TagLib::AudioProperties* audio = file.audioProperties()) {
      const int milliseconds = audio->lengthInMilliseconds();
      if (milliseconds > 0) info.duration_seconds = milliseconds / 1000.0;
      if (audio->bitrate() > 0) info.bitrate_kbps = audio->bitrate();
    }
    if (const TagLib::Tag* tag = file.tag()) {
      info.title = Utf8(tag->title());
      info.artist = Utf8(tag->artist());
      info.album = Utf8(tag->album());
      info.track = tag->track();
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
