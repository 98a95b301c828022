// The window program's command line.
#include "app/program_arguments.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tabulon {
namespace {

using Texts = std::vector<std::string>;

// The rows below fill this by position, so a new field or another order means changing every row.
// An empty error means that parsing succeeded.
struct ArgumentsCase {
  const char* name;
  Texts args;
  Texts folders;
  bool help;
  bool version;
  std::string error;
};

// GoogleTest finds this by the argument's type, so it has to stay in the same namespace as
// ArgumentsCase.
void PrintTo(const ArgumentsCase& c, std::ostream* out) { *out << c.name; }

class ProgramArgumentsTest : public ::testing::TestWithParam<ArgumentsCase> {};

// Compares every field even when an error is expected, so a row also fixes what is still collected
// beside the error.
TEST_P(ProgramArgumentsTest, Parses) {
  const ArgumentsCase& c = GetParam();
  const ProgramArguments parsed = ParseProgramArguments(c.args);
  EXPECT_EQ(parsed.folders, c.folders);
  EXPECT_EQ(parsed.help, c.help);
  EXPECT_EQ(parsed.version, c.version);
  EXPECT_EQ(parsed.error, c.error);
}

// A lone "-" counts as a folder. "--" is dropped and turns all that follows into folders: "--",
// "--help", "-x" gives the two folders "--help" and "-x" and no help.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, ProgramArgumentsTest,
    ::testing::Values(
        ArgumentsCase{"Nothing", {}, {}, false, false, ""},
        ArgumentsCase{"Folders",
                      {"/a", "b c", "-"},
                      {"/a", "b c", "-"},
                      false,
                      false,
                      ""},
        ArgumentsCase{"ShortHelp", {"-h", "/a"}, {"/a"}, true, false, ""},
        ArgumentsCase{
            "HelpAndVersion", {"--version", "--help"}, {}, true, true, ""},
        ArgumentsCase{"DashesEndOptions",
                      {"--", "--help", "-x"},
                      {"--help", "-x"},
                      false,
                      false,
                      ""},
        // The first unknown option is the one named; --help still counts.
        ArgumentsCase{"UnknownOptions",
                      {"--sort", "-x", "--help"},
                      {},
                      true,
                      false,
                      "unknown option '--sort'"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ProgramHelpTextTest, NamesTheUsageAndEveryOption) {
  const std::string help = ProgramHelpText();
  // Searching backwards from position 0 can match only at the start, so this tests how the text
  // begins.
  EXPECT_EQ(help.rfind("Usage: tabulon [OPTION]... [FOLDER]...\n", 0), 0u);
  for (const char* option : {"-h, --help", "--version", "64"}) {
    EXPECT_NE(help.find(option), std::string::npos) << option;
  }
}

TEST(WithoutQtOptions, LeavesWhatQtLeaves) {
  EXPECT_EQ(WithoutQtOptions({"-platform", "offscreen", "--bogus", "/a",
                              "-style=fusion", "--reverse", "-stylesheet",
                              "x.qss", "-h", "--", "-platform"}),
            (Texts{"--bogus", "/a", "-h", "--", "-platform"}));
  // A value-taking option at the end has no value to take: it stays, to be
  // refused.
  EXPECT_EQ(WithoutQtOptions({"/a", "--style"}), (Texts{"/a", "--style"}));
  EXPECT_EQ(WithoutQtOptions({"-platformx", "-reverse=1"}),
            (Texts{"-platformx", "-reverse=1"}));
}

}  // namespace
}  // namespace tabulon
