#include "text/find_key.h"

#include "text/letter_case.h"
#include "text/utf8.h"

namespace tabulon {

std::u32string FoldedUnits(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size();) {
    const unsigned char byte = static_cast<unsigned char>(text[pos]);
    if (byte < 0x80) {
      out += byte >= 'A' && byte <= 'Z' ? byte + ('a' - 'A') : byte;
      ++pos;
      continue;
    }
    const TextUnit unit = DecodeUnitAt(text, pos);
    out += unit.valid ? LowerCodePoint(unit.code_point)
                      : 0x110000 + unit.code_point;
    pos += unit.length;
  }
  return out;
}

std::string FindKey(std::string_view text) {
  std::string key;
  key.reserve(text.size());
  for (char32_t unit : FoldedUnits(text)) {
    if (unit < 0x80) {
      key += static_cast<char>(unit);
    } else {
      AppendUtf8(key, unit >= 0x110000 ? 0x10FF00 + (unit - 0x110000) : unit);
    }
  }
  return key;
}

}  // namespace tabulon
