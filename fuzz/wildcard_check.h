// The wildcard matcher against a plain table-filling matcher over the same
// rules: `*` any run, `?` one character, letter case ignored, a byte that is
// not UTF-8 matching only itself, and the two rules for extensions.
#ifndef TABULON_FUZZ_WILDCARD_CHECK_H_
#define TABULON_FUZZ_WILDCARD_CHECK_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "check.h"
#include "fuzz_document.h"
#include "platform/posix/wildcard.h"
#include "text/letter_case.h"
#include "text/pattern_list.h"
#include "text/utf8.h"

namespace tabulon::fuzz {

namespace wildcard_internal {

constexpr std::uint64_t kAny = 1ull << 40;
constexpr std::uint64_t kOne = 1ull << 41;

inline std::vector<std::uint64_t> Units(std::string_view text, bool pattern) {
  std::vector<std::uint64_t> units;
  for (std::size_t at = 0; at < text.size();) {
    TextUnit unit = DecodeUnitAt(text, at);
    at += unit.length;
    if (!unit.valid) {
      units.push_back((1ull << 32) | unit.code_point);  // the raw byte
    } else if (pattern && unit.code_point == '*') {
      units.push_back(kAny);
    } else if (pattern && unit.code_point == '?') {
      units.push_back(kOne);
    } else {
      units.push_back(LowerCodePoint(unit.code_point));
    }
  }
  return units;
}

// Every prefix of the pattern against every prefix of the name.
inline bool Table(std::string_view pattern_text, std::string_view name_text) {
  const auto p = Units(pattern_text, true);
  const auto n = Units(name_text, false);
  std::vector<std::vector<char>> m(p.size() + 1,
                                   std::vector<char>(n.size() + 1, 0));
  m[0][0] = 1;
  for (std::size_t i = 1; i <= p.size(); ++i) {
    for (std::size_t j = 0; j <= n.size(); ++j) {
      if (p[i - 1] == kAny) {
        m[i][j] = m[i - 1][j] || (j > 0 && m[i][j - 1]);
      } else if (j > 0) {
        m[i][j] = m[i - 1][j - 1] && (p[i - 1] == kOne || p[i - 1] == n[j - 1]);
      }
    }
  }
  return m[p.size()][n.size()];
}

inline bool Reference(std::string_view pattern, std::string_view name) {
  if (pattern.empty()) return false;
  const bool has_extension = name.find('.') != std::string_view::npos;
  // "name." asks for a name without extension; ".." stays literal.
  if (pattern.size() > 1 && pattern.back() == '.' &&
      pattern[pattern.size() - 2] != '.') {
    return !has_extension && Table(pattern.substr(0, pattern.size() - 1), name);
  }
  if (Table(pattern, name)) return true;
  if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*") {
    return !has_extension && Table(pattern.substr(0, pattern.size() - 2), name);
  }
  return false;
}

}  // namespace wildcard_internal

inline std::string CheckWildcard(std::string_view input) {
  using wildcard_internal::Reference;
  ByteReader in(input);
  const std::string pattern = in.Text(255);
  const std::string name(
      input.substr(std::min(input.size(), 1 + pattern.size())));
  if (name.size() > 255) return "";  // no file name is longer
  const std::string both = "pattern " + Hex(pattern) + ", name " + Hex(name);

  Verdict verdict;
  verdict.Expect(MatchesWildcard(pattern, name) == Reference(pattern, name),
                 "differs from the table matcher: " + both);
  verdict.Expect(name.empty() || MatchesWildcard("*", name),
                 "* misses a name: " + both);
  verdict.Expect(MatchesWildcard("*.*", name), "*.* misses a name: " + both);

  // The pattern read as a ';' list: each wildcard a trimmed, non-empty,
  // separator-free part within the limit; a file is listed when any part
  // matches; the parts joined again split the same.
  const PatternList list = SplitPatternList(pattern);
  bool any = false;
  bool any_reference = false;
  for (const std::string& wildcard : list.wildcards) {
    verdict.Expect(!wildcard.empty() && wildcard.size() <= kWildcardLimit &&
                       wildcard.find(';') == std::string::npos &&
                       wildcard.front() != ' ' && wildcard.back() != ' ',
                   "a bad part " + Hex(wildcard) + " of " + both);
    any = any || MatchesWildcard(wildcard, name);
    any_reference = any_reference || Reference(wildcard, name);
  }
  verdict.Expect(any == any_reference, "the list differs: " + both);
  verdict.Expect(list.error.has_value() || !list.wildcards.empty() ||
                     pattern.find_first_not_of(" \t") == std::string::npos,
                 "a list with text gave no wildcard: " + both);
  std::string joined;
  for (const std::string& wildcard : list.wildcards) {
    joined += (joined.empty() ? "" : ";") + wildcard;
  }
  verdict.Expect(SplitPatternList(joined).wildcards == list.wildcards,
                 "the joined parts split otherwise: " + both);
  return verdict.failure();
}

}  // namespace tabulon::fuzz

#endif  // TABULON_FUZZ_WILDCARD_CHECK_H_
