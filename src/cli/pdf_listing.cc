// The PDF pages of tabulon-list-pdf, laid out with Qt.
#include <QApplication>
#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <memory>
#include <optional>
#include <string>

#include "cli/list_command.h"
#include "output/print_listing.h"
#include "platform/memory/memory_tree_view.h"
#include "platform/memory/null_key_store.h"
#include "platform/memory/scripted_dialogs.h"
#include "qt_listing/listing_pane.h"
#include "qt_listing/qt_print_surface.h"
#include "state/app.h"
#include "text/messages.h"

namespace tabulon::cli {
namespace {

// Standard error is for this command's own messages: Qt's notes about its
// environment (no runtime folder, no display) are not the user's concern.
void QtMessage(QtMsgType type, const QMessageLogContext&, const QString& text) {
  if (type == QtCriticalMsg || type == QtFatalMsg) Complain(text.toStdString());
}

}  // namespace

// This program writes PDF itself.
std::optional<int> HandOverPdf() { return std::nullopt; }

int RunPdf(const Invocation& invocation, const Output& output, FileSystem& fs,
           AudioTagReader* audio_tags, const DocumentBuilder& build) {
  // Pages are laid out without a screen; a platform the user chose stays.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  qInstallMessageHandler(QtMessage);
  // Qt sees no argument: a FOLDER such as "-platform" is not its option.
  static char name[] = "tabulon-list";
  static char* qt_argv[] = {name, nullptr};
  int qt_argc = 1;
  QApplication application(qt_argc, qt_argv);

  MemoryTreeView tree;
  ui::ListingPane pane;
  NullKeyStore store;
  ScriptedDialogs dialogs;
  App app(tree, pane, fs, store, dialogs);
  app.audio_tags = audio_tags;
  int status = build(app);
  app.page_setup = invocation.page_setup;

  QTemporaryDir temp;
  if (!temp.isValid()) {
    Complain(Fill(Tr("cannot make a temporary folder: %s"),
                  {temp.errorString().toStdString()}));
    return kExitOutputFailed;
  }
  const QString pdf_path = temp.filePath("listing.pdf");
  // The print dialog's answer: a PDF printer, the whole listing.
  dialogs.print_dialog = [&]() -> std::optional<PrintChoice> {
    std::unique_ptr<ui::QtPrintSurface> surface = ui::QtPrintSurface::ForPdf(
        pdf_path, invocation.page_setup.paper.empty()
                      ? ui::LocalePaper()
                      : ui::PaperNamed(invocation.page_setup.paper));
    surface->OnDetailsTooWide([] {
      Complain(
          Tr("warning: the details do not fit a column, even beside a short "
             "name; print fewer columns or fewer details"));
    });
    PrintChoice choice;
    choice.surface = std::move(surface);
    return choice;
  };
  PrintListing(app);

  QFile pdf(pdf_path);
  QByteArray bytes;
  if (pdf.open(QIODevice::ReadOnly)) bytes = pdf.readAll();
  if (!bytes.startsWith("%PDF")) {
    Complain(Fill(Tr("cannot print to %s"), {output.name}));
    return kExitOutputFailed;
  }
  return Deliver(fs,
                 std::string_view(bytes.constData(),
                                  static_cast<std::size_t>(bytes.size())),
                 output, status);
}

}  // namespace tabulon::cli
