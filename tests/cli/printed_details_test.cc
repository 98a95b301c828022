// The printed listing with details, read back through poppler's pdftotext
// -bbox: in 1, 2 and 3 columns on A4 and Letter every cell stays inside its
// column and on its name's line, the numbers and totals end at one edge,
// long names are shortened, wrapped headers hang and the last page's
// columns are balanced.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "cli/run_program.h"
#include "details/audio_fixture.h"
#include "support/format_readers.h"
#include "support/temp_tree.h"

namespace tabulon::testing {
namespace {

constexpr double kGap = 18;  // points between printed columns
const char kLongName[] =
    "09 A very long name of a recording that no printed column of these "
    "holds whole.flac";
const char kLongFolder[] =
    "Notes of a folder whose name is far too long to be printed on one line, "
    "not even in a single column across a whole page of paper";

class DetailsOnPaper : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    tree_ = new TempTree;
    tree_->MakeDir("Music/Album");
    for (int track = 1; track <= 8; ++track) {
      const std::string name =
          "0" + std::to_string(track) + " Song " + std::to_string(track);
      ASSERT_TRUE(MakeAudio(
          tree_->Path("Music/Album/" + name + ".flac"), 1 + track / 4.0,
          {"Song " + std::to_string(track), "Band", "Album", track}));
    }
    ASSERT_TRUE(MakeAudio(tree_->Path(std::string("Music/Album/") + kLongName),
                          2, {"Long", "Band", "Album", 9}));
    tree_->MakeDir(std::string("Music/") + kLongFolder);
    for (int note = 10; note < 40; ++note) {
      tree_->MakeFile(std::string("Music/") + kLongFolder + "/note " +
                          std::to_string(note) + ".txt",
                      std::string(static_cast<std::size_t>(note * 37), 'x'));
    }
  }
  static void TearDownTestSuite() {
    delete tree_;
    tree_ = nullptr;
  }

  static RunResult List(std::vector<std::string> args) {
    args.push_back("Music");
    return RunProgram(
        {ListProgram(), args, tree_->Root(), "", {}, {{"TZ", "UTC"}}});
  }

  static TempTree* tree_;
};

TempTree* DetailsOnPaper::tree_ = nullptr;

const std::vector<std::string> kEveryDetail = {
    "--recursive", "--pattern",
    "*",           "--include-extensions",
    "--details",   "size,date,duration,bitrate,title,artist,album,track",
    "--totals"};

// A printed line: its words within one column of one page.
struct PrintedLine {
  int page = 0;
  int column = 0;
  double y = 0;
  double left = 0;  // from the column's left edge
  std::vector<PdfWord> words;
};

struct Printed {
  std::vector<PrintedLine> lines;
  double column_width = 0;
  int pages = 0;
};

// The words of the PDF shared out among `columns` columns of equal width
// within margins as wide on the right as on the left; each word's x made
// relative to its column's left edge.
Printed ReadColumns(const std::string& pdf, int columns) {
  Printed printed;
  std::vector<double> widths;
  std::vector<PdfWord> words = ReadPdfWords(pdf, &widths);
  if (words.empty() || widths.empty()) return printed;
  double margin = words.front().x_min;
  for (const PdfWord& word : words) margin = std::min(margin, word.x_min);
  printed.pages = static_cast<int>(widths.size());
  printed.column_width =
      (widths.front() - 2 * margin - kGap * (columns - 1)) / columns;
  const double pitch = printed.column_width + kGap;
  std::map<std::tuple<int, int, long>, PrintedLine> by_place;
  for (PdfWord word : words) {
    const int column = std::clamp(
        static_cast<int>(std::floor((word.x_min - margin + kGap / 2) / pitch)),
        0, columns - 1);
    const double left = margin + column * pitch;
    word.x_min -= left;
    word.x_max -= left;
    PrintedLine& line = by_place[{word.page, column, std::lround(word.y_min)}];
    line.page = word.page;
    line.column = column;
    line.y = word.y_min;
    line.words.push_back(word);
  }
  for (auto& [place, line] : by_place) {
    std::sort(
        line.words.begin(), line.words.end(),
        [](const PdfWord& a, const PdfWord& b) { return a.x_min < b.x_min; });
    line.left = line.words.front().x_min;
    printed.lines.push_back(std::move(line));
  }
  return printed;
}

std::string Text(const PrintedLine& line) {
  std::string text;
  for (const PdfWord& word : line.words) {
    if (!text.empty()) text += ' ';
    text += word.text;
  }
  return text;
}

bool StartsAtEdge(const PrintedLine& line) { return line.left < 0.5; }

TEST_F(DetailsOnPaper, CellsStayInTheirColumnOnTheirNamesLine) {
  if (!HaveProgram("pdftotext")) GTEST_SKIP() << "pdftotext is not installed";
  // The lines with cells (names and totals) that each printed line holds.
  const RunResult text = List(kEveryDetail);
  ASSERT_EQ(text.exit_code, 0) << text.err;
  std::size_t lines_with_cells = 0;
  for (std::size_t at = 0; (at = text.out.find('\n', at)) != std::string::npos;
       ++at) {
    const std::size_t end = text.out.find('\n', at + 1);
    if (text.out.substr(at, end - at).find('\t') != std::string::npos) {
      ++lines_with_cells;
    }
  }

  const std::regex number(R"(\d+(\.\d)?)"), unit("bytes?|kB|MB");
  const std::regex date(R"(\d{4}-\d\d-\d\d)"), time(R"(\d+:\d\d)");
  const std::string pdf = tree_->Root() + "listing.pdf";
  for (const char* paper : {"a4", "letter"}) {
    for (int columns = 1; columns <= 3; ++columns) {
      SCOPED_TRACE(std::string(paper) + ", " + std::to_string(columns));
      std::vector<std::string> args = kEveryDetail;
      args.insert(args.end(), {"--format", "pdf", "--paper", paper, "--columns",
                               std::to_string(columns), "-o", pdf});
      const RunResult run = List(args);
      ASSERT_EQ(run.exit_code, 0) << run.err;
      const bool warned = run.err.find("warning:") != std::string::npos;
      // One column holds every detail; three on A4 cannot.
      if (columns == 1) {
        EXPECT_FALSE(warned) << run.err;
      }
      if (columns == 3 && std::string(paper) == "a4") {
        EXPECT_TRUE(warned) << "no warning";
      }

      const Printed printed = ReadColumns(pdf, columns);
      ASSERT_FALSE(printed.lines.empty());
      // Where each kind of cell ends (or starts), from its column's edge.
      std::map<std::string, std::vector<double>> edges;
      std::size_t at_edge = 0;
      std::string all_text;
      for (const PrintedLine& line : printed.lines) {
        all_text += Text(line) + "\n";
        for (const PdfWord& word : line.words) {
          EXPECT_LE(word.x_max, printed.column_width + 0.5)
              << word.text << " runs out of its column: " << Text(line);
        }
        // Every line begins with a name, a total or a header, never with a
        // cell pushed onto a line of its own.
        EXPECT_LT(line.left, 40) << Text(line);
        if (!StartsAtEdge(line)) continue;
        ++at_edge;
        for (std::size_t i = 1; i < line.words.size(); ++i) {
          const std::string& word = line.words[i].text;
          const std::string& before = line.words[i - 1].text;
          if (std::regex_match(word, unit) &&
              std::regex_match(before, number)) {
            edges["size"].push_back(line.words[i].x_max);
          } else if (std::regex_match(word, date)) {
            edges["date"].push_back(line.words[i].x_min);
          } else if (std::regex_match(word, time) &&
                     !std::regex_match(before, date)) {
            edges["duration"].push_back(line.words[i].x_max);
          } else if (word == "kb/s") {
            edges["bitrate"].push_back(line.words[i].x_max);
          }
        }
      }
      EXPECT_EQ(at_edge, lines_with_cells) << all_text;
      // Each kind of cell, of files and of totals, in every column at one
      // edge; where they do not fit, the cells that would run over the
      // column's edge are left out.
      ASSERT_FALSE(edges["size"].empty()) << all_text;
      if (!warned) {
        EXPECT_EQ(edges["duration"].size(), 9u + 2u) << all_text;
        EXPECT_EQ(edges["bitrate"].size(), 9u) << all_text;
      }
      for (const auto& [kind, at] : edges) {
        const auto [low, high] = std::minmax_element(at.begin(), at.end());
        EXPECT_LT(*high - *low, 0.6)
            << kind << " from " << *low << " to " << *high << "\n"
            << all_text;
      }
      // The long name shortened, each other name whole and once.
      EXPECT_EQ(all_text.find("whole.flac"), std::string::npos) << all_text;
      EXPECT_TRUE(std::regex_search(all_text, std::regex(R"(09 A very \S*)")))
          << all_text;
      EXPECT_NE(all_text.find("..."), std::string::npos) << all_text;
      for (int note = 10; note < 40; ++note) {
        const std::string name = "note " + std::to_string(note) + ".txt";
        const std::size_t first = all_text.find(name);
        EXPECT_NE(first, std::string::npos) << name;
        EXPECT_EQ(all_text.find(name, first + 1), std::string::npos) << name;
      }

      // The long header wraps, and its further lines start further in.
      const auto header =
          std::find_if(printed.lines.begin(), printed.lines.end(),
                       [](const PrintedLine& line) {
                         return line.words[0].text == "Notes";
                       });
      ASSERT_NE(header, printed.lines.end());
      const auto next = header + 1;
      ASSERT_NE(next, printed.lines.end());
      EXPECT_FALSE(StartsAtEdge(*next)) << "the header does not wrap";
      EXPECT_GT(next->left, header->left + 5) << Text(*next);

      // The last page's columns share its lines out evenly: no column holds
      // more than its share and the wrapped header (with its first name) a
      // column kept together, and none stays empty.
      const auto header_lines = static_cast<int>(
          std::find_if(next, printed.lines.end(), StartsAtEdge) - header);
      if (columns > 1) {
        std::vector<int> counts(static_cast<std::size_t>(columns), 0);
        for (const PrintedLine& line : printed.lines) {
          if (line.page == printed.pages - 1) ++counts[line.column];
        }
        int total = 0;
        for (const int count : counts) total += count;
        const int share = (total + columns - 1) / columns;
        for (const int count : counts) {
          EXPECT_GT(count, 0) << all_text;
          EXPECT_LE(count, share + header_lines + 1) << all_text;
        }
      }
    }
  }
}

// Without details a long name still wraps on paper, whole.
TEST_F(DetailsOnPaper, WithoutDetailsALongNameWrapsWhole) {
  if (!HaveProgram("pdftotext")) GTEST_SKIP() << "pdftotext is not installed";
  const std::string pdf = tree_->Root() + "plain.pdf";
  const RunResult run =
      List({"--pattern", "*", "--include-extensions", "--recursive", "--format",
            "pdf", "--columns", "3", "-o", pdf});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.err, "");
  const Printed printed = ReadColumns(pdf, 3);
  std::string all_text;
  for (const PrintedLine& line : printed.lines) all_text += Text(line) + " ";
  EXPECT_NE(all_text.find("holds whole.flac"), std::string::npos) << all_text;
  EXPECT_EQ(all_text.find("..."), std::string::npos) << all_text;

  // Nor does a tab in a name make it a line of details.
  TempTree tabbed;
  tabbed.MakeFile(
      "Tabs/tab\tin a name long enough to wrap in a narrow column of three.txt",
      "x");
  const RunResult tab_run =
      RunProgram({ListProgram(),
                  {"--pattern", "*", "--include-extensions", "--format", "pdf",
                   "--columns", "3", "-o", pdf, "Tabs"},
                  tabbed.Root()});
  ASSERT_EQ(tab_run.exit_code, 0) << tab_run.err;
  std::string tab_text;
  for (const PrintedLine& line : ReadColumns(pdf, 3).lines) {
    tab_text += Text(line) + " ";
  }
  EXPECT_NE(tab_text.find("column of three.txt"), std::string::npos)
      << tab_text;
}

}  // namespace
}  // namespace tabulon::testing
