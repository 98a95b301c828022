// The placeholders of translated messages: a translation may put the
// values in another order, and a value is never read as a placeholder.
#include "text/messages.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace tabulon {
namespace {

TEST(Fill, PutsTheValuesWhereThePatternSays) {
  const struct {
    const char* pattern;
    std::vector<std::string_view> values;
    const char* filled;
  } cases[] = {
      {"cannot read %s: %s", {"'a'", "denied"}, "cannot read 'a': denied"},
      {"%2$s: %1$s", {"first", "second"}, "second: first"},
      {"100%% of %s", {"it"}, "100% of it"},
      {"%s", {"%s and %1$s"}, "%s and %1$s"},
      {"%s, %s", {"one"}, "one, "},
      {"a lone % and %d stay", {}, "a lone % and %d stay"},
      {"ends in %", {}, "ends in %"},
  };
  for (const auto& c : cases) {
    const std::string filled =
        c.values.empty()       ? Fill(c.pattern, {})
        : c.values.size() == 1 ? Fill(c.pattern, {c.values[0]})
                               : Fill(c.pattern, {c.values[0], c.values[1]});
    EXPECT_EQ(filled, c.filled) << c.pattern;
  }
}

}  // namespace
}  // namespace tabulon
