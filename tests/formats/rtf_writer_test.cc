#include "formats/rtf_writer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/app_fixture.h"
#include "support/char_format.h"
#include "support/temp_tree.h"
#include "support/unrtf_reader.h"

namespace tabulon {
namespace {

using testing::ReadDocument;
using testing::ReadRtfWithUnrtf;
using testing::TempTree;

using testing::Format;

ReadDocument ReadBack(const std::string& rtf) {
  TempTree dir;
  std::string path = dir.Root() + "listing.rtf";
  std::ofstream(path, std::ios::binary) << rtf;
  return ReadRtfWithUnrtf(path);
}

struct Expected {
  std::string text;
  std::string face;
  int points;
  std::string color;
  bool bold, italic, underline, strike;
};

TEST(WriteRtf, ListingReadsBackWithTextParagraphsAndFormats) {
  const CHARFORMAT folder = Format("MS Sans Serif", 240, CFE_BOLD, 0x000000);
  const CHARFORMAT item =
      Format("DejaVu Serif", 280, CFE_ITALIC | CFE_UNDERLINE | CFE_STRIKEOUT,
             0x0000FF, 0, 0x12);
  const std::string spaced_name = [] {
    std::string name;
    for (int i = 0; i < 60; ++i) name += "word" + std::to_string(i) + " ";
    return name + "end.mp3";
  }();
  const std::string unbroken_name = std::string(400, 'z') + ".mp3";

  testing::MemoryApp o;
  o.Add(folder, "\r");  // a listing begins with an empty paragraph
  o.Add(folder, "/music/{Pop}\\live\\\r");
  o.Add(item, "Caf\xC3\xA9 \xCE\xA9mega \xE2\x82\xAC \xF0\x9F\x98\x80.mp3\r");
  o.Add(item, "a\\b{c}}.mp3\r");
  o.Add(item, "\\par \\b0 {\\*\\x} injected.mp3\r");
  o.Add(item, "caf\xE9 latin1.mp3\r");  // a name that is not UTF-8
  o.Add(folder, spaced_name + "\r");
  o.Add(item, unbroken_name);
  const std::string rtf = WriteRtf(o.listing.Content());

  ReadDocument read = ReadBack(rtf);
  if (!read.available) GTEST_SKIP() << read.error;
  ASSERT_TRUE(read.ok) << read.error;

  const std::vector<std::vector<Expected>> expected = {
      {},
      {{"/music/{Pop}\\live\\", "MS Sans Serif", 12, "#000000", true, false,
        false, false}},
      {{"Caf\xC3\xA9 \xCE\xA9mega \xE2\x82\xAC \xF0\x9F\x98\x80.mp3",
        "DejaVu Serif", 14, "#ff0000", false, true, true, true}},
      {{"a\\b{c}}.mp3", "DejaVu Serif", 14, "#ff0000", false, true, true,
        true}},
      {{"\\par \\b0 {\\*\\x} injected.mp3", "DejaVu Serif", 14, "#ff0000",
        false, true, true, true}},
      {{"caf\xC3\xA9 latin1.mp3", "DejaVu Serif", 14, "#ff0000", false, true,
        true, true}},
      {{spaced_name, "MS Sans Serif", 12, "#000000", true, false, false,
        false}},
      {{unbroken_name, "DejaVu Serif", 14, "#ff0000", false, true, true, true}},
  };
  ASSERT_EQ(read.paragraphs.size(), expected.size()) << read.PlainText();
  for (std::size_t p = 0; p < expected.size(); ++p) {
    SCOPED_TRACE("paragraph " + std::to_string(p));
    ASSERT_EQ(read.paragraphs[p].size(), expected[p].size())
        << read.PlainText();
    for (std::size_t r = 0; r < expected[p].size(); ++r) {
      const auto& got = read.paragraphs[p][r];
      const Expected& want = expected[p][r];
      EXPECT_EQ(got.text, want.text);
      EXPECT_EQ(got.face, want.face);
      EXPECT_EQ(got.points, want.points);
      EXPECT_EQ(got.color, want.color);
      EXPECT_EQ(got.bold, want.bold);
      EXPECT_EQ(got.italic, want.italic);
      EXPECT_EQ(got.underline, want.underline);
      EXPECT_EQ(got.strike, want.strike);
    }
  }

  // Plain 7-bit output in short lines.
  std::istringstream lines(rtf);
  for (std::string line; std::getline(lines, line);) {
    EXPECT_LE(line.size(), 256u) << line;
  }
  for (char c : rtf) {
    ASSERT_LT(static_cast<unsigned char>(c), 0x80);
  }
}

TEST(WriteRtf, RunsChangingFormatWithinAParagraphKeepTheirOwnFormats) {
  testing::MemoryApp o;
  o.Add(Format("DejaVu Sans", 200, CFE_BOLD, 0x008000), "green bold ");
  o.Add(Format("DejaVu Sans", 200, 0, 0x008000), "green ");
  o.Add(Format("DejaVu Sans Mono", 320, CFE_UNDERLINE, 0xFF0000, 0, 0x31),
        "blue mono");
  ReadDocument read = ReadBack(WriteRtf(o.listing.Content()));
  if (!read.available) GTEST_SKIP() << read.error;
  ASSERT_TRUE(read.ok) << read.error;
  ASSERT_EQ(read.paragraphs.size(), 1u);
  const auto& runs = read.paragraphs[0];
  ASSERT_EQ(runs.size(), 3u) << read.PlainText();
  EXPECT_EQ(runs[0].text, "green bold ");
  EXPECT_TRUE(runs[0].bold);
  EXPECT_EQ(runs[0].color, "#008000");
  EXPECT_EQ(runs[0].points, 10);
  EXPECT_EQ(runs[1].text, "green ");
  EXPECT_FALSE(runs[1].bold);
  EXPECT_EQ(runs[2].text, "blue mono");
  EXPECT_EQ(runs[2].face, "DejaVu Sans Mono");
  EXPECT_EQ(runs[2].points, 16);
  EXPECT_EQ(runs[2].color, "#0000ff");
  EXPECT_TRUE(runs[2].underline);
  EXPECT_FALSE(runs[2].bold);
}

TEST(WriteRtf, EmptyListingIsACompleteDocument) {
  MemoryRichText listing;
  listing.SetInsertionFormat(Format("MS Sans Serif", 192, 0, 0));
  const std::string rtf = WriteRtf(listing.Content());

  EXPECT_EQ(rtf.rfind("{\\rtf1\\ansi\\ansicpg1252\\deff0", 0), 0u) << rtf;
  EXPECT_NE(
      rtf.find("{\\fonttbl{\\f0\\fswiss\\fprq2\\fcharset0 MS Sans Serif;}}"),
      std::string::npos)
      << rtf;
  EXPECT_NE(rtf.find("{\\colortbl;\\red0\\green0\\blue0;}"), std::string::npos)
      << rtf;
  EXPECT_EQ(rtf.find("\\par\r\n"), std::string::npos)
      << "one paragraph: " << rtf;
  int depth = 0;
  for (std::size_t i = 0; i < rtf.size(); ++i) {
    if (rtf[i] == '\\') {
      ++i;
    } else if (rtf[i] == '{') {
      ++depth;
    } else if (rtf[i] == '}') {
      ASSERT_GT(depth, 0);
      if (--depth == 0) {
        EXPECT_EQ(rtf.substr(i + 1), "\r\n") << "nothing after the document";
      }
    }
  }
  EXPECT_EQ(depth, 0);

  ReadDocument read = ReadBack(rtf);
  if (!read.available) GTEST_SKIP() << read.error;
  ASSERT_TRUE(read.ok) << read.error;
  EXPECT_EQ(read.PlainText(), "");
}

TEST(WriteRtf, TabStopsOpenEachParagraphThatHasThem) {
  MemoryRichText listing;
  listing.SetInsertionFormat(Format("MS Sans Serif", 192, 0, 0));
  listing.Insert("\ra\t1 kB\tSong");
  const std::string bare = WriteRtf(listing.Content());
  EXPECT_EQ(bare.find("\\tx"), std::string::npos) << bare;
  listing.SetTabStops({{1800, true}, {2160, false}});
  const std::string rtf = WriteRtf(listing.Content());
  // Only the paragraph openings differ.
  std::string expected = bare;
  for (std::size_t at = expected.find("\\pard\\plain"); at != std::string::npos;
       at = expected.find("\\pard\\plain", at + 1)) {
    expected.replace(at, 5, "\\pard\\tqr\\tx1800\\tx2160");
  }
  EXPECT_EQ(rtf, expected);
  EXPECT_NE(rtf.find("a\\tab 1 kB\\tab Song"), std::string::npos) << rtf;
}

TEST(WriteRtf, FontTableAndSizesFollowTheFormats) {
  RichDocument document;
  document.paragraphs.resize(1);
  auto add = [&](CHARFORMAT format) {
    document.paragraphs[0].runs.push_back({"x", std::move(format)});
  };
  add(Format("Times New Roman", 192, 0, 0, 0, 0x12));
  add(Format("Courier New", 185, 0, 0, 0, 0x31));
  add(Format("Times New Roman", 184, 0, 0x00FFEEDD, 0, 0x12));
  add(Format("Cyrillic Face", 200, 0, 0, 204, 0x00));
  const std::string rtf = WriteRtf(document);

  EXPECT_NE(rtf.find("{\\f0\\froman\\fprq2\\fcharset0 Times New Roman;}"
                     "{\\f1\\fmodern\\fprq1\\fcharset0 Courier New;}"
                     "{\\f2\\fnil\\fprq0\\fcharset204 Cyrillic Face;}"),
            std::string::npos)
      << rtf;
  EXPECT_NE(rtf.find("{\\colortbl;\\red0\\green0\\blue0;"
                     "\\red221\\green238\\blue255;}"),
            std::string::npos)
      << rtf;
  // Each run in its own group; half-points rounded from twips: 19.2, 18.5,
  // 18.4 and 20.
  EXPECT_NE(rtf.find("{\\f0\\fs19\\cf1 x}{\\f1\\fs19\\cf1 x}"
                     "{\\f0\\fs18\\cf2 x}{\\f2\\fs20\\cf1 x}"),
            std::string::npos)
      << rtf;
}

struct Escape {
  const char* name;
  std::string text;
  bool ansi_fallback;
  std::string rtf;
};

class EscapeRtfTextTest : public ::testing::TestWithParam<Escape> {};

TEST_P(EscapeRtfTextTest, WritesTheSafeForm) {
  EXPECT_EQ(EscapeRtfText(GetParam().text, GetParam().ansi_fallback),
            GetParam().rtf);
}

INSTANTIATE_TEST_SUITE_P(
    Characters, EscapeRtfTextTest,
    ::testing::Values(
        Escape{"Markup", "a\\b{c}d", true, "a\\\\b\\{c\\}d"},
        Escape{"ControlWordInAName", "\\par", true, "\\\\par"},
        Escape{"Tab", "a\tb", true, "a\\tab b"},
        Escape{"ControlCharacters", "\x01\x1f\x7f", true, "\\'01\\'1f\\'7f"},
        Escape{"Latin1WithAnsiFallback", "\xC3\xA9", true, "\\u233\\'e9"},
        Escape{"EuroInCp1252", "\xE2\x82\xAC", true, "\\u8364\\'80"},
        Escape{"OtherCharsetFallsBackToQuestionMark", "\xC3\xA9", false,
               "\\u233\\'3f"},
        Escape{"OutsideCp1252", "\xCE\xA9", true, "\\u937\\'3f"},
        Escape{"Above32767IsNegative", "\xEF\xBF\xBD", true, "\\u-3\\'3f"},
        Escape{"SurrogatePair", "\xF0\x9F\x98\x80", true,
               "\\u-10179\\'3f\\u-8704\\'3f"},
        Escape{"BytesThatAreNotUtf8", "caf\xE9", true, "caf\\'e9"},
        Escape{"EncodedSurrogateIsNotUtf8", "\xED\xA0\x80", true,
               "\\'ed\\'a0\\'80"},
        Escape{"OverlongIsNotUtf8", "\xC0\xAF", true, "\\'c0\\'af"},
        Escape{"TruncatedSequence", "\xE2\x82", true, "\\'e2\\'82"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tabulon
