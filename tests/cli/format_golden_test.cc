// Every --format of tabulon-list on one fixed folder tree, with and without
// details, byte for byte as kept under tests/golden/ (PDF aside: its bytes
// carry the time it was made, and Qt orders its fonts anew on each run).
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/run_program.h"
#include "formats/format_table.h"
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
  for (const Options& run : runs) {
    std::map<std::string, const Format*> first_of;
    for (const Format& format : Formats()) {
      if (format.kind == FormatKind::kPages) continue;
      const std::string name(format.name);
      SCOPED_TRACE(std::string(run.name) + " " + name);
      std::vector<std::string> args = run.options;
      args.insert(args.end(), {"--format", name, "Music"});
      RunResult result = RunProgram({ListProgram(),
                                     args,
                                     tree.Root(),
                                     "",
                                     {},
                                     {{"TZ", kFixtureTimeZone}}});
      ASSERT_EQ(result.exit_code, 0) << result.err;
      std::string out = WithoutRoot(result.out, tree.Root());
      if (name == "webpage") out = WithoutPageCode(std::move(out));
      // A later format of the same extension has its name before it.
      std::string extension(format.extension);
      const Format*& first = first_of[extension];
      if (first == nullptr) first = &format;
      if (first != &format) extension = name + "." + extension;
      ExpectGolden(std::string("cli-") + run.name + "." + extension, out);
    }
  }
}

}  // namespace
}  // namespace tabulon::testing
