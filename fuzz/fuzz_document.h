// Turns fuzzer bytes into a listing document: a few paragraphs of runs, the
// formats drawn from a small pool so that runs share fonts and colours, and
// texts taken as raw bytes (any byte, valid UTF-8 or not).
#ifndef TABULON_FUZZ_FUZZ_DOCUMENT_H_
#define TABULON_FUZZ_FUZZ_DOCUMENT_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rich_text.h"

namespace tabulon::fuzz {

class ByteReader {
 public:
  explicit ByteReader(std::string_view data) : data_(data) {}

  bool empty() const { return at_ >= data_.size(); }

  std::uint8_t Byte() {
    return empty() ? 0 : static_cast<std::uint8_t>(data_[at_++]);
  }

  std::uint32_t Word() {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value = (value << 8) | Byte();
    return value;
  }

  // A length byte, then that many bytes (fewer at the end of the input).
  std::string Text(std::size_t limit) {
    std::size_t length = Byte() % (limit + 1);
    std::size_t available = data_.size() - std::min(at_, data_.size());
    if (length > available) length = available;
    std::string text(data_.substr(at_, length));
    at_ += length;
    return text;
  }

 private:
  std::string_view data_;
  std::size_t at_ = 0;
};

inline CHARFORMAT FormatFromBytes(ByteReader& in) {
  CHARFORMAT format;
  format.dwMask = kStyleMask;
  format.dwEffects = in.Byte() & 0x0F;
  // Mostly sizes a font dialog gives, sometimes any 32-bit value.
  std::uint8_t size_kind = in.Byte();
  format.yHeight = size_kind < 200 ? 20 * (size_kind + 1)
                                   : static_cast<std::int32_t>(in.Word());
  format.crTextColor = in.Word();
  format.bCharSet = in.Byte();
  format.bPitchAndFamily = in.Byte();
  format.szFaceName = in.Text(40);
  return format;
}

inline RichDocument DocumentFromBytes(std::string_view data) {
  ByteReader in(data);
  std::vector<CHARFORMAT> pool;
  const std::size_t pool_size = 1 + in.Byte() % 4;
  for (std::size_t i = 0; i < pool_size; ++i)
    pool.push_back(FormatFromBytes(in));

  RichDocument document;
  if (in.Byte() & 1) document.default_format = pool[0];
  const std::size_t paragraphs = 1 + in.Byte() % 8;
  for (std::size_t p = 0; p < paragraphs; ++p) {
    Paragraph paragraph;
    const std::size_t runs = in.Byte() % 6;
    for (std::size_t r = 0; r < runs; ++r) {
      TextRun run;
      run.format = pool[in.Byte() % pool.size()];
      run.text = in.Text(200);
      paragraph.runs.push_back(std::move(run));
    }
    document.paragraphs.push_back(std::move(paragraph));
  }
  return document;
}

}  // namespace tabulon::fuzz

#endif  // TABULON_FUZZ_FUZZ_DOCUMENT_H_
