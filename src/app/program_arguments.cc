/*
 * Sorts the window program's arguments into folders, two flags and an error message, and holds its
 * help text.
 */
#include "app/program_arguments.h"

namespace tabulon {

ProgramArguments ParseProgramArguments(const std::vector<std::string>& args) {
  ProgramArguments parsed;
  bool options_ended = false;
  for (const std::string& arg : args) {
    // Empty text and a lone "-" are too short to be options and count as folders. After "--" so
    // does everything else: "-- --help" gives a folder named "--help".
    if (options_ended || arg.size() < 2 || arg[0] != '-') {
      parsed.folders.push_back(arg);
    } else if (arg == "--") {
      options_ended = true;
    } else if (arg == "--help" || arg == "-h") {
      parsed.help = true;
    } else if (arg == "--version") {
      parsed.version = true;
    } else if (parsed.error.empty()) {
      // The scan goes on after an unknown option, so a later --help still sets its flag and only
      // the first error is kept.
      parsed.error = "unknown option '" + arg + "'";
    }
  }
  return parsed;
}

std::string ProgramHelpText() {
  return R"(Usage: tabulon [OPTION]... [FOLDER]...
Opens Tabulon's window: the folder tree of "My Computer" on the left and the
listing of the folders marked in it on the right. Each FOLDER is opened in the
tree, its drive and every folder down to it, and listed as by "List Folder";
the last one is selected. A FOLDER that cannot be opened is named in a message
once the window is open.

  -h, --help                   show this help and exit
      --version                show the version and exit

Qt's own options, such as -platform NAME or -style NAME, are taken too.

Exit status:
  0   the window was closed
  64  the command line is not valid
)";
}

}  // namespace tabulon
