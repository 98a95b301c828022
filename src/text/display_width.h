// How many cells of a terminal a character takes: East Asian wide and
// full-width characters and most emoji two, combining marks and the
// characters of zero width none, every other one.
#ifndef TABULON_TEXT_DISPLAY_WIDTH_H_
#define TABULON_TEXT_DISPLAY_WIDTH_H_

#include <cstddef>
#include <string_view>

namespace tabulon {

int CharacterWidth(char32_t code_point);

// The cells `text` takes; a byte that is not UTF-8 takes one, as its
// stand-in does.
std::size_t DisplayWidth(std::string_view text);

}  // namespace tabulon

#endif  // TABULON_TEXT_DISPLAY_WIDTH_H_
