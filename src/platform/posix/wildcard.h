// File name patterns as users of the original platform know them.
#ifndef TABULON_PLATFORM_POSIX_WILDCARD_H_
#define TABULON_PLATFORM_POSIX_WILDCARD_H_

#include <string_view>

namespace tabulon {

// Case-insensitive over the whole name: `*` matches any run, `?` one
// character. A trailing ".*" also matches a name without an extension (so
// "*.*" matches every name), and a trailing "." asks for a name without one.
bool MatchesWildcard(std::string_view pattern, std::string_view name);

}  // namespace tabulon

#endif  // TABULON_PLATFORM_POSIX_WILDCARD_H_
