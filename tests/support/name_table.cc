/*
 * Checks a shown list of names against the rows of NameTable, each of which gives some names in
 * their expected order. AllTableNames collects the names to put into the list, and RowsInOrder
 * then tests the list row by row. EnglishLocaleDir supplies a compiled locale, building it when
 * needed.
 */
#include "support/name_table.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

namespace tabulon::testing {

// A name that occurs in several rows is returned once, at its first place. Rows that OnDisk turns
// down add nothing.
std::vector<std::string> AllTableNames() {
  std::vector<std::string> names;
  std::set<std::string> seen;
  for (const NameRow& row : NameTable()) {
    if (!OnDisk(row)) continue;
    for (const std::string& name : row.in_order) {
      if (seen.insert(name).second) names.push_back(name);
    }
  }
  return names;
}

::testing::AssertionResult RowsInOrder(const std::vector<std::string>& shown,
                                       bool with_locale) {
  std::vector<std::string> all = AllTableNames();
  std::vector<std::string> sorted_shown = shown;
  // Sorted copies compare content without order, so a missing, extra or repeated name fails here,
  // before order is looked at.
  std::sort(all.begin(), all.end());
  std::sort(sorted_shown.begin(), sorted_shown.end());
  if (all != sorted_shown) {
    return ::testing::AssertionFailure()
           << "the list does not hold the table's names once each";
  }
  for (const NameRow& row : NameTable()) {
    if ((row.needs_locale && !with_locale) || !OnDisk(row)) continue;
    // Picks the row's names out of the list in shown order; names of other rows may stand between
    // them. For a row {a, b}, the list {b, x, a} gives {b, a} and fails.
    std::vector<std::string> seen;
    for (const std::string& name : shown) {
      if (std::find(row.in_order.begin(), row.in_order.end(), name) !=
          row.in_order.end()) {
        seen.push_back(name);
      }
    }
    if (seen != row.in_order) {
      auto failure = ::testing::AssertionFailure();
      failure << "row '" << row.what << "' out of order:";
      for (const std::string& name : seen) failure << " [" << name << "]";
      return failure;
    }
  }
  return ::testing::AssertionSuccess();
}

std::string EnglishLocaleDir() {
#if defined(_WIN32)
  return "";
#else
  // Runs once per process, and a failure is remembered too, as an empty string. The result is the
  // folder that holds en_US.UTF-8, not the locale folder itself.
  static const std::string dir = []() -> std::string {
    // Built once per machine beside the other temporary files; localedef
    // takes a second, and the system may not have the locale installed.
    std::filesystem::path base = std::filesystem::temp_directory_path() /
                                 ("tabulon-locale-" + std::to_string(getuid()));
    std::filesystem::path locale = base / "en_US.UTF-8";
    if (std::filesystem::exists(locale / "LC_COLLATE")) return base.string();
    std::error_code ec;
    std::filesystem::create_directories(base, ec);
    // Built under a name of this process and renamed when done, so that other test processes never
    // find a half-written locale.
    std::filesystem::path partial =
        base / ("partial-" + std::to_string(getpid()));
    std::string command = "localedef -i en_US -f UTF-8 '" + partial.string() +
                          "' >/dev/null 2>&1";
    // A nonzero exit is accepted if LC_COLLATE was written all the same.
    if (std::system(command.c_str()) != 0 &&
        !std::filesystem::exists(partial / "LC_COLLATE")) {
      std::filesystem::remove_all(partial, ec);
      return "";
    }
    std::filesystem::rename(partial, locale, ec);
    // The rename can fail because another process finished first; its locale then serves, and this
    // copy is removed.
    if (ec) std::filesystem::remove_all(partial, ec);
    return std::filesystem::exists(locale / "LC_COLLATE") ? base.string() : "";
  }();
  return dir;
#endif
}

}  // namespace tabulon::testing
