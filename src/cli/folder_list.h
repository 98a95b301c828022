// The folders named in a file or on standard input, for --from.
#ifndef TABULON_CLI_FOLDER_LIST_H_
#define TABULON_CLI_FOLDER_LIST_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tabulon::cli {

// The names in `content`, one per line or, with `null_separated`, each
// ended by a NUL byte. Empty names are dropped; a line may end in CR LF.
std::vector<std::string> SplitFolderList(std::string_view content,
                                         bool null_separated);

// The longest list read, and the longest name in it: a list from a device
// that never ends (/dev/zero, `yes`) stops there instead of taking all the
// memory.
inline constexpr std::size_t kLongestFolderList = 64u << 20;
std::size_t LongestListedName();

enum class ListRead {
  kRead,
  kUnreadable,  // could not be opened or read
  kRefused,     // a name too long for the system, or no end
};

// Reads the whole of `path`, or standard input for "-", whose names end as
// `null_separated` says; unless kRead, the reason in `error`.
ListRead ReadFolderList(const std::string& path, bool null_separated,
                        std::string& content, std::string& error);

}  // namespace tabulon::cli

#endif  // TABULON_CLI_FOLDER_LIST_H_
