#include "app/program_arguments.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "text/messages.h"

namespace tabulon {
namespace {

// Those of QGuiApplication, QApplication and the X11 platform.
constexpr std::array<std::string_view, 16> kQtOptionsWithValue = {
    "platform",
    "platformpluginpath",
    "platformtheme",
    "plugin",
    "qwindowgeometry",
    "geometry",
    "qwindowicon",
    "icon",
    "qwindowtitle",
    "title",
    "session",
    "display",
    "name",
    "style",
    "stylesheet",
    "visual"};
constexpr std::array<std::string_view, 6> kQtFlags = {
    "reverse", "widgetcount", "nograb", "dograb", "testability", "sync"};
// Taken as -NAME=VALUE.
constexpr std::array<std::string_view, 3> kQtJoinedOptions = {
    "style", "stylesheet", "qmljsdebugger"};

bool Among(std::string_view name, auto& names) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

std::vector<std::string> WithoutQtOptions(
    const std::vector<std::string>& args) {
  std::vector<std::string> left;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--") {
      left.insert(left.end(), args.begin() + i, args.end());
      break;
    }
    // Qt takes "--style" as it does "-style".
    std::string_view name(arg);
    if (name.starts_with("--")) {
      name.remove_prefix(2);
    } else if (name.starts_with("-")) {
      name.remove_prefix(1);
    } else {
      left.push_back(arg);
      continue;
    }
    const std::size_t equals = name.find('=');
    if (equals != std::string_view::npos) {
      if (!Among(name.substr(0, equals), kQtJoinedOptions)) left.push_back(arg);
    } else if (Among(name, kQtOptionsWithValue) && i + 1 < args.size()) {
      ++i;
    } else if (!Among(name, kQtFlags)) {
      left.push_back(arg);
    }
  }
  return left;
}

ProgramArguments ParseProgramArguments(const std::vector<std::string>& args) {
  ProgramArguments parsed;
  bool options_ended = false;
  for (const std::string& arg : args) {
    if (options_ended || arg.size() < 2 || arg[0] != '-') {
      parsed.folders.push_back(arg);
    } else if (arg == "--") {
      options_ended = true;
    } else if (arg == "--help" || arg == "-h") {
      parsed.help = true;
    } else if (arg == "--version") {
      parsed.version = true;
    } else if (parsed.error.empty()) {
      parsed.error = Fill(Tr("unknown option %s"), {"'" + arg + "'"});
    }
  }
  return parsed;
}

std::string ProgramHelpText() {
  return Tr(R"(Usage: tabulon [OPTION]... [FOLDER]...
Opens Tabulon's window: the folder tree of "My Computer" on the left and the
listing of the folders marked in it on the right. Each FOLDER is opened in the
tree, its drive and every folder down to it, and listed as by "List Folder";
the last one is selected. A FOLDER that cannot be opened is named with the
reason in a message once the window is open, and on standard error.

  -h, --help                   show this help and exit
      --version                show the version and exit

Qt's own options, such as -platform NAME or -style NAME, are taken too.

Exit status:
  0   the window was closed
  1   the window could not be opened (no display)
  64  the command line is not valid
)");
}

}  // namespace tabulon
