// tabulon-list --format csv and json: the listed folders' files as data,
// read back with Python's csv and json modules, every name byte for byte
// whatever the listing's options show.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cli/run_program.h"
#include "support/format_readers.h"
#include "support/temp_tree.h"

namespace tabulon::testing {
namespace {

const std::string kFolder = "Odd, \"folder\"\n\xFF";

// Names a spreadsheet or a script must get back whole.
const std::vector<std::string>& DataNames() {
  static const std::vector<std::string> names = {
      "plain.mp3",
      "comma, and \"quotes\".mp3",
      "line\nfeed.mp3",
      "carriage\rreturn\r\n.mp3",
      "  spaces at both ends .mp3",
      "\xFF\xFE not utf8 \xC3(.mp3",
      "\xF0\x9F\x8E\xB5 note \xE2\x82\xAC.mp3",
      "no extension",
      "two.dots.flac",
      "dot. space",
      "tab\there;semi.mp3",
  };
  return names;
}

// Folder, name, extension, as the records should read.
using Records = std::vector<std::vector<std::string>>;

class DataFormats : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const std::string& name : DataNames()) {
      tree_.MakeFile("Music/" + kFolder + "/" + name);
    }
    tree_.Make({"Music/Empty/readme", "Music/Empty/sub/"});
  }

  // The listing's options change what the pane shows, not the data.
  RunResult List(const std::string& format, const std::string& path) {
    return RunList({"--format", format, "-o", path, "--pattern", "*",
                    "--recursive", "--no-item-names", "--items-upper-case",
                    "--folders-lower-case", "Music"},
                   tree_.Root());
  }

  Records Expected() const {
    Records records;
    for (const std::string& name : DataNames()) {
      std::string extension;
      if (name == "plain.mp3" || name.ends_with(".mp3")) extension = "mp3";
      if (name == "two.dots.flac") extension = "flac";
      records.push_back(
          {tree_.Root() + "Music/" + kFolder + "/", name, extension});
    }
    records.push_back({tree_.Root() + "Music/Empty/", "readme", ""});
    std::sort(records.begin(), records.end());
    return records;
  }

  TempTree tree_;
  TempTree out_;
};

TEST_F(DataFormats, CsvReadsBackInPythonsCsvModule) {
  const std::string path = out_.Root() + "listing.csv";
  RunResult result = List("csv", path);
  ASSERT_EQ(result.exit_code, 0) << result.err;
  const Reading read = ReadCsv(path);
  if (!read.available) GTEST_SKIP() << read.error;
  ASSERT_TRUE(read.ok) << read.error;
  ASSERT_FALSE(read.rows.empty());
  EXPECT_EQ(read.rows[0],
            (std::vector<std::string>{"folder", "name", "extension"}));
  Records records(read.rows.begin() + 1, read.rows.end());
  std::sort(records.begin(), records.end());
  EXPECT_EQ(records, Expected());
}

TEST_F(DataFormats, JsonReadsBackInPythonsJsonModule) {
  const std::string path = out_.Root() + "listing.json";
  RunResult result = List("json", path);
  ASSERT_EQ(result.exit_code, 0) << result.err;
  const Reading read = ReadJson(path);
  if (!read.available) GTEST_SKIP() << read.error;
  ASSERT_TRUE(read.ok) << read.error;
  ASSERT_FALSE(read.rows.empty());
  EXPECT_EQ(read.rows[0], (std::vector<std::string>{"PAT", "*"}));
  // Every listed folder, in the tree's order, the empty ones included.
  std::vector<std::string> folders;
  Records records;
  std::string folder;
  for (const auto& row : read.rows) {
    if (row[0] == "F") folders.push_back(folder = row[1]);
    if (row[0] == "N") records.push_back({folder, row[1], row[2]});
  }
  const std::string root = tree_.Root() + "Music/";
  EXPECT_EQ(folders, (std::vector<std::string>{root, root + "Empty/",
                                               root + "Empty/sub/",
                                               root + kFolder + "/"}));
  std::sort(records.begin(), records.end());
  EXPECT_EQ(records, Expected());

  // Names that are UTF-8 are plain strings; the others also carry their
  // bytes, and their string marks each stray byte.
  const std::string json = ReadFile(path);
  EXPECT_NE(json.find("\"name\": \"\xF0\x9F\x8E\xB5 note \xE2\x82\xAC.mp3\""),
            std::string::npos);
  EXPECT_NE(json.find("\"name\": \"\xEF\xBF\xBD\xEF\xBF\xBD not utf8 "
                      "\xEF\xBF\xBD(.mp3\", \"name_bytes\": [255, 254, 32"),
            std::string::npos)
      << json;
}

TEST_F(DataFormats, TheOutputNameChoosesNoFormat) {
  const std::string path = out_.Root() + "listing.csv";
  RunResult result =
      RunList({"-o", path, "--pattern", "read*", "Music/Empty"}, tree_.Root());
  ASSERT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(ReadFile(path), "\n    Empty\nreadme\n") << "text, the default";
}

TEST_F(DataFormats, AnEmptyListingIsStillAWholeDocument) {
  for (const char* format : {"csv", "json"}) {
    SCOPED_TRACE(format);
    const std::string path = out_.Root() + "empty." + format;
    RunResult result = RunList(
        {"--format", format, "-o", path, "--pattern", "*.none", "Music/Empty"},
        tree_.Root());
    ASSERT_EQ(result.exit_code, 0) << result.err;
    const Reading read =
        std::string(format) == "csv" ? ReadCsv(path) : ReadJson(path);
    if (!read.available) GTEST_SKIP() << read.error;
    ASSERT_TRUE(read.ok) << read.error;
    EXPECT_EQ(read.rows.size(), std::string(format) == "csv" ? 1u : 2u);
  }
}

}  // namespace
}  // namespace tabulon::testing
