// tabulon-list: Tabulon's listing of folders, without the window.
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/arguments.h"
#include "cli/catalog_command.h"
#include "cli/folder_list.h"
#include "cli/list_command.h"
#include "text/messages.h"
#include "text/reading_locale.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace {

using namespace tabulon::cli;
using tabulon::Fill;
using tabulon::Tr;

// Appends the folders of every --from list; the status of the first list
// that could not be read, having said why: a listing without its folders
// would pass for the whole one.
int AddListedFolders(Invocation& invocation) {
  int status = kExitOk;
  for (const std::string& path : invocation.folder_lists) {
    std::string content;
    std::string error;
    const ListRead read =
        ReadFolderList(path, invocation.null_separated, content, error);
    if (read != ListRead::kRead) {
      Complain(
          Fill(Tr("cannot read %s: %s"),
               {path == "-" ? Tr("standard input") : "'" + path + "'", error}));
      if (status == kExitOk) {
        status = read == ListRead::kRefused ? kExitFolderListRefused
                                            : kExitFolderListUnread;
      }
      continue;
    }
    for (std::string& folder :
         SplitFolderList(content, invocation.null_separated)) {
      invocation.folders.push_back(std::move(folder));
    }
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  KeepProgramArguments(argv);
  tabulon::UseMessageCatalog();
  tabulon::UseReadingLocale(tabulon::ReadingLocaleFromEnvironment());
  std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  if (IsCatalogCommand(args)) return RunCatalogCommand(args);
  Invocation invocation;
  if (std::optional<std::string> error = ParseArguments(args, invocation)) {
    Complain(*error);
    std::fprintf(stderr, Tr("Try '%s --help' for more information.\n"),
                 kProgramName);
    return kExitUsage;
  }
  for (const std::string& warning : invocation.warnings) Complain(warning);
  if (invocation.help) {
    std::fputs(HelpText().c_str(), stdout);
    return std::fflush(stdout) == 0 ? kExitOk : kExitOutputFailed;
  }
  if (invocation.version) {
    std::printf("%s %s\n", kProgramName, TABULON_VERSION);
    return std::fflush(stdout) == 0 ? kExitOk : kExitOutputFailed;
  }
  // The bytes of a PDF or a zipped document would only garble a terminal.
  const std::string_view binary = invocation.format->binary_name;
  if (!binary.empty() && invocation.output_path.empty() && IsTerminal(stdout)) {
    Complain(Fill(Tr("%s is not written to a terminal: give -o FILE, or send "
                     "standard output to a file or a pipe"),
                  {Tr(binary.data())}));
    return kExitOutputFailed;
  }
  // Before a list of folders is read from standard input.
  if (invocation.pdf) {
    if (const std::optional<int> failed = HandOverPdf()) return *failed;
  }
#ifdef _WIN32
  // RTF and PDF bytes go out as they are, without CR before each LF.
  _setmode(_fileno(stdout), _O_BINARY);
#endif
  if (const int status = AddListedFolders(invocation); status != kExitOk) {
    return status;
  }
  return invocation.catalog.empty() ? RunList(invocation)
                                    : RunCatalogListing(invocation);
}
