// A zip archive of stored (uncompressed) entries, as OpenDocument files
// are packed.
#ifndef TABULON_FORMATS_ZIP_WRITER_H_
#define TABULON_FORMATS_ZIP_WRITER_H_

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "formats/paragraph_source.h"

namespace tabulon {

// The checksum of `data`; given the checksum of what came before, that of
// the two together.
std::uint32_t Crc32(std::string_view data, std::uint32_t before = 0);

// Writes the archive to `out` as entries are added; the directory follows
// at Finish.
class ZipWriter {
 public:
  explicit ZipWriter(PacedText& out) : out_(out) {}

  // Entries in the order added; the first of an OpenDocument file is its
  // "mimetype".
  void Add(std::string_view name, std::string_view content);
  // An entry whose `size` bytes, of checksum `crc`, `write` appends to the
  // output it is given.
  void Add(std::string_view name, std::uint32_t crc, std::uint64_t size,
           const std::function<void(PacedText&)>& write);
  void Finish();

 private:
  void Header(std::string_view name, std::uint32_t crc, std::uint32_t size);

  PacedText& out_;
  std::uint64_t written_ = 0;
  std::string directory_;
  std::uint16_t entries_ = 0;
};

}  // namespace tabulon

#endif  // TABULON_FORMATS_ZIP_WRITER_H_
