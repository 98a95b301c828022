#include "cli/list_command.h"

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
#include "output/save_listing.h"
#include "output/text_styles.h"
#include "platform/audio_tags.h"
#include "platform/memory/memory_rich_text.h"
#include "platform/memory/memory_tree_view.h"
#include "platform/memory/null_key_store.h"
#include "platform/memory/scripted_dialogs.h"
#include "platform/native_file_system.h"
#include "state/app.h"
#include "text/messages.h"
#include "text/terminal_text.h"
#include "tree/open_folders.h"

namespace tabulon::cli {
namespace {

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

}  // namespace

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

namespace {
char** program_arguments = nullptr;
}  // namespace

void KeepProgramArguments(char** argv) { program_arguments = argv; }

char** ProgramArguments() { return program_arguments; }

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
