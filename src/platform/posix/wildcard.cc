#include "platform/posix/wildcard.h"

#include <vector>

#include "text/letter_case.h"
#include "text/utf8.h"

namespace tabulon {
namespace {

constexpr char32_t kStar = 0xFFFFFFFF;
constexpr char32_t kQuestion = 0xFFFFFFFE;

// Letters folded to lower case; a byte that is not UTF-8 becomes a value
// no character has, so it matches only the same byte. Into `out`, whose
// room is kept from one name to the next.
void Fold(std::string_view text, bool is_pattern, std::vector<char32_t>& out) {
  out.clear();
  for (std::size_t pos = 0; pos < text.size();) {
    const unsigned char byte = static_cast<unsigned char>(text[pos]);
    if (byte < 0x80 && !(is_pattern && (byte == '*' || byte == '?'))) {
      out.push_back(byte >= 'A' && byte <= 'Z' ? byte + ('a' - 'A') : byte);
      ++pos;
      continue;
    }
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
}

std::vector<char32_t> FoldPattern(std::string_view pattern) {
  std::vector<char32_t> out;
  Fold(pattern, true, out);
  return out;
}

bool AllStars(const std::vector<char32_t>& pattern) {
  if (pattern.empty()) return false;  // matches the empty name alone
  for (char32_t c : pattern) {
    if (c != kStar) return false;
  }
  return true;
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

WildcardPattern::WildcardPattern(std::string_view pattern) {
  if (pattern.empty()) {
    never_ = true;
    return;
  }
  if (pattern.size() > 1 && pattern.back() == '.' &&
      pattern[pattern.size() - 2] != '.') {
    pattern.remove_suffix(1);
    without_extension_ = true;
    whole_ = FoldPattern(pattern);
    return;
  }
  whole_ = FoldPattern(pattern);
  if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*") {
    stem_ = FoldPattern(pattern.substr(0, pattern.size() - 2));
  }
  // "*", and "*.*", whose stem takes the names without a dot.
  every_name_ = AllStars(whole_) || (stem_ && AllStars(*stem_));
}

bool WildcardPattern::Matches(std::string_view name) const {
  if (never_) return false;
  if (every_name_) return true;
  const bool has_dot = name.find('.') != std::string_view::npos;
  if (without_extension_ && has_dot) return false;
  thread_local std::vector<char32_t> folded;
  Fold(name, false, folded);
  if (Match(whole_, folded)) return true;
  return stem_ && !has_dot && Match(*stem_, folded);
}

bool MatchesWildcard(std::string_view pattern, std::string_view name) {
  return WildcardPattern(pattern).Matches(name);
}

}  // namespace tabulon
