#include "cli/catalog_diff_command.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>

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

std::chrono::system_clock::time_point TimeOf(std::int64_t ns) {
  return std::chrono::system_clock::time_point(
      std::chrono::duration_cast<std::chrono::system_clock::duration>(
          std::chrono::nanoseconds(ns)));
}

// The columns of --format csv and json, after the change, catalog, folder
// and name: what the file was and is; a move adds where it was.
std::string DataBytes(const Diff& diff, const std::string& catalog,
                      const std::string& root, bool json) {
  std::string out = json ? "["
                         : "change,catalog,folder,name,old size,new "
                           "size,old modified,new modified,old folder\r\n";
  bool first = true;
  for (const DiffEntry& entry : diff.entries) {
    const std::string folder = root + entry.folder;
    const std::string from =
        entry.change == DiffChange::kMoved ? root + entry.from_folder : "";
    std::string sizes[2];
    std::string times[2];
    const std::optional<CatalogFile>* files[2] = {&entry.old_file,
                                                  &entry.new_file};
    for (int side = 0; side < 2; ++side) {
      const std::optional<CatalogFile>& file = *files[side];
      if (file && file->size) {
        sizes[side] = std::to_string(*file->size);
        AppendDataTime(times[side], TimeOf(file->modified_ns));
      }
    }
    if (json) {
      out += first ? "\n  {" : ",\n  {";
      out += "\"change\": \"";
      out += DiffChangeName(entry.change);
      out += "\", ";
      AppendDataJsonText(out, "catalog", catalog);
      out += ", ";
      AppendDataJsonText(out, "folder", folder);
      out += ", ";
      AppendDataJsonText(out, "name", entry.name);
      const char* keys[] = {"old_size", "new_size", "old_modified",
                            "new_modified"};
      const std::string* values[] = {&sizes[0], &sizes[1], &times[0],
                                     &times[1]};
      for (int k = 0; k < 4; ++k) {
        out += ", \"";
        out += keys[k];
        out += "\": ";
        if (values[k]->empty()) {
          out += "null";
        } else if (k < 2) {
          out += *values[k];
        } else {
          out += "\"" + *values[k] + "\"";
        }
      }
      if (!from.empty()) {
        out += ", ";
        AppendDataJsonText(out, "old_folder", from);
      }
      out += '}';
    } else {
      out += DiffChangeName(entry.change);
      for (const std::string* field : {&catalog, &folder, &entry.name}) {
        out += ',';
        AppendDataCsvField(out, *field);
      }
      for (const std::string& field :
           {sizes[0], sizes[1], times[0], times[1]}) {
        out += ',' + field;
      }
      out += ',';
      AppendDataCsvField(out, from);
      out += "\r\n";
    }
    first = false;
  }
  if (json) out += first ? "]\n" : "\n]\n";
  return out;
}

}  // namespace

int RunCatalogDiff(const std::vector<std::string>& args,
                   const std::string& file) {
  DiffArguments parsed;
  if (std::optional<std::string> error = Parse(args, parsed)) {
    return Usage(*error);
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
  const Scan before = ReadCatalogScan(*session, *info);
  std::optional<Scan> after;
  TerminalProgress progress(stderr, IsTerminal(stderr));
  const std::string other =
      parsed.operands.size() == 2 ? parsed.operands[1] : "";
  if (std::optional<CatalogInfo> second =
          other.empty() ? std::nullopt : session->Find(other)) {
    after = ReadCatalogScan(*session, *second);
  } else {
    std::string folder;
    if (other.empty()) {
      std::string how;
      folder = FindCatalogDisc(*info, how);
      if (folder.empty()) {
        Complain(Fill(Tr("cannot find the disc of catalog '%s' (%s); give its "
                         "folder: catalog diff NAME FOLDER"),
                      {info->name, Fill(Tr("last at %s"), {info->root})}));
        return kExitTrouble;
      }
      Complain(
          Fill(Tr("comparing '%s' with %s (%s)"), {info->name, folder, how}));
    } else {
      folder = ResolveFolder(other);
      if (const std::string why = CheckFolder(folder); !why.empty()) {
        Complain(Fill(Tr("cannot compare with '%s': %s"), {other, why}));
        return kExitTrouble;
      }
    }
    std::unique_ptr<FileSystem> fs = MakeNativeFileSystem();
    std::unique_ptr<AudioTagReader> audio = MakeNativeAudioTagReader();
    after = ScanFolders(*fs, audio.get(), folder, info->details, progress);
    if (!after) return kExitTrouble;
  }
  session.reset();
  const Diff diff = CompareScans(before, *after);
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
    if (!sink || !sink->Write(DataBytes(diff, info->name, info->root, json)) ||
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
