// tabulon-list --details on an album of real audio files: every cell and
// total against what ffprobe and the file system say, in the text form and
// in the RTF read back by unrtf.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "cli/run_program.h"
#include "details/audio_fixture.h"
#include "details/detail_format.h"
#include "support/temp_tree.h"
#include "support/unrtf_reader.h"

namespace tabulon::testing {
namespace {

std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find(separator, start);
    parts.push_back(text.substr(start, end - start));
    if (end == std::string::npos) return parts;
    start = end + 1;
  }
}

// "3:45" or "1:02:03" in seconds.
double Seconds(const std::string& text) {
  double seconds = 0;
  for (const std::string& part : Split(text, ':')) {
    seconds = seconds * 60 + std::atof(part.c_str());
  }
  return seconds;
}

class AlbumDetails : public ::testing::Test {
 protected:
  void SetUp() override {
    tree_.MakeDir("Album");
    const struct {
      const char* name;
      double seconds;
      Tags tags;
    } songs[] = {
        {"01 Intro.mp3", 62.3, {"Intro", "The Testers", "First Light", 1}},
        {"02 Zwei.flac", 3.7, {"Zwei \xC3\x84rger", "The Testers", "", 2}},
        {"03 Long.ogg", 95.2, {"Long Way", "", "", 3}},
        {"04 Opus.opus", 4.6, {"Opus Song", "", "", 4}},
        {"05 Aac.m4a", 5.3, {"Mp4 Song", "", "", 5}},
        {"06 Untagged.mp3", 2.5, {}},
    };
    for (const auto& song : songs) {
      ASSERT_TRUE(MakeAudio(Path(song.name), song.seconds, song.tags));
    }
    // A damaged copy, cut short; and a file that is not audio.
    const std::string intro = ReadFile(Path("01 Intro.mp3"));
    std::ofstream(Path("07 Damaged.mp3"), std::ios::binary)
        << intro.substr(0, intro.size() / 2);
    tree_.MakeFile("Album/notes.txt", "liner notes\n");
  }

  std::string Path(const std::string& name) {
    return tree_.Path("Album/" + name).string();
  }

  // The four fields of a file's line, from the file system and ffprobe;
  // the name without its extension, as the listing shows it.
  struct Expected {
    std::string name;
    std::uint64_t bytes = 0;
    double seconds = -1;  // none
    std::string title;
  };
  std::vector<Expected> Independent() {
    std::vector<Expected> files;
    for (const auto& entry :
         std::filesystem::directory_iterator(tree_.Path("Album"))) {
      Expected file;
      file.name = entry.path().stem().string();
      file.bytes = std::filesystem::file_size(entry.path());
      if (entry.path().extension() != ".txt") {
        const Probe probe = ProbeAudio(entry.path().string());
        if (probe.ok) file.seconds = probe.Duration();
        file.title = probe.Get("title");
      }
      files.push_back(file);
    }
    return files;
  }

  // Checks the lines after the header against the files, in any order,
  // and the two lines of totals.
  void CheckLines(const std::vector<std::vector<std::string>>& lines) {
    const std::vector<Expected> files = Independent();
    ASSERT_EQ(lines.size(), files.size() + 2);
    std::uint64_t bytes = 0;
    double seconds = 0;
    for (const Expected& file : files) {
      SCOPED_TRACE(file.name);
      bytes += file.bytes;
      if (file.seconds >= 0) seconds += file.seconds;
      auto line =
          std::find_if(lines.begin(), lines.end() - 2,
                       [&](const auto& l) { return l[0] == file.name; });
      ASSERT_NE(line, lines.end() - 2);
      ASSERT_EQ(line->size(), 4u);
      EXPECT_EQ((*line)[1], FormatSize(file.bytes));
      if (file.seconds >= 0) {
        EXPECT_NEAR(Seconds((*line)[2]), file.seconds, 1.0);
      } else {
        EXPECT_EQ((*line)[2], "");
      }
      EXPECT_EQ((*line)[3], file.title);
    }
    const std::vector<std::string>& folder = lines[lines.size() - 2];
    const std::vector<std::string>& grand = lines.back();
    ASSERT_EQ(folder.size(), 4u);
    ASSERT_EQ(grand.size(), 4u);
    EXPECT_EQ(folder[0], CountFiles(files.size()));
    EXPECT_EQ(grand[0], CountFiles(files.size()) + " in 1 folder");
    for (const auto* total : {&folder, &grand}) {
      EXPECT_EQ((*total)[1], FormatSize(bytes));
      EXPECT_NEAR(Seconds((*total)[2]), seconds, 1.0);
      EXPECT_EQ((*total)[3], "");
    }
  }

  TempTree tree_;
};

const std::vector<std::string> kArgs = {"--pattern", "*.*",
                                        "--details", "size,duration,title",
                                        "--totals",  "Album"};

TEST_F(AlbumDetails, TextLinesHoldTabSeparatedCells) {
  const RunResult result = RunList(kArgs, tree_.Root());
  ASSERT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(result.err, "");
  std::vector<std::string> rows = Split(result.out, '\n');
  ASSERT_GE(rows.size(), 3u);
  EXPECT_EQ(rows[0], "");
  EXPECT_EQ(rows[1], "    Album");
  EXPECT_EQ(rows.back(), "");  // the output ends in a line end
  std::vector<std::vector<std::string>> lines;
  for (std::size_t i = 2; i + 1 < rows.size(); ++i) {
    lines.push_back(Split(rows[i], '\t'));
  }
  CheckLines(lines);
}

TEST_F(AlbumDetails, RtfCellsReadBackByUnrtf) {
  const std::string rtf = tree_.Root() + "album.rtf";
  std::vector<std::string> args = {"--format", "rtf", "-o", rtf};
  args.insert(args.end(), kArgs.begin(), kArgs.end());
  const RunResult result = RunList(args, tree_.Root());
  ASSERT_EQ(result.exit_code, 0) << result.err;
  // One set of tab stops on every paragraph: right-aligned size and time,
  // then the title from its left edge.
  const std::string bytes = ReadFile(rtf);
  const std::regex stops(
      R"(\\pard\\tqr\\tx(\d+)\\tqr\\tx(\d+)\\tx(\d+)\\plain )");
  std::smatch match;
  ASSERT_TRUE(std::regex_search(bytes, match, stops)) << bytes;
  EXPECT_LT(std::stoi(match[1]), std::stoi(match[2]));
  EXPECT_LT(std::stoi(match[2]), std::stoi(match[3]));
  auto count = [&](const std::string& text) {
    std::size_t n = 0;
    for (std::size_t at = bytes.find(text); at != std::string::npos;
         at = bytes.find(text, at + 1)) {
      ++n;
    }
    return n;
  };
  EXPECT_EQ(count(match.str(0)), count("\\pard"));

  const ReadDocument read = ReadRtfWithUnrtf(rtf);
  if (!read.available) GTEST_SKIP() << "unrtf is not installed";
  ASSERT_TRUE(read.ok) << read.error;
  std::vector<std::string> texts;
  for (const auto& paragraph : read.paragraphs) {
    std::string text;
    for (const ReadRun& run : paragraph) text += run.text;
    texts.push_back(text);
  }
  ASSERT_GE(texts.size(), 3u);
  // unrtf runs spaces together.
  EXPECT_EQ(texts[1], " Album");
  // unrtf writes a tab as spaces up to its next eighth column; the cells
  // are what lies between those runs of spaces.
  const std::vector<std::string> plain =
      Split(RunList(kArgs, tree_.Root()).out, '\n');
  ASSERT_EQ(plain.size(), texts.size() + 1);
  std::vector<std::vector<std::string>> lines;
  for (std::size_t i = 2; i < texts.size(); ++i) {
    SCOPED_TRACE(texts[i]);
    const std::vector<std::string> cells = Split(plain[i], '\t');
    std::string pattern;
    for (std::size_t c = 0; c < cells.size(); ++c) {
      if (c > 0) pattern += " +";
      pattern += std::regex_replace(
          cells[c], std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)");
    }
    EXPECT_TRUE(std::regex_match(texts[i], std::regex(pattern)));
    lines.push_back(cells);
  }
  CheckLines(lines);
}

TEST_F(AlbumDetails, TitleFromTagsAndABadList) {
  RunResult result =
      RunList({"--title-from-tags", "--details", "track,artist", "Album"},
              tree_.Root());
  ASSERT_EQ(result.exit_code, 0) << result.err;
  std::vector<std::string> rows = Split(result.out, '\n');
  std::sort(rows.begin() + 2, rows.end() - 1);
  EXPECT_EQ(std::vector<std::string>(rows.begin() + 2, rows.end() - 1),
            (std::vector<std::string>{"06 Untagged\t\t",
                                      // The damaged copy kept the tag.
                                      "Intro\t1\tThe Testers",
                                      "Intro\t1\tThe Testers"}));

  result = RunList({"--details", "size,length", "Album"}, tree_.Root());
  EXPECT_EQ(result.exit_code, 64);
  EXPECT_NE(result.err.find("unknown detail 'length'"), std::string::npos)
      << result.err;
  EXPECT_EQ(result.out, "");
}

// The printed pages: each column starts (dates) or ends (sizes) at one x,
// whatever the width of the names before it.
TEST(PrintedDetails, ColumnsLineUpOnPaper) {
  TempTree tree;
  tree.MakeFile("Files/i.mp3", std::string(7, 'x'));
  tree.MakeFile("Files/A Much Longer Name Than The Others.mp3",
                std::string(123456, 'x'));
  tree.MakeFile("Files/WWWW.mp3", std::string(4'500'000, 'x'));
  const std::string pdf = tree.Root() + "files.pdf";
  const RunResult result =
      RunList({"--format", "pdf", "-o", pdf, "--details", "size,date", "Files"},
              tree.Root());
  ASSERT_EQ(result.exit_code, 0) << result.err;
  RunRequest pdftotext;
  pdftotext.program = "pdftotext";
  pdftotext.args = {"-bbox", pdf, "-"};
  const RunResult boxes = RunProgram(pdftotext);
  ASSERT_EQ(boxes.exit_code, 0) << boxes.err;
  // Each word with its box: <word xMin="..." yMin="..." xMax="..." ...>w</word>
  const std::regex word(
      R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="[\d.]+">([^<]*)</word>)re");
  std::vector<double> size_right;  // the right edge of each unit
  std::vector<double> date_left;   // the left edge of each date
  std::vector<double> name_right;
  for (auto it = std::sregex_iterator(boxes.out.begin(), boxes.out.end(), word);
       it != std::sregex_iterator(); ++it) {
    const std::string text = (*it)[4];
    const double x_min = std::stod((*it)[1]);
    const double x_max = std::stod((*it)[3]);
    if (text == "bytes" || text == "kB" || text == "MB") {
      size_right.push_back(x_max);
    } else if (std::regex_match(text, std::regex(R"(\d{4}-\d\d-\d\d)"))) {
      date_left.push_back(x_min);
    } else if (text == "i" || text == "Others" || text == "WWWW") {
      name_right.push_back(x_max);
    }
  }
  ASSERT_EQ(size_right.size(), 3u) << boxes.out;
  ASSERT_EQ(date_left.size(), 3u) << boxes.out;
  ASSERT_EQ(name_right.size(), 3u) << boxes.out;
  for (int i = 1; i < 3; ++i) {
    EXPECT_NEAR(size_right[i], size_right[0], 0.5);
    EXPECT_NEAR(date_left[i], date_left[0], 0.5);
  }
  // Clear of the longest name.
  const double longest =
      *std::max_element(name_right.begin(), name_right.end());
  EXPECT_GT(date_left[0], size_right[0]);
  EXPECT_GT(size_right[0] - longest, 20);  // the size's own width at least
}

}  // namespace
}  // namespace tabulon::testing
