// Tabulon: printable listings of folders.
#include <QApplication>
#include <QSocketNotifier>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/program_arguments.h"
#include "catalog/catalogs_file.h"
#include "platform/audio_tags.h"
#include "platform/native_file_system.h"
#include "platform/native_key_store.h"
#include "platform/termination_requests.h"
#include "text/messages.h"
#include "text/reading_locale.h"
#include "text/terminal_text.h"
#include "tree/open_folders.h"
#include "ui/main_window.h"
#include "ui/pictures.h"
#include "ui/translations.h"

namespace {

std::vector<std::string> ArgumentsOf(int argc, char** argv) {
  return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

void TellUsageError(const std::string& error) {
  std::fprintf(stderr, "%s: %s\n", tabulon::kWindowProgramName, error.c_str());
  std::fprintf(stderr, tabulon::Tr("Try '%s --help' for more information.\n"),
               tabulon::kWindowProgramName);
}

// Qt's messages while it starts: kept back, and shown once it has started.
// Without a display it ends the program with a fatal message that tells to
// reinstall; the user is told plainly instead.
std::vector<QString>& StartMessages() {
  static std::vector<QString> messages;
  return messages;
}

void OnStartMessage(QtMsgType type, const QMessageLogContext& context,
                    const QString& message) {
  if (type != QtFatalMsg) {
    StartMessages().push_back(qFormatLogMessage(type, context, message));
    return;
  }
  // Qt's first word on it says why: a display that does not answer, a
  // platform not found.
  const QString why = StartMessages().empty() ? QStringLiteral("no display")
                                              : StartMessages().front();
  if (why.contains(QStringLiteral("connect to display")) &&
      qEnvironmentVariableIsEmpty("DISPLAY") &&
      qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
    std::fprintf(stderr, "%s: %s\n", tabulon::kWindowProgramName,
                 tabulon::Tr("no display to open the window on (DISPLAY is "
                             "not set)"));
  } else {
    std::fprintf(stderr, "%s: %s\n", tabulon::kWindowProgramName,
                 tabulon::Fill(tabulon::Tr("cannot open the window: %s"),
                               {why.toLocal8Bit().constData()})
                     .c_str());
  }
  std::fflush(stderr);
  std::_Exit(1);
}

}  // namespace

int main(int argc, char** argv) {
  using tabulon::kWindowProgramName;
  tabulon::UseMessageCatalog();
  // Before the window's first listing, for every listing it makes.
  tabulon::UseReadingLocale(tabulon::ReadingLocaleFromEnvironment());
  // The command line is read before Qt starts, so help, version and usage
  // errors need no display.
  {
    const tabulon::ProgramArguments early = tabulon::ParseProgramArguments(
        tabulon::WithoutQtOptions(ArgumentsOf(argc, argv)));
    if (early.help || early.version) {
      if (early.help) {
        std::fputs(tabulon::ProgramHelpText().c_str(), stdout);
      } else {
        std::printf("%s %s\n", kWindowProgramName, TABULON_VERSION);
      }
      return std::fflush(stdout) == 0 ? 0 : 1;
    }
    if (!early.error.empty()) {
      TellUsageError(early.error);
      return 64;
    }
  }

  const QtMessageHandler before = qInstallMessageHandler(OnStartMessage);
  QApplication application(argc, argv);
  qInstallMessageHandler(before);
  for (const QString& message : StartMessages()) {
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
  }
  StartMessages().clear();
  QApplication::setApplicationName(QStringLiteral("Tabulon"));
  QApplication::setApplicationVersion(QStringLiteral(TABULON_VERSION));
  tabulon::ui::InstallTranslations(tabulon::ui::UserLanguages());

  // What is left once Qt has taken its own options.
  const tabulon::ProgramArguments arguments =
      tabulon::ParseProgramArguments(ArgumentsOf(argc, argv));
  if (!arguments.error.empty()) {
    TellUsageError(arguments.error);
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
  std::unique_ptr<tabulon::KeyStore> key_store = tabulon::MakeNativeKeyStore();
  std::unique_ptr<tabulon::AudioTagReader> audio_tags =
      tabulon::MakeNativeAudioTagReader();
  tabulon::ui::MainWindow window(*file_system, *key_store);
  window.app().audio_tags = audio_tags.get();
  window.UseSettingsFolder(tabulon::SettingsFolder());
  window.OpenCatalogs(tabulon::DefaultCatalogsFile());

  // A termination request closes the window like its close button does,
  // so the program ends the usual way, with exit code 0.
  std::unique_ptr<QSocketNotifier> termination;
  const int requests = tabulon::WatchTerminationRequests();
  if (requests >= 0) {
    termination =
        std::make_unique<QSocketNotifier>(requests, QSocketNotifier::Read);
    QObject::connect(termination.get(), &QSocketNotifier::activated, &window,
                     [&window, requests] {
                       tabulon::TakeTerminationRequest(requests);
                       window.CloseWithoutAsking();
                     });
  }

  window.show();
  // Once the window shows, so the selection scrolls into view and a message
  // about a folder stands over the window.
  if (!folders.empty()) {
    QTimer::singleShot(0, &window, [&window, folders] {
      window.OpenFolders(folders, [](const std::string& line) {
        std::fprintf(stderr, "%s: %s\n", tabulon::kWindowProgramName,
                     tabulon::EscapeControls(line).c_str());
        std::fflush(stderr);
      });
    });
  }
  return application.exec();
}
