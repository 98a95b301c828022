// The command line of the window program: folders to open, --help and
// --version. Qt's own options are taken out before this sees the rest.
#ifndef TABULON_APP_PROGRAM_ARGUMENTS_H_
#define TABULON_APP_PROGRAM_ARGUMENTS_H_

#include <string>
#include <vector>

namespace tabulon {

inline constexpr char kWindowProgramName[] = "tabulon";

struct ProgramArguments {
  std::vector<std::string> folders;
  bool help = false;
  bool version = false;
  // The first option not known, for the user; empty when there is none.
  std::string error;
};

// Reads the arguments after the program name; "--" ends the options.
ProgramArguments ParseProgramArguments(const std::vector<std::string>& args);

// The arguments without Qt's own options (-platform NAME, -style=NAME,
// --reverse, ...) and their values, as Qt would leave them: so the command
// line can be read before Qt starts, which needs a display.
std::vector<std::string> WithoutQtOptions(const std::vector<std::string>& args);

std::string ProgramHelpText();

}  // namespace tabulon

#endif  // TABULON_APP_PROGRAM_ARGUMENTS_H_
