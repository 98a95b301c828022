#include "cli/folder_list.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

#include "text/messages.h"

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

std::size_t LongestListedName() {
#ifdef _WIN32
  // Windows' long paths: 32767 UTF-16 units, up to three bytes each.
  return 32767 * 3;
#else
  return PATH_MAX - 1;
#endif
}

ListRead ReadFolderList(const std::string& path, bool null_separated,
                        std::string& content, std::string& error) {
  const bool standard_input = path == "-";
  std::FILE* stream = standard_input ? stdin : std::fopen(path.c_str(), "rb");
  if (stream == nullptr) {
    error = std::strerror(errno);
    return ListRead::kUnreadable;
  }
  const char end_mark = null_separated ? '\0' : '\n';
  // A CR before the LF of a line written on Windows is no part of it; the
  // name still coming may end in one.
  const std::size_t longest = LongestListedName() + (null_separated ? 0 : 1);
  std::size_t name_start = 0;
  ListRead result = ListRead::kRead;
  char buffer[65536];
  std::size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, stream)) > 0) {
    if (content.size() + got > kLongestFolderList) {
      error = Fill(Tr("more than %s MB of names; a list without an end?"),
                   {std::to_string(kLongestFolderList >> 20)});
      result = ListRead::kRefused;
      break;
    }
    const std::size_t from = content.size();
    content.append(buffer, got);
    // Checked as it comes: a name of gigabytes is never kept whole.
    bool too_long = false;
    for (std::size_t at = content.find(end_mark, from);
         at != std::string::npos && !too_long;
         at = content.find(end_mark, at + 1)) {
      std::size_t length = at - name_start;
      if (!null_separated && length > 0 && content[at - 1] == '\r') --length;
      too_long = length > LongestListedName();
      name_start = at + 1;
    }
    if (too_long || content.size() - name_start > longest) {
      error = Fill(Tr("a name is longer than %s bytes, the most the system "
                      "allows"),
                   {std::to_string(LongestListedName())});
      result = ListRead::kRefused;
      break;
    }
  }
  if (result == ListRead::kRead && std::ferror(stream) != 0) {
    error = std::strerror(errno);
    result = ListRead::kUnreadable;
  }
  if (!standard_input) std::fclose(stream);
  return result;
}

}  // namespace tabulon::cli
