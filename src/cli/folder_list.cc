/*
 * Loads a list of folder names whole and cuts it into single names. ReadFolderList gathers the
 * bytes in a string, which can hold NUL bytes, and SplitFolderList then divides that text at the
 * chosen end mark.
 */
#include "cli/folder_list.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace tabulon::cli {

std::vector<std::string> SplitFolderList(std::string_view content,
                                         bool null_separated) {
  const char end_mark = null_separated ? '\0' : '\n';
  std::vector<std::string> names;
  while (!content.empty()) {
    // The last name needs no end mark: without one, substr takes the rest and the prefix removal
    // empties the view, which ends the loop.
    std::size_t end = content.find(end_mark);
    std::string_view name = content.substr(0, end);
    content.remove_prefix(end == std::string_view::npos ? content.size()
                                                        : end + 1);
    // A list written on Windows ends its lines in CR LF.
    if (!null_separated && name.ends_with('\r')) name.remove_suffix(1);
    if (!name.empty()) names.emplace_back(name);
  }
  return names;
}

bool ReadFolderList(const std::string& path, std::string& content,
                    std::string& error) {
  const bool standard_input = path == "-";
  std::FILE* stream = standard_input ? stdin : std::fopen(path.c_str(), "rb");
  if (stream == nullptr) {
    error = std::strerror(errno);
    return false;
  }
  char buffer[65536];
  std::size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, stream)) > 0) {
    content.append(buffer, got);
  }
  const bool failed = std::ferror(stream) != 0;
  // Read before fclose, which may change errno.
  if (failed) error = std::strerror(errno);
  // Standard input was not opened here, so it stays open.
  if (!standard_input) std::fclose(stream);
  return !failed;
}

}  // namespace tabulon::cli
