#include "formats/zip_writer.h"

#include <array>

namespace tabulon {
namespace {

void Put16(std::string& out, std::uint32_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>((value >> 8) & 0xFF);
}

void Put32(std::string& out, std::uint32_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}

// 1980-01-01 00:00 in MS-DOS form: the same bytes for the same listing.
constexpr std::uint16_t kDosTime = 0;
constexpr std::uint16_t kDosDate = (0 << 9) | (1 << 5) | 1;
// Version 2.0; bit 11 of the flags: names are UTF-8.
constexpr std::uint16_t kVersion = 20;
constexpr std::uint16_t kUtf8Names = 0x0800;

}  // namespace

std::uint32_t Crc32(std::string_view data, std::uint32_t before) {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  std::uint32_t crc = before ^ 0xFFFFFFFFu;
  for (char byte : data) {
    crc = table[(crc ^ static_cast<unsigned char>(byte)) & 0xFF] ^ (crc >> 8);
  }
  return crc ^ 0xFFFFFFFFu;
}

void ZipWriter::Add(std::string_view name, std::string_view content) {
  Header(name, Crc32(content), static_cast<std::uint32_t>(content.size()));
  out_.text() += content;
  written_ += content.size();
  out_.Pace();
}

void ZipWriter::Add(std::string_view name, std::uint32_t crc,
                    std::uint64_t size,
                    const std::function<void(PacedText&)>& write) {
  Header(name, crc, static_cast<std::uint32_t>(size));
  write(out_);
  written_ += size;
}

void ZipWriter::Header(std::string_view name, std::uint32_t crc,
                       std::uint32_t size) {
  const std::uint32_t offset = static_cast<std::uint32_t>(written_);
  std::string& data = out_.text();
  const std::size_t start = data.size();
  Put32(data, 0x04034b50);
  Put16(data, kVersion);
  Put16(data, kUtf8Names);
  Put16(data, 0);  // stored
  Put16(data, kDosTime);
  Put16(data, kDosDate);
  Put32(data, crc);
  Put32(data, size);
  Put32(data, size);
  Put16(data, static_cast<std::uint32_t>(name.size()));
  Put16(data, 0);
  data += name;
  written_ += data.size() - start;

  Put32(directory_, 0x02014b50);
  Put16(directory_, kVersion);
  Put16(directory_, kVersion);
  Put16(directory_, kUtf8Names);
  Put16(directory_, 0);
  Put16(directory_, kDosTime);
  Put16(directory_, kDosDate);
  Put32(directory_, crc);
  Put32(directory_, size);
  Put32(directory_, size);
  Put16(directory_, static_cast<std::uint32_t>(name.size()));
  Put16(directory_, 0);  // extra field
  Put16(directory_, 0);  // comment
  Put16(directory_, 0);  // disk
  Put16(directory_, 0);  // internal attributes
  Put32(directory_, 0);  // external attributes
  Put32(directory_, offset);
  directory_ += name;
  ++entries_;
}

void ZipWriter::Finish() {
  const std::uint32_t directory_offset = static_cast<std::uint32_t>(written_);
  std::string& out = out_.text();
  out += directory_;
  Put32(out, 0x06054b50);
  Put16(out, 0);
  Put16(out, 0);
  Put16(out, entries_);
  Put16(out, entries_);
  Put32(out, static_cast<std::uint32_t>(directory_.size()));
  Put32(out, directory_offset);
  Put16(out, 0);
  written_ += directory_.size() + 22;
  directory_.clear();
  entries_ = 0;
}

}  // namespace tabulon
