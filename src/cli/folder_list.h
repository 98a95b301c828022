// The folders named in a file or on standard input, for --from.
#ifndef TABULON_CLI_FOLDER_LIST_H_
#define TABULON_CLI_FOLDER_LIST_H_

#include <string>
#include <string_view>
#include <vector>

namespace tabulon::cli {

// The names in `content`, one per line or, with `null_separated`, each
// ended by a NUL byte. Empty names are dropped; a line may end in CR LF.
std::vector<std::string> SplitFolderList(std::string_view content,
                                         bool null_separated);

// Reads the whole of `path`, or standard input for "-". False with the
// reason in `error` when it cannot be read.
bool ReadFolderList(const std::string& path, std::string& content,
                    std::string& error);

}  // namespace tabulon::cli

#endif  // TABULON_CLI_FOLDER_LIST_H_
