// tabulon-list: Tabulon's listing of folders, without the window.
#include <cstdio>
#include <string>
#include <vector>

#include "cli/arguments.h"
#include "cli/list_command.h"

int main(int argc, char** argv) {
  using namespace tabulon::cli;
  std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  Invocation invocation;
  if (std::optional<std::string> error = ParseArguments(args, invocation)) {
    std::fprintf(stderr, "%s: %s\nTry '%s --help' for more information.\n",
                 kProgramName, error->c_str(), kProgramName);
    return kExitUsage;
  }
  if (invocation.help) {
    std::fputs(HelpText().c_str(), stdout);
    return std::fflush(stdout) == 0 ? kExitOk : kExitOutputFailed;
  }
  if (invocation.version) {
    std::printf("%s %s\n", kProgramName, TABULON_VERSION);
    return std::fflush(stdout) == 0 ? kExitOk : kExitOutputFailed;
  }
  return RunList(invocation);
}
