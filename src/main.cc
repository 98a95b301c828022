// Tabulon: printable listings of folders.
#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/program_arguments.h"
#include "platform/native_file_system.h"
#include "tree/open_folders.h"
#include "ui/main_window.h"

#ifdef _WIN32
#include "platform/win32/win32_key_store.h"
#else
#include <signal.h>
#include <unistd.h>

#include <QSocketNotifier>

#include "platform/posix/posix_key_store.h"

namespace {

// A termination request (logout, kill) closes the window like its close
// button does, so the program ends the usual way, with exit code 0.
int termination_pipe[2] = {-1, -1};

void OnTerminationSignal(int) {
  const char byte = 1;
  [[maybe_unused]] ssize_t written = write(termination_pipe[1], &byte, 1);
}

bool CatchTermination() {
  if (pipe(termination_pipe) != 0) return false;
  struct sigaction action = {};
  action.sa_handler = OnTerminationSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGHUP, &action, nullptr);
  return true;
}

}  // namespace
#endif

namespace {

std::vector<std::string> ArgumentsOf(int argc, char** argv) {
  return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

}  // namespace

int main(int argc, char** argv) {
  using tabulon::kWindowProgramName;
  // Help and version need no display, so they come before Qt starts.
  {
    const tabulon::ProgramArguments early =
        tabulon::ParseProgramArguments(ArgumentsOf(argc, argv));
    if (early.help || early.version) {
      if (early.help) {
        std::fputs(tabulon::ProgramHelpText().c_str(), stdout);
      } else {
        std::printf("%s %s\n", kWindowProgramName, TABULON_VERSION);
      }
      return std::fflush(stdout) == 0 ? 0 : 1;
    }
  }

  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Tabulon"));
  QApplication::setApplicationVersion(QStringLiteral(TABULON_VERSION));

  // What is left once Qt has taken its own options.
  const tabulon::ProgramArguments arguments =
      tabulon::ParseProgramArguments(ArgumentsOf(argc, argv));
  if (!arguments.error.empty()) {
    std::fprintf(stderr, "%s: %s\nTry '%s --help' for more information.\n",
                 kWindowProgramName, arguments.error.c_str(),
                 kWindowProgramName);
    return 64;
  }
  // Made absolute before the tree enters any folder.
  std::vector<std::string> folders;
  for (const std::string& folder : arguments.folders) {
    std::string resolved = tabulon::ResolveFolder(folder);
    folders.push_back(resolved.empty() ? folder : resolved);
  }
  QApplication::setWindowIcon(tabulon::ui::ProgramIcon());

  std::unique_ptr<tabulon::FileSystem> file_system =
      tabulon::MakeNativeFileSystem();
#ifdef _WIN32
  tabulon::Win32KeyStore key_store;
#else
  tabulon::PosixKeyStore key_store(tabulon::DefaultKeyStorePath());
#endif
  tabulon::ui::MainWindow window(*file_system, key_store);

#ifndef _WIN32

  std::unique_ptr<QSocketNotifier> termination;
  if (CatchTermination()) {
    termination = std::make_unique<QSocketNotifier>(termination_pipe[0],
                                                    QSocketNotifier::Read);
    QObject::connect(
        termination.get(), &QSocketNotifier::activated, &window, [&window] {
          char byte;
          [[maybe_unused]] ssize_t got = read(termination_pipe[0], &byte, 1);
          // Modal dialogs and menus first, then the window.
          QApplication::closeAllWindows();
          window.close();
        });
  }
#endif

  window.show();
  // Once the window shows, so the selection scrolls into view and a message
  // about a folder stands over the window.
  if (!folders.empty()) {
    QTimer::singleShot(0, &window,
                       [&window, folders] { window.OpenFolders(folders); });
  }
  return application.exec();
}
