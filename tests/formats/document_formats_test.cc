// The listing written as a web page, OpenDocument Text and Markdown, read
// back by readers that share nothing with our writers: every paragraph
// and every run's format as the pane has them, and no name turned into
// markup.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "formats/document_writers.h"
#include "support/app_fixture.h"
#include "support/char_format.h"
#include "support/format_readers.h"
#include "support/temp_tree.h"

namespace tabulon::testing {
namespace {

// COLORREF is 0x00BBGGRR.
constexpr COLORREF kNavy = 0x00563412;  // #123456
constexpr COLORREF kRed = 0x000000FF;

struct Style {
  CHARFORMAT format;
  FormattedRun shown;  // text left empty
};

Style MakeStyle(const std::string& face, std::int32_t twips,
                std::uint32_t effects, COLORREF color, const std::string& size,
                const std::string& hex, std::uint8_t family = 0x22) {
  FormattedRun run;
  run.face = Shown(face);
  run.size = size;
  run.color = hex;
  run.bold = effects & CFE_BOLD;
  run.italic = effects & CFE_ITALIC;
  run.underline = effects & CFE_UNDERLINE;
  run.strike = effects & CFE_STRIKEOUT;
  return {Format(face, twips, effects, color, 0, family), run};
}

class DocumentFormats : public ::testing::Test {
 protected:
  void SetUp() override {
    const Style folder =
        MakeStyle("MS Sans Serif", 192, CFE_BOLD, 0, "9.6pt", "#000000");
    const Style item =
        MakeStyle("DejaVu Serif", 240, 0, kNavy, "12pt", "#123456", 0x12);
    const Style edited =
        MakeStyle("Liberation Mono", 200, CFE_ITALIC | CFE_UNDERLINE, kRed,
                  "10pt", "#ff0000", 0x31);
    const Style struck = MakeStyle("Odd \"Face\" <b>;", 250, CFE_STRIKEOUT,
                                   0x00FFFFFF, "12.5pt", "#ffffff");
    o_.app.FolderStyle = folder.format;
    o_.app.ItemStyle = item.format;
    // As the generator builds it, then edited by hand: a run in another
    // format inside an item line, and a line of its own.
    Line({{folder, ""}});
    Line({{folder, "    Rock & <Roll> \"live\""}});
    Line({{item, "Caf\xC3\xA9 \xE2\x82\xAC"}});
    Line({{item, "tab\there"}, {edited, " edited  by hand "}, {item, "!"}});
    Line({{item, "bad \xFF\xFE byte"}});
    Line({{item, "ctl\x01 del\x7F c1\xC2\x85"}});
    Line({{item, "  two  spaces "}});
    Line({{item, "</pre><script>alert(1)</script>&amp;"}});
    Line({{struck, "struck"}});
    Line({{folder, "    Jazz"}});
    Line({{item, "So What"}});
    Line({{item, ""}});
    document_ = o_.listing.Content();
  }

  // Appends a paragraph of runs; the first line is the document's first.
  void Line(const std::vector<std::pair<Style, std::string>>& runs) {
    if (!first_) o_.Add(runs.front().first.format, "\r");
    first_ = false;
    std::vector<FormattedRun> shown;
    for (const auto& [style, text] : runs) {
      o_.Add(style.format, text);
      if (text.empty()) continue;
      FormattedRun run = style.shown;
      run.text = Shown(text);
      shown.push_back(run);
    }
    expected_.push_back(shown);
    std::string line;
    for (const auto& [style, text] : runs) line += text;
    lines_.push_back(Shown(line));
  }

  std::string Write(const std::string& name, const std::string& bytes) {
    const std::string path = dir_.Root() + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  MemoryApp o_;
  bool first_ = true;
  RichDocument document_;
  std::vector<std::vector<FormattedRun>> expected_;
  std::vector<std::string> lines_;
  TempTree dir_;
};

void ExpectRuns(const Reading& read,
                const std::vector<std::vector<FormattedRun>>& expected) {
  ASSERT_EQ(read.paragraphs.size(), expected.size());
  for (std::size_t p = 0; p < expected.size(); ++p) {
    SCOPED_TRACE("paragraph " + std::to_string(p));
    ASSERT_EQ(read.paragraphs[p].size(), expected[p].size());
    for (std::size_t r = 0; r < expected[p].size(); ++r) {
      const FormattedRun& got = read.paragraphs[p][r];
      const FormattedRun& want = expected[p][r];
      EXPECT_EQ(got.text, want.text);
      EXPECT_EQ(got.face, want.face) << want.text;
      EXPECT_EQ(got.size, want.size) << want.text;
      EXPECT_EQ(got.color, want.color) << want.text;
      EXPECT_EQ(got.bold, want.bold) << want.text;
      EXPECT_EQ(got.italic, want.italic) << want.text;
      EXPECT_EQ(got.underline, want.underline) << want.text;
      EXPECT_EQ(got.strike, want.strike) << want.text;
    }
  }
}

TEST_F(DocumentFormats, WebPageIsWellFormedAndKeepsEveryRunAndFormat) {
  const std::string path = Write("listing.html", WriteHtml(document_));
  const Reading read = ReadHtml(path);
  if (!read.available) GTEST_SKIP() << read.error;
  ASSERT_TRUE(read.ok) << read.error;
  ExpectRuns(read, expected_);
}

TEST_F(DocumentFormats, OpenDocumentKeepsEveryRunAndFormat) {
  const std::string path = Write("listing.odt", WriteOdt(document_));
  const Reading read = ReadOdt(path);
  if (!read.available) GTEST_SKIP() << read.error;
  ASSERT_TRUE(read.ok) << read.error;
  ExpectRuns(read, expected_);
}

// LibreOffice lays a tab of a web page out as spaces to the next stop of
// eight.
std::string ExpandTabs(const std::string& line) {
  std::string out;
  std::size_t column = 0;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(line[i]);
    if (c == '\t') {
      do {
        out += ' ';
        ++column;
      } while (column % 8 != 0);
      continue;
    }
    out += line[i];
    if ((c & 0xC0) != 0x80) ++column;
  }
  return out;
}

TEST_F(DocumentFormats, LibreOfficeReadsTheSameParagraphs) {
  const std::string odt = Write("listing.odt", WriteOdt(document_));
  const std::string html = Write("listing.html", WriteHtml(document_));
  const Converted converted = ConvertWithLibreOffice({odt, html}, dir_.Root());
  if (!converted.available) GTEST_SKIP() << converted.error;
  ASSERT_EQ(converted.error, "");
  EXPECT_EQ(converted.lines.at(odt), lines_);
  std::vector<std::string> expanded;
  for (const std::string& line : lines_) expanded.push_back(ExpandTabs(line));
  EXPECT_EQ(converted.lines.at(html), expanded);
}

TEST_F(DocumentFormats, ChromiumShowsAndPrintsThePage) {
  const std::string html = Write("listing.html", WriteHtml(document_));
  std::string error;
  const std::string png = dir_.Root() + "listing.png";
  if (!ChromiumScreenshot(html, png, dir_.Root(), error) &&
      error == "not installed") {
    GTEST_SKIP() << "Chromium is not installed";
  }
  ASSERT_EQ(error, "");
  if (const char* keep = std::getenv("TABULON_TEST_ARTIFACTS")) {
    std::filesystem::copy_file(
        png, std::filesystem::path(keep) / "export_web_page.png",
        std::filesystem::copy_options::overwrite_existing);
  }
  // The picture holds ink where the listing is, and is white past it.
  std::optional<std::string> top =
      RunCommand({"convert", png, "-crop", "400x200+0+0", "-format",
                  "%[fx:mean]", "info:"});
  std::optional<std::string> bottom =
      RunCommand({"convert", png, "-crop", "800x200+0+400", "-format",
                  "%[fx:mean]", "info:"});
  ASSERT_TRUE(top && bottom) << "ImageMagick reads the screenshot";
  EXPECT_LT(std::stod(*top), 0.97) << "text where the listing is";
  EXPECT_GT(std::stod(*bottom), 0.999) << "nothing below it";

  // What the browser lays out on paper holds each line's words.
  const std::string pdf = dir_.Root() + "listing.pdf";
  ASSERT_TRUE(ChromiumPrint(html, pdf, dir_.Root(), error)) << error;
  std::optional<std::string> text = RunCommand({"pdftotext", pdf, "-"});
  ASSERT_TRUE(text) << "the printed page reads";
  // Spaces aside, and the signs of control characters, which not every
  // font has.
  auto words_of = [](const std::string& line) {
    std::string words;
    for (std::size_t i = 0; i < line.size(); ++i) {
      if (line.compare(i, 2, "\xE2\x90") == 0) {
        i += 2;
        continue;
      }
      if (line[i] != ' ' && line[i] != '\t' && line[i] != '\n') {
        words += line[i];
      }
    }
    return words;
  };
  const std::string printed = words_of(*text);
  for (const std::string& line : lines_) {
    const std::string words = words_of(line);
    EXPECT_NE(printed.find(words), std::string::npos)
        << "'" << words << "' not in:\n"
        << *text;
  }
}

// Names that Markdown would read as markup, each a line of the listing.
const std::vector<std::string>& MarkupNames() {
  static const std::vector<std::string> names = {
      "*star* and _under_",
      "**strong**",
      "[link](http://x.org)",
      "![image](x.png)",
      "<b>bold</b>",
      "`code`",
      "# not a heading",
      "1. not a list",
      "- dash",
      "+ plus",
      "> quote",
      "http://example.com/a_b",
      "www.example.com",
      "mail@example.com",
      "a  b",
      "  lead",
      "trail  ",
      "&amp; &#65; &",
      "\\back\\slash\\",
      "~~strike~~ x^sup^ H~2~O",
      "$x$ @cite :smile:",
      "| pipe | table |",
      "---",
      "***",
      "===",
      "<!-- comment -->",
      "[^1] footnote",
      "    four spaces",
      "\tindented by a tab",
      "line ends in a backslash\\",
      "\"quotes\" 'single' -- ... dash",
      "Caf\xC3\xA9 \xE2\x82\xAC",
  };
  return names;
}

// Three readers that differ in what they take for markup.
constexpr const char* kMarkdownReaders[] = {"pandoc", "commonmark",
                                            "python-markdown"};

// The pane's listing as Markdown, in a file of the folder.
std::string WriteMarkdownFile(const TempTree& dir, MemoryApp& o,
                              const CHARFORMAT& folder) {
  const std::string path = dir.Root() + "listing.md";
  std::ofstream(path, std::ios::binary)
      << WriteMarkdown(o.listing.Content(), folder);
  return path;
}

TEST(MarkdownFormat, NoNameBecomesMarkupInAnyReader) {
  MemoryApp o;
  const CHARFORMAT folder = o.app.FolderStyle;
  const CHARFORMAT item = o.app.ItemStyle;
  std::vector<std::string> headers = {"# *Rock* [x](y) #", "Jazz_Blues_"};
  o.Add(folder, "\r    " + headers[0]);
  for (const std::string& name : MarkupNames()) o.Add(item, "\r" + name);
  o.Add(folder, "\r");
  o.Add(folder, "\r    " + headers[1]);
  o.Add(item, "\rlast");
  TempTree dir;
  const std::string path = WriteMarkdownFile(dir, o, folder);

  for (const char* tool : kMarkdownReaders) {
    SCOPED_TRACE(tool);
    const Reading read = ReadMarkdown(tool, path);
    if (!read.available) GTEST_SKIP() << read.error;
    ASSERT_TRUE(read.ok) << read.error;
    EXPECT_EQ(read.stray, std::vector<std::string>{}) << "only blocks";
    std::vector<std::string> want_headings = headers, headings, items;
    for (const Reading::Block& block : read.blocks) {
      EXPECT_EQ(block.markup, std::vector<std::string>{}) << block.text;
      if (block.kind == "h1") headings.push_back(block.text);
      if (block.kind == "li") items.push_back(block.text);
      EXPECT_NE(block.kind, "p") << "a line outside the lists: " << block.text;
    }
    std::vector<std::string> want_items = MarkupNames();
    want_items.push_back("last");
    EXPECT_EQ(headings, want_headings);
    EXPECT_EQ(items, want_items);
  }
}

TEST(MarkdownFormat, BoldAndItalicLinesKeepTheirEmphasis) {
  MemoryApp o;
  const CHARFORMAT folder = o.app.FolderStyle;
  CHARFORMAT bold = o.app.ItemStyle;
  bold.dwEffects = CFE_BOLD;
  CHARFORMAT italic = o.app.ItemStyle;
  italic.dwEffects = CFE_ITALIC;
  o.Add(folder, "\r    Rock");
  o.Add(bold, "\r  *bold* name ");
  o.Add(italic, "\ritalic_name");
  o.Add(o.app.ItemStyle, "\rplain ");
  o.Add(bold, "and bold");
  TempTree dir;
  const std::string path = WriteMarkdownFile(dir, o, folder);
  for (const char* tool : kMarkdownReaders) {
    SCOPED_TRACE(tool);
    const Reading read = ReadMarkdown(tool, path);
    if (!read.available) GTEST_SKIP() << read.error;
    ASSERT_TRUE(read.ok) << read.error;
    ASSERT_EQ(read.blocks.size(), 4u);
    EXPECT_EQ(read.blocks[0].text, "Rock");
    EXPECT_EQ(read.blocks[1].text, "  *bold* name ");
    EXPECT_EQ(read.blocks[1].markup, std::vector<std::string>{"strong"});
    EXPECT_EQ(read.blocks[2].text, "italic_name");
    EXPECT_EQ(read.blocks[2].markup, std::vector<std::string>{"em"});
    EXPECT_EQ(read.blocks[3].text, "plain and bold");
    EXPECT_EQ(read.blocks[3].markup, std::vector<std::string>{"strong"});
  }
}

}  // namespace
}  // namespace tabulon::testing
