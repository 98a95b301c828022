#include "cli/list_command.h"

#include <QApplication>
#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#if defined(_WIN32)
#include <io.h>
#else
#include <unistd.h>
#endif
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "app/commands.h"
#include "cli/folder_chains.h"
#include "cli/output_sink.h"
#include "cli/terminal_progress.h"
#include "listing/listing_generator.h"
#include "output/print_listing.h"
#include "output/save_listing.h"
#include "output/text_styles.h"
#include "platform/audio_tags.h"
#include "platform/memory/memory_rich_text.h"
#include "platform/memory/memory_tree_view.h"
#include "platform/memory/null_key_store.h"
#include "platform/memory/scripted_dialogs.h"
#include "platform/native_file_system.h"
#include "qt_listing/listing_pane.h"
#include "qt_listing/qt_print_surface.h"
#include "state/app.h"
#include "text/messages.h"
#include "text/terminal_text.h"
#include "tree/open_folders.h"

namespace tabulon::cli {
namespace {

// Standard error is for this command's own messages: Qt's notes about its
// environment (no runtime folder, no display) are not the user's concern.
void QtMessage(QtMsgType type, const QMessageLogContext&, const QString& text) {
  if (type == QtCriticalMsg || type == QtFatalMsg) Complain(text.toStdString());
}

// Where the listing goes, made absolute before the listing enters folders,
// and how the user named it.
struct Output {
  std::string path;  // empty for standard output
  std::string name;
};

Output ResolveOutput(const std::string& given) {
  if (given.empty()) return {"", Tr("standard output")};
  std::error_code error;
  std::filesystem::path absolute = std::filesystem::absolute(given, error);
  return {error ? given : absolute.string(), "'" + given + "'"};
}

// The parts of the run the window would have done: options, styles, the
// folders put into the tree and marked, and one rebuild of the listing.
int BuildListing(App& app, const Invocation& invocation,
                 const std::vector<std::string>& resolved,
                 const FolderCheck& check) {
  app.options = invocation.options;
  app.walk = invocation.walk;
  app.details = invocation.details;
  InitTextStyles(app);
  // A preset's fonts, as the window would have set them.
  if (invocation.folder_font) {
    app.fonts.FolderFont = *invocation.folder_font;
    SetStyleFromFont(app.fonts.FolderFont.font, app.fonts.FolderFont.color,
                     app.FolderStyle);
  }
  if (invocation.item_font) {
    app.fonts.ItemFont = *invocation.item_font;
    SetStyleFromFont(app.fonts.ItemFont.font, app.fonts.ItemFont.color,
                     app.ItemStyle);
  }
  // Progress is for a person watching; a log or a pipe gets the folders
  // that could not be read alone.
  TerminalProgress progress(stderr, IsTerminal(stderr));
  app.progress = &progress;
  FolderChains chains(app);
  int status = kExitOk;
  for (std::size_t i = 0; i < resolved.size(); ++i) {
    std::string why = check(resolved[i]);
    if (!why.empty()) {
      Complain(Fill(Tr("cannot list '%s': %s"), {invocation.folders[i], why}));
      status = kExitMissingFolder;
      continue;
    }
    chains.MarkListed(chains.Add(resolved[i]), invocation.recursive);
  }
  RebuildListing(app);
  app.progress = &Progress::None();
  if (progress.AnyUnreadable()) status = kExitMissingFolder;
  return status;
}

// The output is created only now: a file made earlier, in a listed
// folder, would show in its own listing.
int Deliver(FileSystem& fs, std::string_view bytes, const Output& output,
            int status) {
  std::string error;
  std::unique_ptr<OutputSink> sink = OpenOutput(fs, output.path, error);
  if (!sink) {
    Complain(Fill(Tr("cannot write %s: %s"), {output.name, error}));
    return kExitOutputFailed;
  }
  if (!sink->Write(bytes) || !sink->Finish()) {
    Complain(Fill(Tr("cannot write %s: %s"), {output.name, sink->Error()}));
    return kExitOutputFailed;
  }
  return status;
}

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

}  // namespace

bool IsTerminal(std::FILE* stream) {
#if defined(_WIN32)
  return _isatty(_fileno(stream)) != 0;
#else
  return isatty(fileno(stream)) != 0;
#endif
}

int RunList(const Invocation& invocation) {
  std::unique_ptr<FileSystem> fs = MakeNativeFileSystem();
  std::unique_ptr<AudioTagReader> audio_tags = MakeNativeAudioTagReader();
  return RunListOn(invocation, *fs, audio_tags.get(), CheckFolder);
}

int RunListOn(const Invocation& invocation, FileSystem& fs,
              AudioTagReader* audio_tags, const FolderCheck& check) {
  // The listing enters folders, so relative names are resolved first.
  std::vector<std::string> resolved;
  for (const std::string& folder : invocation.folders) {
    resolved.push_back(ResolveFolder(folder));
  }
  return WriteDocument(invocation, fs, audio_tags, [&](App& app) {
    return BuildListing(app, invocation, resolved, check);
  });
}

int WriteDocument(const Invocation& invocation, FileSystem& fs,
                  AudioTagReader* audio_tags, const DocumentBuilder& build) {
  const Output output = ResolveOutput(invocation.output_path);

  if (invocation.pdf) return RunPdf(invocation, output, fs, audio_tags, build);

  MemoryTreeView tree;
  MemoryRichText listing;
  NullKeyStore store;
  ScriptedDialogs dialogs;
  App app(tree, listing, fs, store, dialogs);
  app.audio_tags = audio_tags;
  int status = build(app);
  std::string bytes =
      ListingBytes(app, *invocation.format, invocation.csv_raw,
                   invocation.align, invocation.page_setup.paper);
  // Names and tags from outside must not drive the terminal; a file or a
  // pipe gets their bytes as they are.
  if (output.path.empty() && IsTerminal(stdout)) {
    bytes = EscapeForTerminal(bytes);
  }
  return Deliver(fs, bytes, output, status);
}

}  // namespace tabulon::cli
