#include "cli/catalog_diff_command.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>

#include "catalog/catalog_compare.h"
#include "catalog/catalog_diff.h"
#include "cli/arguments.h"
#include "cli/catalog_command.h"
#include "cli/catalog_options.h"
#include "cli/folder_chains.h"
#include "cli/list_command.h"
#include "cli/output_sink.h"
#include "cli/terminal_progress.h"
#include "formats/data_writers.h"
#include "formats/format_table.h"
#include "output/text_styles.h"
#include "platform/audio_tags.h"
#include "platform/native_file_system.h"
#include "platform/sqlite/sqlite_catalog_store.h"
#include "state/app.h"
#include "text/messages.h"
#include "tree/open_folders.h"

namespace tabulon::cli {
namespace {

constexpr int kExitSame = 0;
constexpr int kExitDifferent = 1;
constexpr int kExitTrouble = 2;

struct DiffArguments {
  std::vector<std::string> operands;  // NAME [FOLDER|NAME2]
  const Format* format = nullptr;
  std::string output;
};

int Usage(const std::string& text) {
  Complain(text);
  std::fprintf(stderr, Tr("Try '%s --help' for more information.\n"),
               kProgramName);
  return kExitTrouble;
}

std::optional<std::string> Parse(const std::vector<std::string>& args,
                                 DiffArguments& parsed) {
  CommandWords words;
  if (std::optional<std::string> error = ParseCommandWords(
          args, {}, {"--catalogs", "--format", "-o", "--output"}, words)) {
    return error;
  }
  for (const auto& [name, value] : words.options) {
    if (name == "--format") {
      parsed.format = FormatNamed(value);
      if (parsed.format == nullptr) {
        return Fill(Tr("unknown format %s"), {"'" + value + "'"});
      }
    } else if (name == "-o" || name == "--output") {
      // The scan enters folders: a relative name is made whole first.
      std::error_code error;
      parsed.output =
          value == "-" ? "" : std::filesystem::absolute(value, error).string();
    }
  }
  parsed.operands = std::move(words.operands);
  if (parsed.operands.empty() || parsed.operands.size() > 2) {
    return Tr("catalog diff takes a NAME and maybe a FOLDER or another NAME");
  }
  return std::nullopt;
}

}  // namespace

int RunCatalogDiff(const std::vector<std::string>& args,
                   const std::string& file) {
  DiffArguments parsed;
  if (std::optional<std::string> error = Parse(args, parsed)) {
    return Usage(*error);
  }
  if (parsed.format != nullptr && parsed.format->kind == FormatKind::kPages) {
    if (HandOverPdf()) return kExitTrouble;
  }
  std::unique_ptr<CatalogStore> store = OpenSqliteCatalogStore(file, false);
  std::unique_ptr<CatalogSession> session =
      store->Begin(CatalogStore::Access::kRead);
  const std::string& name = parsed.operands[0];
  const std::optional<CatalogInfo> info = session->Find(name);
  if (!info) {
    Complain(Fill(Tr("there is no catalog named '%s'"), {name}));
    return kExitTrouble;
  }
  TerminalProgress progress(stderr, IsTerminal(stderr));
  const std::string other =
      parsed.operands.size() == 2 ? parsed.operands[1] : "";
  CompareTarget target;
  if (!other.empty() && session->Find(other)) {
    target.catalog = other;
  } else if (other.empty()) {
    std::string how;
    target.folder = FindCatalogDisc(*info, how);
    if (target.folder.empty()) {
      Complain(Fill(Tr("cannot find the disc of catalog '%s' (%s); give its "
                       "folder: catalog diff NAME FOLDER"),
                    {info->name, Fill(Tr("last at %s"), {info->root})}));
      return kExitTrouble;
    }
    Complain(Fill(Tr("comparing '%s' with %s (%s)"),
                  {info->name, target.folder, how}));
  } else {
    target.folder = ResolveFolder(other);
    if (const std::string why = CheckFolder(target.folder); !why.empty()) {
      Complain(Fill(Tr("cannot compare with '%s': %s"), {other, why}));
      return kExitTrouble;
    }
  }
  std::unique_ptr<FileSystem> live = MakeNativeFileSystem();
  std::unique_ptr<AudioTagReader> audio = MakeNativeAudioTagReader();
  const std::optional<Diff> compared =
      CompareCatalog(*session, *info, target, *live, audio.get(), progress);
  if (!compared) return kExitTrouble;
  session.reset();
  const Diff& diff = *compared;
  for (const std::string& path : diff.unreadable) {
    Complain(Fill(Tr("cannot compare the files of %s: it could not be read"),
                  {path}));
  }
  const int status = !diff.unreadable.empty() ? kExitTrouble
                     : diff.entries.empty()   ? kExitSame
                                              : kExitDifferent;
  std::unique_ptr<FileSystem> fs = MakeNativeFileSystem();
  Invocation invocation;
  invocation.format =
      parsed.format != nullptr ? parsed.format : FormatNamed("text");
  invocation.pdf = invocation.format->kind == FormatKind::kPages;
  invocation.output_path = parsed.output;
  if (invocation.format->kind == FormatKind::kData) {
    const bool json = invocation.format->name == "json";
    if (!json && invocation.format->name != "csv") {
      return Usage(Fill(Tr("catalog diff writes csv or json data, not '%s'"),
                        {invocation.format->name}));
    }
    std::string error;
    std::unique_ptr<OutputSink> sink = OpenOutput(*fs, parsed.output, error);
    if (!sink ||
        !sink->Write(DiffDataBytes(diff, info->name, info->root, json)) ||
        !sink->Finish()) {
      Complain(Fill(Tr("cannot write the comparison: %s"),
                    {sink ? sink->Error() : error}));
      return kExitTrouble;
    }
    return status;
  }
  // As diff: nothing at all to say when the two are the same.
  if (diff.entries.empty() && invocation.format->name == "text" &&
      parsed.output.empty()) {
    return status;
  }
  const int written = WriteDocument(invocation, *fs, nullptr, [&](App& app) {
    InitTextStyles(app);
    WriteDiffListing(app.listing, diff, info->root, app.FolderStyle,
                     app.ItemStyle);
    return status;
  });
  return written == kExitOutputFailed ? kExitTrouble : written;
}

}  // namespace tabulon::cli
