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

// Orders names without regard to letter case: <0, 0 or >0. Bytes that are
// not UTF-8 sort after every character, among themselves by value.
int CompareIgnoringCase(std::string_view a, std::string_view b);

}  // namespace tabulon

#endif  // TABULON_TEXT_LETTER_CASE_H_
