// What a tag will cost TagLib in memory, told from its header before TagLib
// builds its frames, comments or items: a tag of millions of tiny frames
// costs gigabytes though its file is small.
#ifndef TABULON_PLATFORM_TAGLIB_TAG_BOUNDS_H_
#define TABULON_PLATFORM_TAGLIB_TAG_BOUNDS_H_

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string_view>

namespace tabulon::tag_bounds {

// What one file's details may cost, and all files read at once.
constexpr std::uint64_t kFileBudget = 64ull << 20;
constexpr std::uint64_t kAllBudget = 256ull << 20;
// What TagLib spends on one frame, comment, item or read beyond its bytes
// (a TXXX frame of one byte costs about 540), with a margin.
constexpr std::uint64_t kItemCost = 1024;
constexpr std::uint64_t kReadCost = 512;
// What inflating a compressed ID3v2 frame may grow it to: zlib's limit.
constexpr std::uint64_t kInflateRatio = 1032;

// The cost of the ID3v2 tag whose 10-byte header is `header`, its body
// following it at `body_at` in `fd`: its bytes, its frames and what its
// compressed frames may inflate to. Reads at most `walk_limit` bytes of the
// body. Zero when `header` is no ID3v2 header.
std::uint64_t Id3v2Cost(std::string_view header, int fd, std::uint64_t body_at,
                        std::uint64_t walk_limit);

// The byte offset of the comment count in a Vorbis comment block (FLAC's,
// or an Ogg packet's after its `prefix` of 7 or 8 bytes), and the count;
// false when the block is too short to hold them.
bool XiphCount(std::string_view block, std::size_t prefix, std::size_t* at,
               std::uint64_t* count);

// The number of fields of a RIFF INFO list (after its "INFO").
std::uint64_t RiffInfoFields(std::string_view list);

// Memory lent out to the reads going on at once in the whole program.
class SharedBudget {
 public:
  static SharedBudget& Instance();
  // Waits a while for `bytes` to be free; false when they do not come.
  bool Take(std::uint64_t bytes);
  void Give(std::uint64_t bytes);

 private:
  std::mutex mutex_;
  std::condition_variable freed_;
  std::uint64_t used_ = 0;
};

}  // namespace tabulon::tag_bounds

#endif  // TABULON_PLATFORM_TAGLIB_TAG_BOUNDS_H_
