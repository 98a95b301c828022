// UTF-8 text handling shared by the controls and the file systems. Bytes
// that are not UTF-8 stand for themselves, so a file name survives every
// step unchanged.
#ifndef TABULON_PLATFORM_UNICODE_TEXT_H_
#define TABULON_PLATFORM_UNICODE_TEXT_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace tabulon {

// One character of UTF-8 text: a well-formed sequence, or a single byte
// that does not start one.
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

void AppendUtf8(std::string& out, char32_t code_point);

// Unicode simple case mapping of one code point.
char32_t UpperCodePoint(char32_t code_point);
char32_t LowerCodePoint(char32_t code_point);

// The whole text mapped; invalid bytes pass unchanged.
std::string UpperText(std::string_view text);
std::string LowerText(std::string_view text);

// Orders names without regard to letter case: <0, 0 or >0.
int CompareIgnoringCase(std::string_view a, std::string_view b);

}  // namespace tabulon

#endif  // TABULON_PLATFORM_UNICODE_TEXT_H_
