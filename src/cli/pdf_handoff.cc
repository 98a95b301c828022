// tabulon-list's PDF: handed to tabulon-list-pdf, so that this program
// loads no Qt.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "cli/list_command.h"
#include "text/messages.h"

namespace tabulon::cli {

std::optional<int> HandOverPdf() {
  std::error_code error;
  const std::filesystem::path self =
      std::filesystem::read_symlink("/proc/self/exe", error);
  // Beside this program in the build, in its own folder of the libexec
  // folder once installed.
  std::vector<std::filesystem::path> places;
  if (!error) {
    places.push_back(self.parent_path() / "tabulon-list-pdf");
    places.push_back(self.parent_path() / TABULON_PDF_PROGRAM_FROM_BIN /
                     "tabulon-list-pdf");
  }
  char** argv = ProgramArguments();
  char* none[] = {nullptr};
  std::string why = error ? error.message() : Tr("it is not installed");
  for (const std::filesystem::path& place : places) {
    if (access(place.c_str(), X_OK) != 0) continue;
    std::vector<char*> args;
    std::string name = place.string();
    args.push_back(name.data());
    for (char** arg = argv != nullptr && *argv != nullptr ? argv + 1 : none;
         *arg != nullptr; ++arg) {
      args.push_back(*arg);
    }
    args.push_back(nullptr);
    std::fflush(stdout);
    execv(name.c_str(), args.data());
    why = std::strerror(errno);
  }
  Complain(Fill(Tr("cannot write PDF: tabulon-list-pdf could not be started: "
                   "%s"),
                {why}));
  return kExitOutputFailed;
}

int RunPdf(const Invocation&, const Output&, FileSystem&, AudioTagReader*,
           const DocumentBuilder&) {
  return HandOverPdf().value_or(kExitOutputFailed);
}

}  // namespace tabulon::cli
