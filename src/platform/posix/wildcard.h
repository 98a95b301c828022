// File name patterns as users of the original platform know them.
#ifndef TABULON_PLATFORM_POSIX_WILDCARD_H_
#define TABULON_PLATFORM_POSIX_WILDCARD_H_

#include <optional>
#include <string_view>
#include <vector>

namespace tabulon {

// Case-insensitive over the whole name: `*` matches any run, `?` one
// character. A trailing ".*" also matches a name without an extension (so
// "*.*" matches every name), and a trailing "." asks for a name without one.
bool MatchesWildcard(std::string_view pattern, std::string_view name);

// The same pattern folded once, for the names of a whole folder.
class WildcardPattern {
 public:
  explicit WildcardPattern(std::string_view pattern);
  bool Matches(std::string_view name) const;

 private:
  bool never_ = false;
  bool every_name_ = false;
  bool without_extension_ = false;  // the trailing "." rule
  std::vector<char32_t> whole_;
  // Before a trailing ".*", for names without an extension.
  std::optional<std::vector<char32_t>> stem_;
};

}  // namespace tabulon

#endif  // TABULON_PLATFORM_POSIX_WILDCARD_H_
