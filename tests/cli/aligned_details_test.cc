// A listing with every detail and totals, written in the formats that show
// its columns, and read back by readers of their own: the cells line up
// and no name turns into markup; the same names, order and totals as the
// text form.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cli/run_program.h"
#include "details/audio_fixture.h"
#include "support/format_readers.h"
#include "support/temp_tree.h"

namespace tabulon::testing {
namespace {

const std::vector<std::string> kAllDetails = {
    "--recursive", "--pattern",
    "*",           "--include-extensions",
    "--details",   "size,date,duration,bitrate,title,artist,album,track",
    "--totals"};

class AlignedDetails : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    tree_ = new TempTree;
    tree_->MakeDir("Music/Strings, Vol. 2");
    tree_->MakeDir("Music/Wide");
    const struct {
      const char* name;
      double seconds;
      Tags tags;
    } songs[] = {
        {"Strings, Vol. 2/01 *Stars* & <Bars>.mp3",
         2.5,
         {"\"quotes\" | pipe", "The *Testers*", "Strings, Vol. 2", 1}},
        {"Strings, Vol. 2/02 Plain.flac", 4.2, {"Plain", "", "", 2}},
        {"Wide/\xE6\xBC\xA2\xE5\xAD\x97.ogg", 1.5, {"Kanji", "", "", 3}},
    };
    for (const auto& song : songs) {
      ASSERT_TRUE(MakeAudio(tree_->Path("Music/" + std::string(song.name)),
                            song.seconds, song.tags));
    }
    tree_->MakeFile("Music/Strings, Vol. 2/tab\there.txt", "12345");
    // "e" and a combining acute: five characters shown in four cells.
    tree_->MakeFile("Music/Wide/Cafe\xCC\x81 # [1](x).txt", "1");
  }
  static void TearDownTestSuite() {
    delete tree_;
    tree_ = nullptr;
  }

  static std::string List(const std::vector<std::string>& extra) {
    std::vector<std::string> args = kAllDetails;
    args.insert(args.end(), extra.begin(), extra.end());
    args.push_back("Music");
    const RunResult result = RunProgram(
        {ListProgram(), args, tree_->Root(), "", {}, {{"TZ", "UTC"}}});
    EXPECT_EQ(result.exit_code, 0) << result.err;
    return result.out;
  }

  static std::string Save(const std::string& name, const std::string& bytes) {
    const std::string path = tree_->Root() + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  static TempTree* tree_;
};

TempTree* AlignedDetails::tree_ = nullptr;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos;
       start = end + 1) {
    lines.push_back(text.substr(start, end - start));
  }
  return lines;
}

TEST_F(AlignedDetails, TextKeepsOneCellPerTabAndATabInANameAsItsPicture) {
  const std::vector<std::string> lines = Lines(List({"--format", "text"}));
  std::size_t cell_lines = 0;
  bool tab_name = false;
  for (const std::string& line : lines) {
    if (line.empty() || line.starts_with("    ")) continue;
    // A tab before each of the eight details, on the lines of totals too.
    EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), 8) << line;
    ++cell_lines;
    tab_name = tab_name || line.starts_with("tab\u2409here.txt\t5 bytes\t");
  }
  EXPECT_EQ(cell_lines, 5u + 3u);
  EXPECT_TRUE(tab_name);
}

// Each stretch of text (words one space apart) of each line, with the
// terminal cells where it starts and ends by Python's own Unicode tables:
// a wide character takes two, a combining mark none. "start end text" a
// line, and an empty line after each listing line.
constexpr char kSpans[] = R"(
import sys, unicodedata, re
def width(s):
    return sum(0 if unicodedata.combining(c) else
               2 if unicodedata.east_asian_width(c) in "WF" else 1 for c in s)
for line in open(sys.argv[1], encoding="utf-8").read().split("\n"):
    if not line or line.startswith("    "):
        continue
    for m in re.finditer(r"\S+(?: \S+)*", line):
        print(width(line[:m.start()]), width(line[:m.end()]), m.group())
    print()
)";

TEST_F(AlignedDetails, AlignedTextLinesUpByDisplayWidth) {
  if (!HaveProgram("python3")) GTEST_SKIP() << "python3 is not installed";
  const std::string path =
      Save("aligned.txt", List({"--format", "text", "--align"}));
  const std::optional<std::string> spans =
      RunCommand({"python3", "-c", kSpans, path});
  ASSERT_TRUE(spans);
  // Sizes and playing times are flush right, dates and titles flush left:
  // found by their forms, each has one edge on every line.
  const std::regex size(R"(\d+(\.\d)? (bytes?|kB|MB))");
  const std::regex date(R"(\d{4}-\d\d-\d\d \d\d:\d\d)");
  const std::regex duration(R"(\d+:\d\d)");
  std::set<int> size_ends, date_starts, duration_ends;
  std::size_t lines = 0;
  bool first = true;
  for (const std::string& span : Lines(*spans)) {
    if (span.empty()) {
      ++lines;
      first = true;
      continue;
    }
    std::istringstream in(span);
    int start = 0, end = 0;
    in >> start >> end;
    std::string text;
    std::getline(in >> std::ws, text);
    if (first) EXPECT_EQ(start, 0) << span;
    if (!first && std::regex_match(text, size)) size_ends.insert(end);
    if (std::regex_match(text, date)) date_starts.insert(start);
    if (std::regex_match(text, duration)) duration_ends.insert(end);
    first = false;
  }
  EXPECT_EQ(lines, 8u);
  EXPECT_EQ(size_ends.size(), 1u) << *spans;
  EXPECT_EQ(date_starts.size(), 1u) << *spans;
  EXPECT_EQ(duration_ends.size(), 1u) << *spans;
}

// The listing as the text form gives it, the reference for the others: a
// folder as "H name", a line as "R " and its cells, empty ones at the end
// left out, one "|" between them.
std::string Row(std::vector<std::string> cells) {
  while (!cells.empty() && cells.back().empty()) cells.pop_back();
  std::string row = "R ";
  for (std::size_t i = 0; i < cells.size(); ++i) {
    row += (i ? "|" : "") + cells[i];
  }
  return row;
}

// Pandoc composes characters (NFC): the one name with a combining mark as
// it reads it, for every reader alike.
std::string Composed(std::string line) {
  const std::string decomposed = "e\xCC\x81";
  for (std::size_t at; (at = line.find(decomposed)) != std::string::npos;) {
    line.replace(at, decomposed.size(), "\xC3\xA9");
  }
  return line;
}

std::vector<std::string> TextOutline(const std::string& text) {
  std::vector<std::string> outline;
  for (std::string line : Lines(text)) {
    line = Composed(line);
    if (line.empty()) continue;
    if (line.starts_with("    ")) {
      outline.push_back("H " + line.substr(4));
      continue;
    }
    std::vector<std::string> cells;
    std::size_t start = 0;
    for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos;
         start = tab + 1) {
      cells.push_back(line.substr(start, tab - start));
    }
    cells.push_back(line.substr(start));
    outline.push_back(Row(cells));
  }
  return outline;
}

std::vector<std::string> TablesOutline(const std::vector<ReadTable>& tables) {
  std::vector<std::string> outline;
  for (const ReadTable& table : tables) {
    if (!table.heading.empty()) {
      outline.push_back("H " + Composed(table.heading));
    }
    for (const ReadTable::Row& row : table.rows) {
      std::vector<std::string> cells;
      for (const TableCell& cell : row.cells) {
        cells.push_back(Composed(cell.text));
      }
      outline.push_back(Row(cells));
    }
  }
  return outline;
}

const std::set<std::string> kNumbers = {"Size", "Playing Time", "Bit Rate",
                                        "Track"};

// What every table of details holds, whatever wrote it: a heading per
// column, the numbers' columns aligned right, no markup in a cell, and
// its totals (the last row) alone in bold.
void ExpectDetailTables(const std::vector<ReadTable>& tables,
                        bool totals_in_foot = false) {
  ASSERT_EQ(tables.size(), 3u);  // two folders and the grand totals
  for (const ReadTable& table : tables) {
    ASSERT_EQ(table.headers.size(), 9u);
    EXPECT_EQ(table.headers[0].text, "Name");
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
      const ReadTable::Row& row = table.rows[r];
      const bool totals = r + 1 == table.rows.size();
      ASSERT_EQ(row.cells.size(), table.headers.size());
      for (std::size_t c = 0; c < row.cells.size(); ++c) {
        const TableCell& cell = row.cells[c];
        const std::string& column = table.headers[c].text;
        SCOPED_TRACE(column + ": " + cell.text);
        EXPECT_EQ(cell.right, kNumbers.contains(column));
        EXPECT_EQ(table.headers[c].right, kNumbers.contains(column));
        EXPECT_EQ(cell.markup, std::vector<std::string>{});
        if (totals_in_foot) {
          EXPECT_EQ(row.part == "tfoot", totals);
        } else if (!cell.text.empty()) {
          EXPECT_EQ(cell.strong, totals);
        }
      }
    }
  }
}

TEST_F(AlignedDetails, MarkdownIsATablePerFolderThatRenderersReadBack) {
  const std::string text = List({"--format", "text"});
  const std::string markdown = List({"--format", "markdown"});
  const std::string path = Save("listing.md", markdown);
  for (const char* reader : {"gfm", "commonmark_x-smart"}) {
    SCOPED_TRACE(reader);
    std::string error;
    const std::vector<ReadTable> tables = ReadTables(reader, path, error);
    if (error == "not installed") GTEST_SKIP() << "pandoc is not installed";
    ASSERT_TRUE(error.empty()) << error;
    EXPECT_EQ(TablesOutline(tables), TextOutline(text)) << markdown;
    ExpectDetailTables(tables);
  }
  // The source reads like the listing: no character references, and no
  // escape where no reader would see markup.
  EXPECT_EQ(markdown.find("&#"), std::string::npos) << markdown;
  for (const char* plain : {"# Strings, Vol. 2\n", "| \"quotes\" \\| pipe |",
                            "| 01 \\*Stars\\* & \\<Bars>.mp3 |"}) {
    EXPECT_NE(markdown.find(plain), std::string::npos) << plain;
  }
  EXPECT_TRUE(std::regex_search(
      markdown, std::regex(R"(\| \d{4}-\d\d-\d\d \d\d:\d\d \|)")))
      << markdown;
}

// A word of a PDF where pdftotext -bbox finds it, in points.
struct Word {
  double x_min = 0, x_max = 0;
  std::string text;
};

// The words of each line of the PDF, in the order of the pages, top to
// bottom, left to right.
std::vector<std::vector<Word>> PdfLines(const std::string& pdf) {
  std::vector<std::vector<Word>> lines;
  struct Placed {
    int page;
    double y;
    Word word;
  };
  std::vector<Placed> placed;
  for (const PdfWord& word : ReadPdfWords(pdf)) {
    placed.push_back(
        {word.page, word.y_min, {word.x_min, word.x_max, word.text}});
  }
  std::stable_sort(placed.begin(), placed.end(),
                   [](const Placed& a, const Placed& b) {
                     if (a.page != b.page) return a.page < b.page;
                     if (std::abs(a.y - b.y) > 1.5) return a.y < b.y;
                     return a.word.x_min < b.word.x_min;
                   });
  for (std::size_t i = 0; i < placed.size(); ++i) {
    if (i == 0 || placed[i].page != placed[i - 1].page ||
        std::abs(placed[i].y - placed[i - 1].y) > 1.5) {
      lines.emplace_back();
    }
    lines.back().push_back(placed[i].word);
  }
  return lines;
}

// Where the columns of sizes and playing times end and the dates begin,
// in each table (a line starting "Name" begins the next): one edge each.
// Returns how many of each it found.
// `first_edges` gets each column's first edge, from the text's left edge.
std::array<std::size_t, 3> ExpectColumnsLineUp(
    const std::vector<std::vector<Word>>& lines,
    std::array<double, 3>* first_edges = nullptr) {
  const std::regex number(R"(\d+(\.\d)?)"), unit("bytes?|kB|MB");
  const std::regex date(R"(\d{4}-\d\d-\d\d)"), time(R"(\d+:\d\d)");
  std::array<std::vector<double>, 3> edges;
  std::array<std::size_t, 3> found = {0, 0, 0};
  // From the left edge of the text, whatever the page's margins.
  double left = lines.empty() ? 0 : lines.front().front().x_min;
  for (const std::vector<Word>& line : lines) {
    left = std::min(left, line.front().x_min);
  }
  const auto check = [&] {
    for (std::size_t k = 0; k < edges.size(); ++k) {
      if (edges[k].empty()) continue;
      const auto [low, high] =
          std::minmax_element(edges[k].begin(), edges[k].end());
      EXPECT_LT(*high - *low, 0.6)
          << "column " << k << " ends (or starts) " << *low << " to " << *high;
      if (first_edges != nullptr && found[k] == 0) {
        (*first_edges)[k] = edges[k].front() - left;
      }
      found[k] += edges[k].size();
      edges[k].clear();
    }
  };
  for (const std::vector<Word>& line : lines) {
    if (line.front().text == "Name") check();
    for (std::size_t i = 1; i < line.size(); ++i) {
      const std::string& text = line[i].text;
      const std::string& before = line[i - 1].text;
      if (std::regex_match(text, unit) && std::regex_match(before, number)) {
        edges[0].push_back(line[i].x_max);
      } else if (std::regex_match(text, date)) {
        edges[1].push_back(line[i].x_min);
      } else if (std::regex_match(text, time) &&
                 !std::regex_match(before, date)) {
        edges[2].push_back(line[i].x_max);
      }
    }
  }
  check();
  return found;
}

TEST_F(AlignedDetails, HtmlIsATablePerFolderInChromium) {
  if (!HaveProgram("chromium") || !HaveProgram("pdftotext")) {
    GTEST_SKIP() << "Chromium or pdftotext is not installed";
  }
  const std::string text = List({"--format", "text"});
  const std::string html = List({"--format", "html"});
  const std::string page = Save("listing.html", html);
  EXPECT_NE(html.find("<html lang=\"en\">"), std::string::npos);
  EXPECT_NE(html.find("<title>Strings, Vol. 2</title>"), std::string::npos);
  // The page as Chromium's parser built it.
  const std::string work = tree_->Root() + "chromium";
  std::filesystem::create_directories(work);
  std::string error;
  const std::optional<std::string> dom = RunCommand(
      {"chromium", "--headless", "--disable-gpu", "--no-sandbox",
       "--user-data-dir=" + work + "/profile", "--dump-dom", "file://" + page},
      &error);
  ASSERT_TRUE(dom) << error;
  const std::vector<ReadTable> tables =
      ReadTables("html", Save("dom.html", *dom), error);
  ASSERT_TRUE(error.empty()) << error;
  EXPECT_EQ(TablesOutline(tables), TextOutline(text));
  ExpectDetailTables(tables, true);
  // And printed: the numbers end at one edge, the dates start at one, in
  // each table, on Letter paper.
  const std::string pdf = tree_->Root() + "listing.pdf";
  ASSERT_TRUE(ChromiumPrint(page, pdf, work, error)) << error;
  const std::array<std::size_t, 3> found = ExpectColumnsLineUp(PdfLines(pdf));
  EXPECT_EQ(found[0], 5u + 3u);  // sizes: files and totals
  EXPECT_EQ(found[1], 5u);       // dates
  EXPECT_EQ(found[2], 3u + 3u);  // playing times
}

// A document as LibreOffice lays it out: its PDF of the file, with a
// profile of its own.
std::string LibreOfficePdf(const std::string& file, const std::string& work) {
  const std::filesystem::path out =
      std::filesystem::path(work) / std::filesystem::path(file).extension();
  std::filesystem::create_directories(out);
  RunCommand({"soffice", "--headless", "--norestore",
              "-env:UserInstallation=file://" + work + "/profile",
              "--convert-to", "pdf", "--outdir", out.string(), file});
  return (out / std::filesystem::path(file).stem()).string() + ".pdf";
}

TEST_F(AlignedDetails, OdtHasTheTabStopsOfTheRtfInLibreOffice) {
  if (!HaveProgram("soffice") || !HaveProgram("pdftotext")) {
    GTEST_SKIP() << "LibreOffice or pdftotext is not installed";
  }
  // Details that fit the width of the paper.
  const std::vector<std::string> fit = {"--details", "size,date,duration"};
  std::vector<std::string> odt = fit, rtf = fit;
  odt.insert(odt.end(), {"--format", "odt"});
  rtf.insert(rtf.end(), {"--format", "rtf"});
  const std::string work = tree_->Root() + "libreoffice";
  std::array<double, 3> odt_edges{}, rtf_edges{};
  const std::array<std::size_t, 3> odt_found = ExpectColumnsLineUp(
      PdfLines(LibreOfficePdf(Save("listing.odt", List(odt)), work)),
      &odt_edges);
  const std::array<std::size_t, 3> rtf_found = ExpectColumnsLineUp(
      PdfLines(LibreOfficePdf(Save("listing.rtf", List(rtf)), work)),
      &rtf_edges);
  const std::array<std::size_t, 3> all = {5 + 3, 5, 3 + 3};
  EXPECT_EQ(odt_found, all);
  EXPECT_EQ(rtf_found, all);
  for (std::size_t k = 0; k < all.size(); ++k) {
    EXPECT_NEAR(odt_edges[k], rtf_edges[k], 0.6) << "column " << k;
  }
}

// The JSON of the same listing: "N name" for each file, "T count" for each
// folder that has files and "T count" for them all.
constexpr char kJsonOutline[] = R"(
import json, sys
d = json.load(open(sys.argv[1], encoding="utf-8"))
assert d["format_version"] == 2 and d["patterns"] == ["*"] and d["skip"] == []
for folder in d["folders"]:
    for f in folder["files"]:
        print("N " + f["name"].replace("\t", "\u2409"))
    if folder["files"]:
        print("T %d" % folder["totals"]["files"])
assert sum(f["totals"]["size"] for f in d["folders"]) == d["totals"]["size"]
print("T %d" % d["totals"]["files"])
)";

TEST_F(AlignedDetails, JsonHasTheNamesOrderAndTotalsOfTheListing) {
  if (!HaveProgram("python3")) GTEST_SKIP() << "python3 is not installed";
  const std::optional<std::string> json =
      RunCommand({"python3", "-c", kJsonOutline,
                  Save("listing.json", List({"--format", "json"}))});
  ASSERT_TRUE(json);
  // The text's lines in the same terms: a totals line says "N file(s)".
  std::string expected;
  const std::regex totals(R"(R (\d+) files?( in \d+ folders?)?(\|.*)?)");
  for (const std::string& row : TextOutline(List({"--format", "text"}))) {
    std::smatch m;
    if (row.starts_with("H ")) continue;
    if (std::regex_match(row, m, totals)) {
      expected += "T " + m[1].str() + "\n";
    } else {
      expected += "N " + row.substr(2, row.find('|') - 2) + "\n";
    }
  }
  EXPECT_EQ(Composed(*json), expected);
}

// The type and value of each "modified" cell as LibreOffice Calc's default
// import of the CSV made them, read from its own file (ODS).
constexpr char kCalcDates[] = R"py(
import re, sys, zipfile
xml = zipfile.ZipFile(sys.argv[1]).read("content.xml").decode()
for row in re.findall(r"<table:table-row[^>]*>(.*?)</table:table-row>", xml)[1:]:
    cells = re.findall(r"<table:table-cell([^>]*)>", row)
    m = re.search(r'office:value-type="(\w+)"(?: office:date-value="([^"]+)")?',
                  cells[4])
    print(m.group(1), m.group(2))
)py";

TEST_F(AlignedDetails, CsvDatesAreDatesInCalc) {
  if (!HaveProgram("soffice") || !HaveProgram("python3")) {
    GTEST_SKIP() << "LibreOffice Calc is not installed";
  }
  const std::string csv = List({"--format", "csv"});
  const std::string work = tree_->Root() + "calc";
  const std::filesystem::path out = std::filesystem::path(work) / "ods";
  std::filesystem::create_directories(out);
  RunCommand({"soffice", "--headless", "--norestore",
              "-env:UserInstallation=file://" + work + "/profile",
              "--convert-to", "ods", "--outdir", out.string(),
              Save("listing.csv", csv)});
  const std::optional<std::string> cells =
      RunCommand({"python3", "-c", kCalcDates, (out / "listing.ods").string()});
  ASSERT_TRUE(cells);
  // Each a date and time, the one the CSV holds (UTC).
  const std::vector<std::string> lines = Lines(*cells);
  ASSERT_EQ(lines.size(), 5u) << *cells;
  const std::regex stamp(R"(date (\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d))");
  for (const std::string& line : lines) {
    std::smatch m;
    ASSERT_TRUE(std::regex_match(line, m, stamp)) << line;
    EXPECT_NE(csv.find("," + m[1].str() + ","), std::string::npos) << line;
  }
}

// The PDF's text is the letters typed, never a ligature, so that a search
// for "files" finds it; and a heading is the document's title.
TEST(PdfText, HoldsLettersNotLigaturesAndTheHeadingAsTitle) {
  if (!HaveProgram("pdftotext") || !HaveProgram("pdfinfo")) {
    GTEST_SKIP() << "poppler-utils is not installed";
  }
  TempTree tree;
  tree.MakeDir("Office");
  for (const char* name : {"Office waffle flow.mp3", "fifty files.mp3"}) {
    tree.MakeFile(std::string("Office/") + name, "x");
  }
  const std::string pdf = tree.Root() + "listing.pdf";
  for (const bool heading : {false, true}) {
    std::vector<std::string> args = {"--totals", "--format", "pdf", "-o", pdf};
    if (heading) args.insert(args.end(), {"--heading", "Office fluff"});
    args.push_back("Office");
    const RunResult result = RunList(args, tree.Root());
    ASSERT_EQ(result.exit_code, 0) << result.err;
    const std::optional<std::string> text =
        RunCommand({"pdftotext", "-layout", pdf, "-"});
    ASSERT_TRUE(text);
    for (const char* typed : {"Office waffle flow", "fifty files", "2 files"}) {
      EXPECT_NE(text->find(typed), std::string::npos) << typed << "\n" << *text;
    }
    const std::optional<std::string> info = RunCommand({"pdfinfo", pdf});
    ASSERT_TRUE(info);
    EXPECT_TRUE(std::regex_search(
        *info,
        std::regex(heading ? "Title: +Office fluff\n" : "Title: +Tabulon\n")))
        << *info;
    if (heading) {
      EXPECT_NE(text->find("Office fluff"), std::string::npos) << *text;
    }
  }
}

// The PDF's paper: the locale's (Letter in the United States, A4
// elsewhere), or the one chosen with --paper.
TEST(PdfPaper, IsTheLocalesUnlessChosen) {
  if (!HaveProgram("pdfinfo")) GTEST_SKIP() << "pdfinfo is not installed";
  TempTree tree;
  tree.MakeFile("Album/song.mp3", "x");
  const struct {
    const char* locale;
    const char* paper;  // "": none chosen
    const char* size;   // as pdfinfo names it
  } cases[] = {
      {"en_US.UTF-8", "", "(letter)"},
      {"de_DE.UTF-8", "", "(A4)"},
      {"C.UTF-8", "", "(A4)"},
      {"en_US.UTF-8", "a4", "(A4)"},
      {"de_DE.UTF-8", "letter", "(letter)"},
  };
  const std::string pdf = tree.Root() + "listing.pdf";
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.locale) + " " + c.paper);
    std::vector<std::string> args = {"--format", "pdf", "-o", pdf};
    if (*c.paper) args.insert(args.end(), {"--paper", c.paper});
    args.push_back("Album");
    const RunResult result = RunProgram({ListProgram(),
                                         args,
                                         tree.Root(),
                                         "",
                                         {"LC_MEASUREMENT", "LC_PAPER", "LANG"},
                                         {{"LC_ALL", c.locale}}});
    ASSERT_EQ(result.exit_code, 0) << result.err;
    const std::optional<std::string> info = RunCommand({"pdfinfo", pdf});
    ASSERT_TRUE(info);
    EXPECT_NE(info->find(c.size), std::string::npos) << *info;
  }
}

// The RTF names a paper only when one is chosen, and LibreOffice then
// opens it on that paper.
TEST(RtfPaper, IsNamedWhenChosen) {
  if (!HaveProgram("soffice") || !HaveProgram("pdfinfo")) {
    GTEST_SKIP() << "LibreOffice or pdfinfo is not installed";
  }
  TempTree tree;
  tree.MakeFile("Album/song.mp3", "x");
  const RunResult plain = RunList({"--format", "rtf", "Album"}, tree.Root());
  ASSERT_EQ(plain.exit_code, 0) << plain.err;
  EXPECT_EQ(plain.out.find("\\paperw"), std::string::npos);
  for (const auto& [paper, size] :
       {std::pair<std::string, std::string>{"a4", "(A4)"},
        {"letter", "(letter)"}}) {
    SCOPED_TRACE(paper);
    const std::string rtf = tree.Root() + paper + ".rtf";
    const RunResult run = RunList(
        {"--format", "rtf", "--paper", paper, "-o", rtf, "Album"}, tree.Root());
    ASSERT_EQ(run.exit_code, 0) << run.err;
    const std::string work = tree.Root() + "libreoffice";
    const std::optional<std::string> info =
        RunCommand({"pdfinfo", LibreOfficePdf(rtf, work)});
    ASSERT_TRUE(info);
    EXPECT_NE(info->find(size), std::string::npos) << *info;
  }
}

}  // namespace
}  // namespace tabulon::testing
