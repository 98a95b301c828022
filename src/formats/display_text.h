// Text of the listing as a format that holds only well-formed Unicode shows
// it: what the window cannot show as a character gets a visible stand-in.
#ifndef TABULON_FORMATS_DISPLAY_TEXT_H_
#define TABULON_FORMATS_DISPLAY_TEXT_H_

#include <string_view>

namespace tabulon {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// Calls `emit(code_point)` for each character of `text`, UTF-8 with raw
// bytes: a byte that is not UTF-8, a C1 control or a noncharacter becomes
// U+FFFD, as the listing pane shows it; a C0 control other than tab, and
// DEL, becomes its Control Pictures sign (U+2400 to U+2421), so a line end
// inside a name stays visible and in its line.
template <typename Emit>
void ForEachDisplayCharacter(std::string_view text, Emit&& emit);

}  // namespace tabulon

#include "formats/display_text_inl.h"

#endif  // TABULON_FORMATS_DISPLAY_TEXT_H_
