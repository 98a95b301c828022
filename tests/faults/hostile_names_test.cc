// Names that Linux allows and a listing must survive: RTF markup, control
// characters, line ends, bytes that are not UTF-8, the longest names, and
// names made of dots and spaces. Each is listed byte for byte, saved as RTF
// that two independent readers take back whole, saved in every further
// format and read back, and printed.
#include "support/hostile_names.h"

#include <gtest/gtest.h>

#include <QString>
#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../../fuzz/mini_rtf_reader.h"
#include "fault_app.h"
#include "listing/listing_generator.h"
#include "output/save_listing.h"
#include "support/format_readers.h"
#include "support/temp_tree.h"
#include "support/unrtf_reader.h"

namespace tabulon::testing {
namespace {

const std::string kFolder = "Odd {folder}\\ \xFF\nline";

// Names a reader shows as they are: printable ASCII with more than spaces
// (unrtf folds a line of spaces into one).
bool Plain(const std::string& name) {
  return std::all_of(name.begin(), name.end(),
                     [](char c) { return c >= 0x20 && c < 0x7F; }) &&
         name.find_first_not_of(' ') != std::string::npos;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

class HostileNames : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const std::string& name : HostileFiles()) {
      o_.disk.Make({kFolder + "/" + name});
    }
    folder_ = o_.Open({kFolder});
    ASSERT_NE(folder_, kNullItem) << "the folder's name reaches the tree whole";
    o_.app.options.CurrentPattern = "*.*";
    o_.app.options.IncludeExtensions = 1;
    o_.Command(folder_, kCmdListFolder);
  }

  // The file lines of the listing, in name order.
  std::vector<std::string> SortedItems() const {
    std::vector<std::string> lines = o_.Lines();
    EXPECT_GE(lines.size(), 2u);
    std::vector<std::string> items(
        lines.begin() + std::min<std::size_t>(2, lines.size()), lines.end());
    std::sort(items.begin(), items.end());
    return items;
  }

  FaultApp o_;
  TreeItem folder_ = kNullItem;
  TempTree out_;
};

TEST_F(HostileNames, AreListedByteForByte) {
  std::vector<std::string> lines = o_.Lines();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0], "");
  EXPECT_EQ(lines[1], "    " + kFolder);
  std::vector<std::string> expected = HostileFiles();
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(SortedItems(), expected) << "one line per file, its name unchanged";

  // The usual pattern and options: only the .mp3 names, without extension.
  o_.app.options.CurrentPattern = "*.mp3";
  o_.app.options.IncludeExtensions = 0;
  o_.Command(folder_, kCmdListFolder);  // already listed: no rebuild
  GenerateListing(o_.app);
  expected.clear();
  for (const std::string& name : HostileFiles()) {
    if (name.size() > 4 && name.substr(name.size() - 4) == ".mp3") {
      expected.push_back(name.substr(0, name.size() - 4));
    }
  }
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(SortedItems(), expected);
}

TEST_F(HostileNames, SaveAsGivesRtfThatReadsBackWhole) {
  const std::string path = out_.Root() + "hostile.rtf";
  o_.SaveAs(path);
  ASSERT_TRUE(o_.dialogs.errors.empty()) << o_.dialogs.errors[0].text;
  const std::string rtf = ReadFile(path);

  // Our own strict reader: every paragraph, byte for byte, in its style.
  std::string error;
  auto read = fuzz::ReadMiniRtf(rtf, error);
  ASSERT_TRUE(read) << error;
  const auto expected = fuzz::ExpectedParagraphs(o_.listing.Content());
  EXPECT_EQ(*read, expected) << "read:\n"
                             << fuzz::Describe(*read) << "expected:\n"
                             << fuzz::Describe(expected);
  std::vector<std::string> texts;
  for (const auto& paragraph : *read) {
    std::string text;
    for (const auto& run : paragraph) text += run.text;
    texts.push_back(text);
  }
  EXPECT_EQ(texts, o_.Lines());

  // unrtf: the same paragraphs, and the plain names as they are.
  ReadDocument unrtf = ReadRtfWithUnrtf(path);
  if (!unrtf.available) GTEST_SKIP() << unrtf.error;
  ASSERT_TRUE(unrtf.ok) << unrtf.error;
  ASSERT_EQ(unrtf.paragraphs.size(), o_.Lines().size()) << unrtf.PlainText();
  for (std::size_t i = 0; i < unrtf.paragraphs.size(); ++i) {
    std::string text;
    for (const ReadRun& run : unrtf.paragraphs[i]) text += run.text;
    if (Plain(o_.Lines()[i])) {
      EXPECT_EQ(text, o_.Lines()[i]);
    }
  }
}

// Save As with the filter of `pattern`.
int FilterOf(const std::string& pattern) {
  const std::vector<SaveFilter>& filters = SaveFilters();
  for (std::size_t i = 0; i < filters.size(); ++i) {
    if (filters[i].pattern == pattern) return static_cast<int>(i) + 1;
  }
  ADD_FAILURE() << "no filter " << pattern;
  return 1;
}

TEST_F(HostileNames, EveryFormatGivesTheNamesBack) {
  const std::vector<std::string> lines = o_.Lines();
  std::vector<std::string> shown;
  for (const std::string& line : lines) shown.push_back(Shown(line));
  auto save = [&](const std::string& extension) {
    const std::string path = out_.Root() + "hostile." + extension;
    o_.SaveAs(path, FilterOf("*." + extension));
    EXPECT_TRUE(o_.dialogs.errors.empty()) << extension;
    return path;
  };

  // Plain text: the bytes as they are, a line end after each paragraph;
  // one inside a name is its picture, so each line of the listing is one,
  // and so is a tab, which would start a cell beside details.
  std::string text;
  for (const std::string& line : lines) {
    for (char c : line) {
      if (c == '\n') {
        text += "\u2424";
      } else if (c == '\r') {
        text += "\u240D";
      } else if (c == '\t') {
        text += "\u2409";
      } else {
        text += c;
      }
    }
    text += "\n";
  }
  EXPECT_EQ(ReadFile(save("txt")), text);

  // The documents that hold only clean Unicode: each name as the window
  // shows it, in its own paragraph.
  const std::string html = save("html");
  const std::string odt = save("odt");
  for (const std::string& path : {html, odt}) {
    SCOPED_TRACE(path);
    const Reading read = path == html ? ReadHtml(path) : ReadOdt(path);
    if (!read.available) GTEST_SKIP() << read.error;
    ASSERT_TRUE(read.ok) << read.error;
    EXPECT_EQ(read.Texts(), shown);
  }
  const Converted converted = ConvertWithLibreOffice({odt}, out_.Root());
  if (converted.available) {
    ASSERT_EQ(converted.error, "");
    EXPECT_EQ(converted.lines.at(odt), shown);
  }

  // Markdown: the folder a heading, every name an item of the list below.
  const std::string markdown = save("md");
  std::vector<std::string> items(shown.begin() + 2, shown.end());
  std::sort(items.begin(), items.end());
  for (const char* tool : {"pandoc", "python-markdown"}) {
    SCOPED_TRACE(tool);
    const Reading read = ReadMarkdown(tool, markdown);
    ASSERT_TRUE(read.ok) << read.error;
    std::vector<std::string> headings, listed;
    for (const Reading::Block& block : read.blocks) {
      EXPECT_EQ(block.markup, std::vector<std::string>{}) << block.text;
      (block.kind == "h1" ? headings : listed).push_back(block.text);
    }
    EXPECT_EQ(headings, std::vector<std::string>{Shown(kFolder)});
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, items);
  }

  // The data: every name byte for byte, its folder with it.
  std::vector<std::string> names = HostileFiles();
  std::sort(names.begin(), names.end());
  const std::string folder = o_.disk.Root() + kFolder + "/";
  for (const char* extension : {"csv", "json"}) {
    SCOPED_TRACE(extension);
    const std::string path = save(extension);
    const Reading read =
        std::string(extension) == "csv" ? ReadCsv(path) : ReadJson(path);
    ASSERT_TRUE(read.ok) << read.error;
    std::vector<std::string> got;
    for (const auto& row : read.rows) {
      if (std::string(extension) == "csv" && row[0] != "folder") {
        EXPECT_EQ(row[0], folder);
        got.push_back(row[1]);
      }
      if (row[0] == "F") {
        EXPECT_EQ(row[1], folder);
      }
      if (row[0] == "N") got.push_back(row[1]);
    }
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, names);
  }
}

TEST_F(HostileNames, TheBrowsablePageShowsEveryNameAsTextInChromium) {
  const std::vector<SaveFilter>& filters = SaveFilters();
  const auto filter = std::find_if(
      filters.begin(), filters.end(),
      [](const SaveFilter& f) { return f.format->name == "webpage"; });
  ASSERT_NE(filter, filters.end());
  const std::string path = out_.Root() + "hostile.html";
  o_.SaveAs(path, static_cast<int>(filter - filters.begin()) + 1);
  ASSERT_TRUE(o_.dialogs.errors.empty());
  const Reading read = ReadBrowsablePage(path);
  if (!read.available) GTEST_SKIP() << read.error;
  // Not ok also when the page asked for anything or ran a name.
  ASSERT_TRUE(read.ok) << read.error;
  std::vector<std::string> expected;
  for (const std::string& name : HostileFiles())
    expected.push_back(Shown(name));
  std::sort(expected.begin(), expected.end());
  std::vector<std::string> got;
  std::string folder;
  for (const auto& row : read.rows) {
    if (row[0] == "F") folder = row[1];
    if (row[0] == "N") {
      EXPECT_EQ(folder, Shown(o_.disk.Root() + kFolder + "/"));
      got.push_back(row[1]);
    }
  }
  std::sort(got.begin(), got.end());
  EXPECT_EQ(got, expected);
}

TEST_F(HostileNames, PrintsEveryNameOnItsOwnLines) {
  const QString pdf = QString::fromStdString(out_.Root() + "hostile.pdf");
  o_.Print([pdf] { return ui::QtPrintSurface::ForPdf(pdf); });
  EXPECT_TRUE(o_.dialogs.errors.empty());
  std::optional<std::string> text = RunTool("pdftotext", {"-raw", pdf, "-"});
  ASSERT_TRUE(text) << "the PDF reads";
  // Long names wrap on paper; what a line holds is still found in the text
  // with the wraps taken out.
  std::string joined;
  for (char c : *text) {
    if (c != '\n') joined += c;
  }
  for (const std::string& line : o_.Lines()) {
    if (!Plain(line)) continue;
    std::string trimmed = line;
    trimmed.erase(0, trimmed.find_first_not_of(' '));
    while (!trimmed.empty() && trimmed.back() == ' ') trimmed.pop_back();
    if (trimmed.empty()) continue;
    EXPECT_NE(joined.find(trimmed), std::string::npos) << trimmed;
  }
}

TEST(HostileFolderNames, OnlyDotsAndSpacesAreFoldersLikeAnyOther) {
  FaultApp o;
  o.disk.Make({"  /a.mp3", " . /b.mp3", "... /c.mp3", ". ./d.mp3"});
  o.Open({});
  o.Command(o.Drive(), kCmdListSubFolders);
  // Names that begin with a dot are never folders of the tree; the others
  // are entered by their names as they are, in the tree's order.
  std::vector<std::string> lines = o.Lines();
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], "");
  std::vector<std::pair<std::string, std::string>> folders = {
      {lines[1], lines[2]}, {lines[3], lines[4]}};
  std::sort(folders.begin(), folders.end());
  EXPECT_EQ(folders, (std::vector<std::pair<std::string, std::string>>{
                         {"      ", "a"}, {"     . ", "b"}}));
}

}  // namespace
}  // namespace tabulon::testing
