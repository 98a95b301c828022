#include "text/terminal_text.h"

#include <gtest/gtest.h>

#include <string>

namespace tabulon {
namespace {

TEST(EscapeControls, WritesControlsAsEscapesAndLeavesTheRest) {
  const struct {
    std::string text;
    std::string escaped;
  } cases[] = {
      {"Rock/Live 1977", "Rock/Live 1977"},
      {"two\nlines\r\ttab", "two\\nlines\\r\\ttab"},
      {"\x1b[2Jclear\x07\x7f", "\\x1b[2Jclear\\x07\\x7f"},
      // C1 controls in UTF-8, and a mark that turns text around.
      {"next\xC2\x85line \xE2\x80\xAEgpj.exe",
       "next\\u0085line \\u202egpj.exe"},
      // Bytes that are not UTF-8, beside letters that are.
      {"caf\xE9 \xC3\xA9t\xC3\xA9 \x9b", "caf\\xe9 \xC3\xA9t\xC3\xA9 \\x9b"},
      {std::string("nul\0end", 7), "nul\\x00end"},
      {"C:\\Music\\\xE6\xBC\xA2", "C:\\Music\\\xE6\xBC\xA2"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EscapeControls(c.text), c.escaped) << c.text;
  }
}

TEST(EscapeForTerminal, KeepsTheLinesAndTabsOfAListing) {
  EXPECT_EQ(EscapeForTerminal("\n    Odd\r\na\x1b]0;x\x07\tb\rc\n\r"),
            "\n    Odd\r\na\\x1b]0;x\\x07\tb\\rc\n\\r");
}

}  // namespace
}  // namespace tabulon
