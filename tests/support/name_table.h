// Names in the order every list of the program must show them, row by row,
// and a locale to see the order in.
#ifndef TABULON_TESTS_SUPPORT_NAME_TABLE_H_
#define TABULON_TESTS_SUPPORT_NAME_TABLE_H_

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tabulon::testing {

struct NameRow {
  const char* what;
  std::vector<std::string> in_order;
  // Only a collating locale (English here) puts these in order; a plain
  // one orders characters by code point.
  bool needs_locale = false;
  // Names a Windows disk cannot hold, or not apart.
  bool posix_disks_only = false;
};

// Whether the row's names can be files here.
inline bool OnDisk(const NameRow& row) {
#if defined(_WIN32)
  return !row.posix_disks_only;
#else
  (void)row;
  return true;
#endif
}

inline const std::vector<NameRow>& NameTable() {
  static const std::vector<NameRow> table = {
      {"case is ignored", {"apple", "Banana", "cherry", "Date"}},
      {"same but for case: by bytes",
       {"ABC", "Abc", "aBc", "abc"},
       false,
       true},
      {"digit runs as numbers", {"1 - a", "2 - b", "10 - c", "100 - d"}},
      {"numbers inside names", {"track 2", "track 9", "track 10", "trackB"}},
      {"leading zeros count as the number, then bytes",
       {"track 01", "track 1", "track 002", "track 10"}},
      {"numbers past 64 bits",
       {"x 99999999999999999999", "x 100000000000000000000"}},
      {"punctuation and space", {"a b", "a-b", "a.b", "a_b", "ab", "ac"}},
      {"bytes that are not UTF-8 go last, by value",
       {"a", "a\xFE", "b", "\xFE", "\xFF"},
       false,
       true},
      {"accents beside their letter",
       {"eclair",
        "\xC3\xA9"
        "clair",
        "Ezra", "\xC3\x96l", "Zo\xC3\xAB"},
       true},
  };
  return table;
}

// Every name of the table that can be a file here, once each, in no
// particular order.
std::vector<std::string> AllTableNames();

// Whether names as a list showed them keep each row's order (the rows that
// need a collating locale only when `with_locale`) and hold every name of
// the table once.
::testing::AssertionResult RowsInOrder(const std::vector<std::string>& shown,
                                       bool with_locale);

// A folder holding an English UTF-8 locale built for the tests (for
// LOCPATH), or empty when it cannot be built here.
std::string EnglishLocaleDir();

}  // namespace tabulon::testing

#endif  // TABULON_TESTS_SUPPORT_NAME_TABLE_H_
