// tabulon-list --format pdf with columns, a heading and page numbers, read
// back with poppler: every line once, in order, no header at a column's
// foot, the numbers and the heading on every page.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <regex>
#include <string>
#include <tuple>
#include <vector>

#include "cli/run_program.h"
#include "support/temp_tree.h"

namespace tabulon::testing {
namespace {

RunResult Tool(const std::string& program, std::vector<std::string> args) {
  RunRequest request;
  request.program = program;
  request.args = std::move(args);
  return RunProgram(request);
}

// Gives -1 when pdfinfo prints no page count, for instance because the file is missing, so a
// failed print turns up as an impossible number of pages.
int PageCount(const std::string& pdf) {
  const RunResult info = Tool("pdfinfo", {pdf});
  std::smatch match;
  static const std::regex pages(R"(Pages:\s+(\d+))");
  return std::regex_search(info.out, match, pages) ? std::stoi(match[1]) : -1;
}

std::string LayoutText(const std::string& pdf) {
  return Tool("pdftotext", {"-layout", pdf, "-"}).out;
}

// The body's lines of each column, page after page, from the words'
// boxes: a column is the half of the page a word starts in, a line the
// words of one baseline. The heading and the footer are left out.
struct Body {
  std::vector<std::vector<std::string>> columns;
  std::vector<std::string> bands;  // heading and footer lines
};

// Cuts the output of pdftotext -bbox into pages with one pattern and each page into words with
// another, then joins the words back into lines. The boxes are measured from the top left corner,
// so a small y is near the head of the page.
Body ReadBody(const std::string& pdf, double band_height) {
  const std::string xhtml = Tool("pdftotext", {"-bbox", pdf, "-"}).out;
  static const std::regex page_re(
      R"re(<page width="([\d.]+)" height="([\d.]+)">)re");
  static const std::regex word_re(
      R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="[\d.]+" )re"
      R"re(yMax="([\d.]+)">([^<]*)</word>)re");
  Body body;
  std::smatch page;
  std::string rest = xhtml;
  // The matches in `page` point into `rest`, so the width, the height and the text after the tag
  // are taken out before `rest` is replaced at the loop's end. It then starts at this page's end
  // tag, and the next search finds the following page.
  while (std::regex_search(rest, page, page_re)) {
    const double width = std::stod(page[1]);
    const double height = std::stod(page[2]);
    std::string after = page.suffix();
    const std::size_t end = after.find("</page>");
    const std::string words = after.substr(0, end);
    // (column, baseline) -> words in x order
    std::map<std::pair<int, long>, std::vector<std::pair<double, std::string>>>
        lines;
    std::map<long, std::vector<std::pair<double, std::string>>> bands;
    for (std::sregex_iterator it(words.begin(), words.end(), word_re), last;
         it != last; ++it) {
      const double x = std::stod((*it)[1]);
      const double y_min = std::stod((*it)[2]);
      const double y_max = std::stod((*it)[3]);
      // Rounded to quarter points, so that tiny differences between words of one line give the
      // same key: 100.05 and 100.10 both become 400. The maps sort by this key, which puts the
      // lines in order from top to bottom.
      const long baseline = std::lround(y_max * 4);
      // A word belongs to a band only when it lies wholly inside it. With a band of 40, a word
      // from 28 to 39 is heading, while one from 38 to 50 is body.
      if (y_max < band_height || y_min > height - band_height) {
        bands[baseline].push_back({x, (*it)[4]});
        continue;
      }
      // This split knows two columns only. On a page 600 wide, a word starting at 299 is in the
      // left column and one at 300 in the right.
      const int column = x < width / 2 ? 0 : 1;
      lines[{column, baseline}].push_back({x, (*it)[4]});
    }
    std::vector<std::string> columns[2];
    // The keys sort by column first and baseline second, so all of the left column comes before
    // the right one, as a reader would go.
    for (auto& [key, line_words] : lines) {
      std::sort(line_words.begin(), line_words.end());
      std::string text;
      for (const auto& [x, word] : line_words) {
        text += (text.empty() ? "" : " ") + word;
      }
      columns[key.first].push_back(text);
    }
    for (auto& column : columns) {
      // A column without lines is not stored, so every stored column has a last line for the
      // header check to look at.
      if (!column.empty()) body.columns.push_back(column);
    }
    for (auto& [baseline, band_words] : bands) {
      std::sort(band_words.begin(), band_words.end());
      std::string text;
      for (const auto& [x, word] : band_words) {
        text += (text.empty() ? "" : " ") + word;
      }
      body.bands.push_back(text);
    }
    rest = after.substr(end);
  }
  return body;
}

class PdfLayout : public ::testing::Test {
 protected:
  void SetUp() override {
    // Folders of many sizes put headers at every place of a column's foot.
    for (int f = 0; f < 24; ++f) {
      const std::string folder = "Music/Album " + std::to_string(100 + f);
      expected_.push_back("Album " + std::to_string(100 + f));
      // Gives 1 to 23 songs: 1, 8, 15, 22, 6 and so on. Over the 24 folders that makes 277 songs,
      // enough to fill several pages. The numbers in the names start at 100 and 10 to keep them
      // all equally long.
      const int songs = 1 + (f * 7) % 23;
      for (int s = 0; s < songs; ++s) {
        const std::string name =
            "Song " + std::to_string(100 + f) + "-" + std::to_string(10 + s);
        tree_.MakeFile(folder + "/" + name + ".mp3");
      }
      // The names in the order the folder lists them.
      const RunResult listed =
          RunList({tree_.Root() + "Music/Album " + std::to_string(100 + f)});
      // The search starts at 1 so that a newline at the very front would not count as the header's
      // end. Each later line is cut at its newline, and the last newline brings line_start to the
      // size, which ends the loop.
      std::size_t line_start = listed.out.find('\n', 1) + 1;  // past header
      while (line_start < listed.out.size()) {
        const std::size_t line_end = listed.out.find('\n', line_start);
        expected_.push_back(
            listed.out.substr(line_start, line_end - line_start));
        line_start = line_end + 1;
      }
    }
  }

  // Prints the whole Music tree with the extra options and returns the PDF's path. The file lies
  // beside Music, not in it, so one print cannot show up in the listing of the next.
  std::string Print(std::vector<std::string> options) {
    const std::string pdf =
        tree_.Root() + "out" + std::to_string(prints_++) + ".pdf";
    std::vector<std::string> args = {
        "--format", "pdf", "-o", pdf, "--recursive", tree_.Root() + "Music"};
    args.insert(args.end(), options.begin(), options.end());
    const RunResult run = RunList(args);
    EXPECT_EQ(run.exit_code, 0) << run.err;
    return pdf;
  }

  // The songs all begin with "Song ", so the prefix is enough to tell the two kinds of line apart.
  static bool IsHeader(const std::string& line) {
    return line.starts_with("Album ");
  }

  TempTree tree_;
  std::vector<std::string> expected_;
  // Numbers the output files, so that a test can print several times and still read the earlier
  // PDFs.
  int prints_ = 0;
};

TEST_F(PdfLayout,
       TwoColumnsTakeHalfThePagesWithEveryLineOnceAndNoHeaderAtAFoot) {
  const std::string one = Print({});
  const std::string two =
      Print({"--columns", "2", "--page-numbers", "--heading", "My tapes"});
  const int pages_one = PageCount(one);
  const int pages_two = PageCount(two);
  // Also stops the test when the count is -1, before the halves below are worked out from it.
  ASSERT_GE(pages_one, 4);
  // Half, give or take the lines the headings, footers and moved headers
  // take.
  EXPECT_GE(pages_two, pages_one / 2);
  // The division drops the remainder: for 4 or 5 pages in one column, 2 or 3 pages in two columns
  // are accepted.
  EXPECT_LE(pages_two, pages_one / 2 + 1);

  const Body body = ReadBody(two, 40);
  std::vector<std::string> printed;
  for (const auto& column : body.columns) {
    printed.insert(printed.end(), column.begin(), column.end());
  }
  // Music itself holds no song and has no header.
  EXPECT_EQ(printed, expected_);
  // The last column is left out, as no further column follows it. Writing c + 1 on the left also
  // keeps the loop from running when there are no columns, where size() - 1 would wrap around.
  for (std::size_t c = 0; c + 1 < body.columns.size(); ++c) {
    EXPECT_FALSE(IsHeader(body.columns[c].back()))
        << "column " << c << " ends with " << body.columns[c].back();
  }

  const std::string text = LayoutText(two);
  for (int p = 1; p <= pages_two; ++p) {
    // The " of " after the number keeps page 1 from being found in "Page 11 of 12".
    const std::string number =
        "Page " + std::to_string(p) + " of " + std::to_string(pages_two);
    std::size_t first = text.find(number);
    ASSERT_NE(first, std::string::npos) << number;
    EXPECT_EQ(text.find(number, first + 1), std::string::npos) << number;
  }
  EXPECT_EQ(std::count(body.bands.begin(), body.bands.end(),
                       "Page 1 of " + std::to_string(pages_two)),
            1);
  int headings = 0;
  for (const std::string& band : body.bands) {
    // The space at the end matches only when another word follows the heading on the same line,
    // because the words of a band are joined by single spaces.
    headings += band.starts_with("My tapes ") ? 1 : 0;
  }
  EXPECT_EQ(headings, pages_two);
}

TEST_F(PdfLayout, ThreeColumnsAndTheFirstFolderAsTitle) {
  const std::string three = Print({"--columns", "3", "--heading", ""});
  const std::string text = LayoutText(three);
  // The first listed folder names the heading; no numbers were asked for.
  EXPECT_EQ(text.find("Page 1"), std::string::npos);
  const std::size_t first_line_end = text.find('\n');
  EXPECT_TRUE(text.substr(0, first_line_end).starts_with("Music"))
      << text.substr(0, first_line_end);
  // Adding 2 before dividing rounds up: 7 pages give 3, and one more is allowed, so at most 4.
  EXPECT_LE(PageCount(three), (PageCount(Print({})) + 2) / 3 + 1);
}

TEST_F(PdfLayout, LayoutOptionsAreCheckedOnTheCommandLine) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const std::string folder = tree_.Root() + "Music";
  const Case cases[] = {
      {{"--format", "pdf", "-o", "x.pdf", "--columns", "4", folder},
       "1, 2 or 3"},
      {{"--format", "pdf", "-o", "x.pdf", "--columns", folder}, "1, 2 or 3"},
      {{"--columns", "2", folder}, "need --format pdf"},
      {{"--page-numbers", folder}, "need --format pdf"},
      {{"--format", "rtf", "--heading", "x", folder}, "need --format pdf"},
      {{"--paper", "a4", folder}, "need --format pdf"},
      {{"--format", "pdf", "-o", "x.pdf", "--paper", "A5", folder},
       "a4 or letter, not 'A5'"},
  };
  for (const Case& c : cases) {
    const RunResult run = RunList(c.args, tree_.Root());
    EXPECT_EQ(run.exit_code, 64) << c.message;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  }
}

}  // namespace
}  // namespace tabulon::testing
