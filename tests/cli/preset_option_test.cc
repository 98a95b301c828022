// tabulon-list --preset: a built-in preset, one saved in the presets folder
// and a copied file; options after it win, those before it lose; a bad key
// is named on standard error and the rest still applies.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "cli/run_program.h"
#include "support/temp_tree.h"

namespace tabulon::testing {
namespace {

class PresetOption : public ::testing::Test {
 protected:
  void SetUp() override {
    tree_.MakeFile("Album/01 Intro.mp3", "12345");
    tree_.MakeFile("Album/notes.txt", "1");
    tree_.MakeDir("config");
  }
  RunResult List(std::vector<std::string> args) {
    RunRequest request{ListProgram(), std::move(args), tree_.Root()};
    request.set_env = {{"XDG_CONFIG_HOME", tree_.Root() + "config"}};
    return RunProgram(request);
  }
  TempTree tree_;
};

TEST_F(PresetOption, LaterOptionsWinEarlierOnesLose) {
  const struct {
    std::vector<std::string> args;
    std::string expected;
  } cases[] = {
      {{"--preset", "Spreadsheet", "Album"},
       "folder,name,extension,size,modified,duration,bitrate,title,artist,"
       "album,track"},
      {{"--preset", "Spreadsheet", "--format", "text", "Album"},
       "\n    Album\n01 Intro\t5 bytes\t20"},
      {{"--details", "size", "--preset", "CD insert", "Album"},
       "\n    Album\n01 Intro\n"},
      {{"--pattern", "*.txt", "--preset=CD insert", "Album"},
       "\n    Album\n01 Intro\n"},
      {{"--preset", "CD insert", "-P", "*.txt", "Album"},
       "\n    Album\nnotes\n"},
      {{"--preset", "Album binder", "--details", "size", "Album"},
       "\n    Album\n01 Intro\t5 bytes\n1 file\t5 bytes\t\n"},
  };
  for (const auto& c : cases) {
    const RunResult result = List(c.args);
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_TRUE(result.out.starts_with(c.expected)) << c.args[1] << "\n"
                                                    << result.out;
    EXPECT_EQ(result.err, "");
  }
}

TEST_F(PresetOption, SavedCopiedAndBadPresets) {
  tree_.MakeFile("config/Velmont/presets/Texts.ini",
                 "[tabulon]\nversion = 1\n[listing]\npattern = *.txt\n"
                 "include-extensions = true\n");
  RunResult saved = List({"--preset", "Texts", "Album"});
  EXPECT_EQ(saved.exit_code, 0);
  EXPECT_EQ(saved.out, "\n    Album\nnotes.txt\n");

  tree_.MakeFile("copied.ini",
                 "[listing]\npattern = *.txt\nfolder-names = never\n");
  RunResult copied = List({"--preset", "copied.ini", "Album"});
  EXPECT_EQ(copied.exit_code, 0);
  EXPECT_EQ(copied.out, "\n    Album\nnotes\n");
  EXPECT_NE(copied.err.find("copied.ini: key listing.folder-names: 'never'"),
            std::string::npos)
      << copied.err;

  RunResult missing = List({"--preset", "Nothing", "Album"});
  EXPECT_EQ(missing.exit_code, 64);
  EXPECT_NE(missing.err.find("no preset 'Nothing'"), std::string::npos);
  EXPECT_EQ(missing.out, "");
}

}  // namespace
}  // namespace tabulon::testing
