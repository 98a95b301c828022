#include "text/name_order.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "support/name_table.h"

namespace tabulon::testing {
namespace {

std::string Shown(const std::string& name) {
  std::string out;
  for (unsigned char c : name) {
    if (c < 0x20 || c >= 0x7F) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

// Each row in order, pair by pair and both ways, and sorted from shuffled.
void ExpectTableOrder(const NameOrder& order, bool with_locale) {
  std::mt19937 random(12);
  for (const NameRow& row : NameTable()) {
    if (row.needs_locale && !with_locale) continue;
    SCOPED_TRACE(row.what);
    const std::vector<std::string>& names = row.in_order;
    for (std::size_t i = 0; i < names.size(); ++i) {
      EXPECT_EQ(order.Compare(names[i], names[i]), 0) << Shown(names[i]);
      for (std::size_t j = i + 1; j < names.size(); ++j) {
        EXPECT_LT(order.Compare(names[i], names[j]), 0)
            << Shown(names[i]) << " before " << Shown(names[j]);
        EXPECT_GT(order.Compare(names[j], names[i]), 0)
            << Shown(names[j]) << " after " << Shown(names[i]);
      }
    }
    std::vector<std::string> shuffled = names;
    for (int round = 0; round < 4; ++round) {
      std::shuffle(shuffled.begin(), shuffled.end(), random);
      SortByName(
          shuffled,
          [](const std::string& s) -> const std::string& { return s; }, order);
      EXPECT_EQ(shuffled, names);
    }
  }
}

TEST(NameOrderTest, EnglishLocaleOrdersEveryRow) {
#if defined(_WIN32)
  GTEST_SKIP() << "names are ordered by character on Windows";
#else
  const std::string dir = EnglishLocaleDir();
  if (dir.empty()) GTEST_SKIP() << "localedef cannot build en_US.UTF-8 here";
  setenv("LOCPATH", dir.c_str(), 1);
  NameOrder order("en_US.UTF-8");
  ExpectTableOrder(order, true);
#endif
}

TEST(NameOrderTest, WithoutACollationCharactersStillOrderAllButAccents) {
  // A plain UTF-8 locale, one that does not exist, and one of another
  // code set: each falls back to the order of characters.
  for (const char* name : {"C.UTF-8", "xx_NOWHERE.UTF-8", "C"}) {
    SCOPED_TRACE(name);
    NameOrder order(name);
    ExpectTableOrder(order, false);
  }
}

// Many names alike for long stretches: those that differ only far into
// their keys, that are the start of another, or tie but for their bytes,
// sorted the same as one comparison at a time would.
TEST(NameOrderTest, SortingManyNamesAgreesWithTheComparison) {
  NameOrder order("C.UTF-8");
  const std::string stem = "a rather long shared beginning of a name ";
  std::vector<std::string> names;
  for (const char* tail : {"", "x", "x1", "x01", "x001", "X1", "x1.mp3", "x10",
                           "x9", "x\xC3\xA9", "x\xFF", "x\x01"}) {
    for (const std::string& head : {std::string(), stem, stem + stem}) {
      names.push_back(head + tail);
      names.push_back(head + tail + "0000000000000000000000b");
      names.push_back(head + tail + "0000000000000000000000a");
    }
  }
  for (int i = 0; i < 300; ++i) names.push_back("track" + std::to_string(i));
  std::mt19937 random(7);
  std::shuffle(names.begin(), names.end(), random);
  std::vector<std::string> expected = names;
  std::sort(expected.begin(), expected.end(),
            [&](const std::string& a, const std::string& b) {
              return order.Compare(a, b) < 0;
            });
  SortByName(
      names, [](const std::string& s) -> const std::string& { return s; },
      order);
  EXPECT_EQ(names, expected);
}

}  // namespace
}  // namespace tabulon::testing
