// A zip archive of stored (uncompressed) entries, as OpenDocument files
// are packed.
#ifndef TABULON_FORMATS_ZIP_WRITER_H_
#define TABULON_FORMATS_ZIP_WRITER_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace tabulon {

std::uint32_t Crc32(std::string_view data);

class ZipWriter {
 public:
  // Entries in the order added; the first of an OpenDocument file is its
  // "mimetype".
  void Add(std::string_view name, std::string_view content);
  // The whole archive; the writer is empty afterwards.
  std::string Finish();

 private:
  std::string data_;
  std::string directory_;
  std::uint16_t entries_ = 0;
};

}  // namespace tabulon

#endif  // TABULON_FORMATS_ZIP_WRITER_H_
