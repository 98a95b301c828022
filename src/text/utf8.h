// UTF-8 text, one rule for every layer. Bytes that are not UTF-8 stand for
// themselves, so a file name survives every step unchanged: each such byte
// is a character of its own.
#ifndef TABULON_TEXT_UTF8_H_
#define TABULON_TEXT_UTF8_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace tabulon {

// One character of UTF-8 text: a well-formed sequence, or a single byte
// that does not start one (overlong forms, surrogates and values past
// U+10FFFF are not UTF-8).
struct TextUnit {
  char32_t code_point = 0;  // the byte's value when not valid
  std::size_t length = 1;   // bytes taken
  bool valid = false;
};

// The unit at `pos`, which must lie inside `text`.
TextUnit DecodeUnitAt(std::string_view text, std::size_t pos);

// Characters in the text, an invalid byte counting as one.
std::size_t CountUnits(std::string_view text);

// The byte offset of the `units`-th character, or text.size() past the end.
std::size_t OffsetOfUnit(std::string_view text, std::size_t units);

// The longest start of `text` of at most `limit` bytes that ends between
// two characters.
std::string_view CapBytes(std::string_view text, std::size_t limit);

// A byte that continues a sequence and can start none.
inline bool IsContinuationByte(char byte) {
  return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

void AppendUtf8(std::string& out, char32_t code_point);

}  // namespace tabulon

#endif  // TABULON_TEXT_UTF8_H_
