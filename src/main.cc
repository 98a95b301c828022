// Tabulon: printable listings of folders.
#include <QApplication>
#include <memory>

#include "platform/native_file_system.h"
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

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Tabulon"));
  QApplication::setApplicationVersion(QStringLiteral("1.0.0"));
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
  return application.exec();
}
