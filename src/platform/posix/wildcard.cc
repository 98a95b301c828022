#include "platform/posix/wildcard.h"

#include <vector>

#include "text/letter_case.h"
#include "text/utf8.h"

namespace tabulon {
namespace {

constexpr char32_t kStar = 0xFFFFFFFF;
constexpr char32_t kQuestion = 0xFFFFFFFE;

// Letters folded to lower case; a byte that is not UTF-8 becomes a value
// no character has, so it matches only the same byte.
std::vector<char32_t> Fold(std::string_view text, bool is_pattern) {
  std::vector<char32_t> out;
  for (std::size_t pos = 0; pos < text.size();) {
    TextUnit unit = DecodeUnitAt(text, pos);
    if (!unit.valid) {
      out.push_back(0x110000 + unit.code_point);
    } else if (is_pattern && unit.code_point == '*') {
      out.push_back(kStar);
    } else if (is_pattern && unit.code_point == '?') {
      out.push_back(kQuestion);
    } else {
      out.push_back(LowerCodePoint(unit.code_point));
    }
    pos += unit.length;
  }
  return out;
}

// Greedy match with one backtrack point: linear for the usual patterns.
bool Match(const std::vector<char32_t>& pattern,
           const std::vector<char32_t>& name) {
  std::size_t p = 0;
  std::size_t n = 0;
  std::size_t star = std::string_view::npos;
  std::size_t star_n = 0;
  while (n < name.size()) {
    if (p < pattern.size() &&
        (pattern[p] == kQuestion || pattern[p] == name[n])) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == kStar) {
      star = p++;
      star_n = n;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      n = ++star_n;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == kStar) ++p;
  return p == pattern.size();
}

}  // namespace

bool MatchesWildcard(std::string_view pattern, std::string_view name) {
  if (pattern.empty()) return false;
  bool has_dot = name.find('.') != std::string_view::npos;
  if (pattern.size() > 1 && pattern.back() == '.' &&
      pattern[pattern.size() - 2] != '.') {
    pattern.remove_suffix(1);
    return !has_dot && Match(Fold(pattern, true), Fold(name, false));
  }
  std::vector<char32_t> folded_name = Fold(name, false);
  if (Match(Fold(pattern, true), folded_name)) return true;
  if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*") {
    pattern.remove_suffix(2);
    return !has_dot && Match(Fold(pattern, true), folded_name);
  }
  return false;
}

}  // namespace tabulon
