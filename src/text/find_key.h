// Names folded for a find: letters in lower case as the listing's wildcards
// fold them, so a find ignores letter case as the listing does.
#ifndef TABULON_TEXT_FIND_KEY_H_
#define TABULON_TEXT_FIND_KEY_H_

#include <string>
#include <string_view>

namespace tabulon {

// Each character of the text in lower case; a byte that is not UTF-8
// becomes 0x110000 plus its value, which no character has, so it matches
// only the same byte.
std::u32string FoldedUnits(std::string_view text);

// The same as UTF-8 an index can take: a byte that is not UTF-8 becomes
// U+10FF00 plus its value. A character there stands for the byte too, so
// a name found through the key is checked on its folded units.
std::string FindKey(std::string_view text);

}  // namespace tabulon

#endif  // TABULON_TEXT_FIND_KEY_H_
