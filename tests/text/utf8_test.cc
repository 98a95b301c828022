/*
 * Checks how strings are split into characters when some bytes are not valid UTF-8. A well-formed
 * sequence is one unit; a byte that starts none is a unit of its own, with the byte's value as its
 * code point. Counting, offsets and capping are held to the same rule, and the last test decodes
 * what AppendUtf8 writes.
 */
#include "text/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace tabulon {
namespace {

struct DecodeCase {
  const char* what;
  std::string bytes;
  char32_t code_point;
  std::size_t length;
  bool valid;
};

// A broken sequence gives up its first byte only: "cut short" has two bytes left but yields 0xE6
// with length 1.
TEST(Utf8, DecodesWellFormedSequencesAndTakesOddBytesAlone) {
  const DecodeCase cases[] = {
      {"ASCII", "a", U'a', 1, true},
      {"two bytes", "\xC3\xA9", U'\u00E9', 2, true},
      {"three bytes", "\xE6\xBC\xA2", U'\u6F22', 3, true},
      {"four bytes", "\xF0\x9F\x8E\xB5", U'\U0001F3B5', 4, true},
      {"last code point", "\xF4\x8F\xBF\xBF", U'\U0010FFFF', 4, true},
      {"past U+10FFFF", "\xF4\x90\x80\x80", 0xF4, 1, false},
      {"overlong slash", "\xC0\xAF", 0xC0, 1, false},
      {"overlong three bytes", "\xE0\x80\x80", 0xE0, 1, false},
      {"surrogate", "\xED\xA0\x80", 0xED, 1, false},
      {"cut short", "\xE6\xBC", 0xE6, 1, false},
      {"stray continuation", "\x80", 0x80, 1, false},
      {"lead then ASCII", "\xC3x", 0xC3, 1, false},
      {"byte FF", "\xFF", 0xFF, 1, false},
  };
  for (const DecodeCase& c : cases) {
    SCOPED_TRACE(c.what);
    TextUnit unit = DecodeUnitAt(c.bytes, 0);
    EXPECT_EQ(unit.code_point, c.code_point);
    EXPECT_EQ(unit.length, c.length);
    EXPECT_EQ(unit.valid, c.valid);
  }
}

TEST(Utf8, CountsAndFindsCharactersWithOddBytesCountingOne) {
  // The units start at bytes 0, 1, 3, 4 and 8 of 9, and an index past the last gives the full
  // size.
  const std::string text = "a\xC3\xA9\xFF\xF0\x9F\x8E\xB5z";
  EXPECT_EQ(CountUnits(text), 5u);
  EXPECT_EQ(CountUnits(""), 0u);
  EXPECT_EQ(OffsetOfUnit(text, 0), 0u);
  EXPECT_EQ(OffsetOfUnit(text, 2), 3u);
  EXPECT_EQ(OffsetOfUnit(text, 3), 4u);
  EXPECT_EQ(OffsetOfUnit(text, 4), 8u);
  EXPECT_EQ(OffsetOfUnit(text, 99), text.size());
}

TEST(Utf8, CapBytesNeverSplitsACharacter) {
  struct Case {
    std::string text;
    std::size_t limit;
    std::string expected;
  };
  // The result may be shorter than the limit: a two-byte character starting at byte 1 does not fit
  // in 2, so only "a" stays.
  const Case cases[] = {
      {"abc", 3, "abc"},
      {"abc", 2, "ab"},
      {"a\xC3\xA9", 2, "a"},
      {"a\xC3\xA9", 3, "a\xC3\xA9"},
      {"\xF0\x9F\x8E\xB5", 3, ""},
      // Odd bytes are characters of their own, so a cut may fall between
      // them.
      {"\x80\x80\x80", 2, "\x80\x80"},
      {"a\xE0\x80\x80", 2, "a\xE0"},
      {"abc", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(CapBytes(c.text, c.limit), c.expected);
  }
}

TEST(Utf8, AppendsWhatItDecodes) {
  // U+07FF and U+0800 sit on either side of the step from two bytes to three, and U+10000 is the
  // first to need four.
  for (char32_t cp : {U'a', U'\u00E9', U'\u07FF', U'\u0800', U'\uFFFD',
                      U'\U00010000', U'\U0010FFFF'}) {
    std::string out;
    AppendUtf8(out, cp);
    TextUnit unit = DecodeUnitAt(out, 0);
    EXPECT_TRUE(unit.valid);
    EXPECT_EQ(unit.code_point, cp);
    EXPECT_EQ(unit.length, out.size());
  }
}

}  // namespace
}  // namespace tabulon
