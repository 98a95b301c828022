// Lists of wildcards joined by ';', as the pattern and the skip list hold
// them: a file is listed when it matches any wildcard of the pattern and
// none of the skip list.
#ifndef TABULON_TEXT_PATTERN_LIST_H_
#define TABULON_TEXT_PATTERN_LIST_H_

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tabulon {

inline constexpr char kPatternSeparator = ';';
// The longest single wildcard, as the window's pattern holds it.
inline constexpr std::size_t kWildcardLimit = 260;

// The wildcards of a list in their order, spaces and tabs around each one
// removed; none for a blank list. A list with a blank part ("a;;b", "a;")
// or a part longer than kWildcardLimit is refused: the message says why.
struct PatternList {
  std::vector<std::string> wildcards;
  std::optional<std::string> error;
};
PatternList SplitPatternList(std::string_view list);

// Whether a text is one wildcard to be used as it stands, as a pattern
// always was: no separator in it.
inline bool IsSingleWildcard(std::string_view list) {
  return list.find(kPatternSeparator) == std::string_view::npos;
}

// The lists joined into one, in order; blank lists add nothing.
std::string JoinPatternLists(const std::vector<std::string>& lists);

}  // namespace tabulon

#endif  // TABULON_TEXT_PATTERN_LIST_H_
