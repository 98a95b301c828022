// Letter case of UTF-8 text: Unicode simple case mapping, the same whatever
// the process locale. Bytes that are not UTF-8 pass unchanged.
#ifndef TABULON_TEXT_LETTER_CASE_H_
#define TABULON_TEXT_LETTER_CASE_H_

#include <string>
#include <string_view>

namespace tabulon {

char32_t UpperCodePoint(char32_t code_point);
char32_t LowerCodePoint(char32_t code_point);

std::string UpperText(std::string_view text);
std::string LowerText(std::string_view text);

}  // namespace tabulon

#endif  // TABULON_TEXT_LETTER_CASE_H_
