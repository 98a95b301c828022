// tabulon-list's order by a detail, sub-tree totals, nested headers and the
// file limit, on a small collection of real audio files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/run_program.h"
#include "details/audio_fixture.h"
#include "details/detail_format.h"
#include "support/format_readers.h"
#include "support/temp_tree.h"

namespace tabulon::testing {
namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The first cell of each line below the first header.
std::vector<std::string> FirstCells(const std::string& text) {
  std::vector<std::string> cells;
  const std::vector<std::string> lines = Lines(text);
  for (std::size_t i = 2; i < lines.size(); ++i) {
    cells.push_back(lines[i].substr(0, lines[i].find('\t')));
  }
  return cells;
}

class Collection : public ::testing::Test {
 protected:
  void SetUp() override {
    tree_.MakeDir("Music/Live/Encore");
    ASSERT_TRUE(MakeAudio(Path("Music/a.mp3"), 3.0, {"Beta", "", "", 2}));
    ASSERT_TRUE(MakeAudio(Path("Music/b.flac"), 1.0, {"Alpha", "", "", 1}));
    ASSERT_TRUE(MakeAudio(Path("Music/c.ogg"), 2.0));
    // Not audio at all: no playing time, no tags.
    tree_.MakeFile("Music/d.mp3", "junk");
    ASSERT_TRUE(MakeAudio(Path("Music/Live/e.mp3"), 4.0));
    ASSERT_TRUE(MakeAudio(Path("Music/Live/Encore/f.flac"), 5.0));
  }

  std::string Path(const std::string& relative) {
    return tree_.Path(relative).string();
  }

  RunResult List(std::vector<std::string> args) {
    args.insert(args.begin(), {"--pattern", "*.*"});
    args.push_back("Music");
    return RunList(args, tree_.Root());
  }

  TempTree tree_;
};

TEST_F(Collection, SortsByEachDetailWithFilesThatLackItLast) {
  const struct {
    const char* sort;
    std::vector<std::string> order;
  } cases[] = {
      {"duration", {"b", "c", "a", "d"}},
      {"duration,desc", {"a", "c", "b", "d"}},
      {"track", {"b", "a", "c", "d"}},
      {"track,desc", {"a", "b", "c", "d"}},
      {"title", {"b", "a", "c", "d"}},
      {"extension", {"b", "a", "d", "c"}},
      {"extension,desc", {"c", "a", "d", "b"}},
      {"name,desc", {"d", "c", "b", "a"}},
      {"name", {"a", "b", "c", "d"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sort);
    const RunResult result = List({"--sort", c.sort});
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(FirstCells(result.out), c.order);
  }

  // By size, against the file system; the data formats keep the order.
  std::vector<std::string> by_size = {"a", "b", "c", "d"};
  const std::vector<std::string> names = {"a.mp3", "b.flac", "c.ogg", "d.mp3"};
  std::sort(by_size.begin(), by_size.end(), [&](const auto& x, const auto& y) {
    const auto size = [&](const std::string& stem) {
      for (const std::string& name : names) {
        if (name.starts_with(stem)) {
          return std::filesystem::file_size(Path("Music/" + name));
        }
      }
      return std::uintmax_t{0};
    };
    return size(x) > size(y);
  });
  EXPECT_EQ(FirstCells(List({"--sort", "size,desc"}).out), by_size);
  const std::vector<std::string> csv =
      Lines(List({"--sort", "duration", "--format", "csv"}).out);
  ASSERT_EQ(csv.size(), 5u);
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_NE(csv[i + 1].find(std::string(",") + "bcad"[i] + "."),
              std::string::npos)
        << csv[i + 1];
  }
}

TEST_F(Collection, SubTreeTotalsCountTheListedFoldersBelow) {
  const RunResult tree = List({"-r", "--totals=tree", "--details", "size"});
  ASSERT_EQ(tree.exit_code, 0) << tree.err;
  const RunResult own = List({"-r", "--totals", "--details", "size"});
  std::vector<std::string> tree_totals;
  std::vector<std::string> own_totals;
  for (const std::string& line : Lines(tree.out)) {
    if (line.find(" file") != std::string::npos) tree_totals.push_back(line);
  }
  for (const std::string& line : Lines(own.out)) {
    if (line.find(" file") != std::string::npos) own_totals.push_back(line);
  }
  ASSERT_EQ(tree_totals.size(), 4u) << tree.out;
  ASSERT_EQ(own_totals.size(), 4u) << own.out;
  const auto bytes = [&](std::initializer_list<const char*> files) {
    std::uint64_t sum = 0;
    for (const char* file : files) {
      sum += std::filesystem::file_size(Path(std::string("Music/") + file));
    }
    return FormatSize(sum);
  };
  const std::string all = bytes({"a.mp3", "b.flac", "c.ogg", "d.mp3",
                                 "Live/e.mp3", "Live/Encore/f.flac"});
  EXPECT_TRUE(tree_totals[0].starts_with("6 files\t" + all + "\t0:15"))
      << tree_totals[0];
  EXPECT_TRUE(tree_totals[1].starts_with(
      "2 files\t" + bytes({"Live/e.mp3", "Live/Encore/f.flac"}) + "\t0:09"))
      << tree_totals[1];
  EXPECT_EQ(tree_totals[2], own_totals[2]) << "Encore has none below";
  EXPECT_TRUE(own_totals[0].starts_with("4 files\t")) << own_totals[0];
  // The totals of all are those of the files, either way.
  EXPECT_EQ(tree_totals[3], own_totals[3]);
  EXPECT_TRUE(tree_totals[3].starts_with("6 files in 3 folders\t" + all));

  // A folder without files of its own shows for those below it.
  std::filesystem::rename(Path("Music/Live/e.mp3"), Path("Music/e.mp3"));
  const std::vector<std::string> lines =
      Lines(List({"-r", "--totals=tree", "--units", "bytes"}).out);
  const auto live = std::find(lines.begin(), lines.end(), "    Live");
  ASSERT_NE(live, lines.end());
  EXPECT_TRUE(live[1].starts_with("1 file\t")) << live[1];
  // It is not one of the folders with files the last line counts.
  EXPECT_NE(lines.back().find("6 files in 2 folders"), std::string::npos)
      << lines.back();
  EXPECT_NE(lines.back().find(" bytes"), std::string::npos);
}

TEST_F(Collection, NestedHeadersAndTheFileLimit) {
  const RunResult nested = List({"-r", "--nested", "--file-limit", "2"});
  ASSERT_EQ(nested.exit_code, 0) << nested.err;
  EXPECT_EQ(nested.out,
            "\n    Music\na\nb\n... and 2 more\n        Live\ne\n"
            "            Encore\nf\n");
  // The limit after the order, the totals over every file.
  const RunResult sorted = List({"--file-limit", "1", "--sort", "duration,desc",
                                 "--totals", "--details", "duration"});
  const std::vector<std::string> lines = Lines(sorted.out);
  ASSERT_EQ(lines.size(), 6u) << sorted.out;
  EXPECT_EQ(lines[2], "a\t0:03");
  EXPECT_EQ(lines[3], "... and 3 more");
  EXPECT_TRUE(lines[4].starts_with("4 files\t")) << lines[4];
  // Headers are indented from the highest listed folder, wherever it is.
  EXPECT_EQ(
      RunList({"--nested", "-P", "*.*", "Music/Live/Encore", "Music/Live"},
              tree_.Root())
          .out,
      "\n        Encore\nf\n    Live\ne\n");
}

// Rendered Markdown drops a heading's leading spaces, so the indent of a
// nested header must be made of something a reader keeps.
TEST_F(Collection, NestedHeadersStayIndentedInRenderedMarkdown) {
  const std::string path = Path("nested.md");
  const RunResult run =
      List({"-r", "--nested", "--format", "markdown", "-o", path});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const std::string nbsp = "\u00A0";
  const auto indent = [&](int steps) {
    std::string text;
    for (int i = 0; i < 4 * steps; ++i) text += nbsp;
    return text;
  };
  for (const char* tool : {"commonmark", "pandoc", "python-markdown"}) {
    SCOPED_TRACE(tool);
    const Reading read = ReadMarkdown(tool, path);
    if (!read.available) GTEST_SKIP() << read.error;
    ASSERT_TRUE(read.ok) << read.error;
    std::vector<std::string> headings;
    for (const Reading::Block& block : read.blocks) {
      if (block.kind == "h1") headings.push_back(block.text);
    }
    EXPECT_EQ(headings, (std::vector<std::string>{"Music", indent(1) + "Live",
                                                  indent(2) + "Encore"}));
  }
}

}  // namespace
}  // namespace tabulon::testing
