#include "platform/taglib/tag_bounds.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <memory>

namespace tabulon::tag_bounds {
namespace {

std::uint32_t BigEndian(const unsigned char* p, int bytes) {
  std::uint32_t value = 0;
  for (int i = 0; i < bytes; ++i) value = value << 8 | p[i];
  return value;
}

std::uint32_t LittleEndian(std::string_view block, std::size_t at) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) {
    value = value << 8 | static_cast<unsigned char>(block[at + i]);
  }
  return value;
}

// Seven bits a byte, as ID3v2 keeps sizes; a size with a high bit set was
// written as a plain number, and TagLib reads it so.
std::uint32_t SyncSafe(const unsigned char* p) {
  if ((p[0] | p[1] | p[2] | p[3]) & 0x80) return BigEndian(p, 4);
  return std::uint32_t{p[0]} << 21 | std::uint32_t{p[1]} << 14 |
         std::uint32_t{p[2]} << 7 | p[3];
}

// The bytes of a tag's body in order, unsynchronised where the whole tag
// is (a 0 after each 0xFF dropped), read a block at a time.
class BodyBytes {
 public:
  BodyBytes(int fd, std::uint64_t at, std::uint64_t size, bool unsync)
      : fd_(fd), at_(at), end_(at + size), unsync_(unsync) {}

  // The next `n` bytes into `out`; false at the end.
  bool Get(unsigned char* out, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
      if (!Next(&out[i])) return false;
    }
    return true;
  }
  bool Skip(std::uint64_t n) {
    if (!unsync_) {
      // Without unsynchronisation nothing needs reading on the way.
      const std::uint64_t buffered = filled_ - used_;
      if (n <= buffered) {
        used_ += static_cast<std::size_t>(n);
        return true;
      }
      n -= buffered;
      used_ = filled_;
      at_ += n;
      return at_ <= end_;
    }
    unsigned char byte;
    for (std::uint64_t i = 0; i < n; ++i) {
      if (!Next(&byte)) return false;
    }
    return true;
  }
  // The next byte, left to be read again.
  bool Peek(unsigned char* out) {
    if (!Fill()) return false;
    *out = buffer_[used_];
    return true;
  }

 private:
  static constexpr std::size_t kBlock = 64 * 1024;

  bool Fill() {
    if (used_ < filled_) return true;
    if (at_ >= end_) return false;
    if (!buffer_) buffer_ = std::make_unique<unsigned char[]>(kBlock);
    const std::size_t want =
        static_cast<std::size_t>(std::min<std::uint64_t>(kBlock, end_ - at_));
    const ssize_t got = pread(fd_, buffer_.get(), want, at_);
    if (got <= 0) return false;
    at_ += static_cast<std::uint64_t>(got);
    filled_ = static_cast<std::size_t>(got);
    used_ = 0;
    return true;
  }
  bool Next(unsigned char* out) {
    if (!Fill()) return false;
    *out = buffer_[used_++];
    if (unsync_ && *out == 0xFF) {
      unsigned char after;
      if (Peek(&after) && after == 0) ++used_;
    }
    return true;
  }

  int fd_;
  std::uint64_t at_;
  std::uint64_t end_;
  bool unsync_;
  std::unique_ptr<unsigned char[]> buffer_;
  std::size_t filled_ = 0;
  std::size_t used_ = 0;
};

}  // namespace

std::uint64_t Id3v2Cost(std::string_view header, int fd, std::uint64_t body_at,
                        std::uint64_t walk_limit) {
  if (header.size() != 10 || header.substr(0, 3) != "ID3") return 0;
  const auto* h = reinterpret_cast<const unsigned char*>(header.data());
  const int version = h[3];
  if (version < 2 || version > 4 || h[4] == 0xFF) return 0;
  if ((h[6] | h[7] | h[8] | h[9]) & 0x80) return 0;
  const std::uint64_t size = SyncSafe(h + 6);
  const bool unsync = (h[5] & 0x80) != 0 && version <= 3;
  const bool extended = (h[5] & 0x40) != 0 && version >= 3;
  const std::uint64_t walked = std::min(size, walk_limit);
  BodyBytes body(fd, body_at, walked, unsync);

  std::uint64_t cost = size;
  std::uint64_t position = 0;
  if (extended) {
    unsigned char bytes[4];
    if (!body.Get(bytes, 4)) return cost;
    // Version 3 counts the size field apart, version 4 within it.
    const std::uint64_t length =
        version == 3 ? BigEndian(bytes, 4) + 4ull : SyncSafe(bytes);
    if (length < 4 || !body.Skip(length - 4)) return cost;
    position = length;
  }
  const std::uint64_t frame_header = version == 2 ? 6 : 10;
  // As TagLib walks the frames: up to padding, a frame of no size, or the
  // end.
  while (position + frame_header < walked) {
    unsigned char first;
    if (!body.Peek(&first) || first == 0) break;
    unsigned char f[10];
    if (!body.Get(f, static_cast<std::size_t>(frame_header))) break;
    std::uint64_t length = 0;
    bool compressed = false;
    if (version == 2) {
      length = BigEndian(f + 3, 3);
    } else if (version == 3) {
      length = BigEndian(f + 4, 4);
      compressed = (f[9] & 0x80) != 0;
    } else {
      length = SyncSafe(f + 4);
      compressed = (f[9] & 0x08) != 0;
    }
    if (length == 0) break;
    cost += kItemCost;
    if (compressed) cost += length * kInflateRatio;
    position += frame_header + length;
    if (!body.Skip(length)) break;
  }
  return cost;
}

bool XiphCount(std::string_view block, std::size_t prefix, std::size_t* at,
               std::uint64_t* count) {
  if (block.size() < prefix + 8) return false;
  const std::uint64_t vendor = LittleEndian(block, prefix);
  if (vendor > block.size() - prefix - 8) return false;
  *at = prefix + 4 + static_cast<std::size_t>(vendor);
  *count = LittleEndian(block, *at);
  return true;
}

std::uint64_t RiffInfoFields(std::string_view list) {
  std::uint64_t fields = 0;
  std::size_t position = 4;
  while (position + 8 <= list.size()) {
    const std::uint64_t size = LittleEndian(list, position + 4);
    if (size > list.size() - position - 8) break;
    ++fields;
    position += static_cast<std::size_t>(((size + 1) & ~1ull) + 8);
  }
  return fields;
}

SharedBudget& SharedBudget::Instance() {
  static SharedBudget budget;
  return budget;
}

bool SharedBudget::Take(std::uint64_t bytes) {
  std::unique_lock lock(mutex_);
  // A read waits for others to end; should they not, its file gives no
  // details rather than more memory.
  const bool free = freed_.wait_for(lock, std::chrono::seconds(2), [&] {
    return used_ + bytes <= kAllBudget;
  });
  if (free) used_ += bytes;
  return free;
}

void SharedBudget::Give(std::uint64_t bytes) {
  {
    std::lock_guard lock(mutex_);
    used_ -= std::min(used_, bytes);
  }
  freed_.notify_all();
}

}  // namespace tabulon::tag_bounds
