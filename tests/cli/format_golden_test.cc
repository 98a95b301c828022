// Every --format of tabulon-list on one fixed folder tree, with and without
// details, byte for byte as kept under tests/golden/ (PDF aside: its bytes
// carry the time it was made).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/run_program.h"
#include "support/format_fixture.h"
#include "support/temp_tree.h"

namespace tabulon::testing {
namespace {

struct Options {
  const char* name;
  std::vector<std::string> options;
};

TEST(FormatGolden, EveryFormatWritesTheKeptBytes) {
  TempTree tree;
  MakeFormatFixture(tree.Root());
  const Options runs[] = {
      {"plain", {"--recursive"}},
      {"details",
       {"--recursive", "--pattern", "*", "--details", "size,date,title",
        "--totals", "--include-extensions"}},
  };
  const char* formats[][2] = {
      {"text", "txt"}, {"rtf", "rtf"}, {"html", "html"}, {"markdown", "md"},
      {"odt", "odt"},  {"csv", "csv"}, {"json", "json"}};
  for (const Options& run : runs) {
    for (const auto& [format, extension] : formats) {
      SCOPED_TRACE(std::string(run.name) + " " + format);
      std::vector<std::string> args = run.options;
      args.insert(args.end(), {"--format", format, "Music"});
      RunResult result = RunProgram({ListProgram(),
                                     args,
                                     tree.Root(),
                                     "",
                                     {},
                                     {{"TZ", kFixtureTimeZone}}});
      ASSERT_EQ(result.exit_code, 0) << result.err;
      ExpectGolden(std::string("cli-") + run.name + "." + extension,
                   WithoutRoot(result.out, tree.Root()));
    }
  }
}

}  // namespace
}  // namespace tabulon::testing
