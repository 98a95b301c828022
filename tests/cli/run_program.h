// Runs the built tabulon-list and other programs, capturing what they write.
#ifndef TABULON_TESTS_CLI_RUN_PROGRAM_H_
#define TABULON_TESTS_CLI_RUN_PROGRAM_H_

#include <string>
#include <utility>
#include <vector>

namespace tabulon::testing {

struct RunResult {
  int exit_code = -1;  // -1 when the program crashed or did not finish
  std::string out;
  std::string err;
};

struct RunRequest {
  std::string program;
  std::vector<std::string> args;
  std::string cwd;          // empty: the test's own
  std::string stdout_file;  // empty: captured into `out`
  std::vector<std::string> unset_env;
  std::vector<std::pair<std::string, std::string>> set_env = {};
};

// `input` is written to the program's standard input, which is then closed.
RunResult RunProgram(const RunRequest& request, const std::string& input = "");

// The built tabulon-list, from TABULON_BINARY_DIR.
std::string ListProgram();

// tabulon-list with these arguments, in `cwd` when given.
RunResult RunList(const std::vector<std::string>& args,
                  const std::string& cwd = "");

// A QApplication for the widgets a test builds; made once.
void EnsureApplication();

std::string ReadFile(const std::string& path);

}  // namespace tabulon::testing

#endif  // TABULON_TESTS_CLI_RUN_PROGRAM_H_
