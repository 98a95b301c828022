#include "cli/catalog_command.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>
#include <memory>
#include <optional>
#include <system_error>

#include "catalog/catalog_compare.h"
#include "catalog/catalog_file_system.h"
#include "catalog/catalog_import.h"
#include "catalog/catalog_scan.h"
#include "catalog/catalogs_file.h"
#include "cli/catalog_diff_command.h"
#include "cli/catalog_find_command.h"
#include "cli/catalog_options.h"
#include "cli/folder_chains.h"
#include "cli/list_command.h"
#include "cli/terminal_progress.h"
#include "details/detail_options.h"
#include "platform/audio_tags.h"
#include "platform/native_file_system.h"
#include "platform/sqlite/sqlite_catalog_store.h"
#include "platform/volume_facts.h"
#include "text/messages.h"
#include "text/pattern_list.h"
#include "text/terminal_text.h"
#include "text/utf8.h"
#include "tree/open_folders.h"

namespace tabulon::cli {
namespace {

// Trouble with the store, the disc or the catalog asked for.
constexpr int kExitTrouble = 2;

std::string Folders(std::size_t count) {
  return Fill(TrN("%s folder", "%s folders", count), {std::to_string(count)});
}

std::string Files(std::size_t count) {
  return Fill(TrN("%s file", "%s files", count), {std::to_string(count)});
}

std::string NoCatalogNamed(const std::string& name) {
  return Fill(Tr("there is no catalog named '%s'"), {name});
}

int Usage(const std::string& text) {
  Complain(text);
  std::fprintf(stderr, Tr("Try '%s --help' for more information.\n"),
               kProgramName);
  return kExitUsage;
}

// Made absolute before anything enters a folder.
std::string Absolute(const std::string& path) {
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(path, error);
  return error ? path : absolute.string();
}

struct CatalogArguments {
  std::string file;
  std::string command;
  std::vector<std::string> operands;
  std::optional<std::string> name;
  std::optional<std::string> details;
  std::optional<std::string> pattern;  // export
  std::string output;                  // export; empty: standard output
};

std::optional<std::string> ParseCatalogArguments(
    const std::vector<std::string>& args, CatalogArguments& parsed) {
  CommandWords words;
  if (std::optional<std::string> error = ParseCommandWords(
          args, {},
          {"--catalogs", "--name", "--details", "--pattern", "--output", "-o"},
          words)) {
    return error;
  }
  parsed.command = words.command;
  parsed.operands = words.operands;
  for (auto& [name, value] : words.options) {
    if (name == "--catalogs" || name == "--output" || name == "-o") {
      const std::string shown = name == "-o" ? "--output" : name;
      if (value.empty()) return Fill(Tr("the %s file name is empty"), {shown});
      (shown == "--catalogs" ? parsed.file : parsed.output) = Absolute(value);
    } else if (name == "--pattern") {
      parsed.pattern = value;
    } else {
      (name == "--name" ? parsed.name : parsed.details) = value;
    }
  }
  if (parsed.command.empty()) {
    return Tr(
        "no catalog command given (add, update, list, rename, remove, "
        "import, export)");
  }
  return std::nullopt;
}

// Why a name cannot be a catalog's, or empty when it can: names are shown
// in lists and menus, one line each.
std::string CheckName(const std::string& name) {
  if (name.empty()) return Tr("a catalog name cannot be empty");
  for (std::size_t at = 0; at < name.size();) {
    const TextUnit unit = DecodeUnitAt(name, at);
    if (!unit.valid) return Tr("a catalog name must be UTF-8 text");
    if (unit.code_point < 0x20 || unit.code_point == 0x7F) {
      return Tr("a catalog name cannot hold control characters");
    }
    at += unit.length;
  }
  return "";
}

// How much of each file a scan reads, from a --details list.
std::optional<std::string> DetailsOf(const std::string& list,
                                     CatalogDetails& details) {
  details = CatalogDetails::kStatus;
  for (std::size_t start = 0; start <= list.size();) {
    std::size_t comma = list.find(',', start);
    if (comma == std::string::npos) comma = list.size();
    const std::string name = list.substr(start, comma - start);
    const std::optional<DetailColumn> column = DetailColumnFromName(name);
    if (!column) return Fill(Tr("unknown detail %s"), {"'" + name + "'"});
    if (*column == DetailColumn::kDuration ||
        *column == DetailColumn::kBitrate) {
      details = CatalogDetails::kTiming;
    } else if (*column != DetailColumn::kSize &&
               *column != DetailColumn::kDate &&
               details == CatalogDetails::kStatus) {
      details = CatalogDetails::kTags;
    }
    start = comma + 1;
  }
  return std::nullopt;
}

std::string FileOf(const CatalogArguments& args) {
  return args.file.empty() ? DefaultCatalogsFile() : args.file;
}

std::int64_t Now() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

std::string IsoTime(std::int64_t seconds) {
  const std::time_t time = static_cast<std::time_t>(seconds);
  std::tm parts{};
  gmtime_r(&time, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
  return text;
}

std::string WithoutSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// The scan of `folder` by the rules of the listing; nothing when stopped.
std::optional<Scan> ScanDisc(const std::string& folder, CatalogDetails details,
                             TerminalProgress& progress) {
  std::unique_ptr<FileSystem> fs = MakeNativeFileSystem();
  std::unique_ptr<AudioTagReader> audio = MakeNativeAudioTagReader();
  return ScanFolders(*fs, audio.get(), folder, details, progress);
}

int Add(const CatalogArguments& args) {
  if (args.operands.size() != 1) {
    return Usage(Tr("catalog add takes one FOLDER"));
  }
  CatalogDetails details = CatalogDetails::kStatus;
  if (args.details) {
    if (std::optional<std::string> error = DetailsOf(*args.details, details)) {
      return Usage(*error);
    }
  }
  const std::string folder = ResolveFolder(args.operands[0]);
  if (const std::string why = CheckFolder(folder); !why.empty()) {
    Complain(Fill(Tr("cannot catalog '%s': %s"), {args.operands[0], why}));
    return kExitTrouble;
  }
  CatalogInfo info;
  info.volume = ReadVolumeFacts(folder);
  if (args.name) {
    info.name = *args.name;
  } else if (!info.volume.label.empty() &&
             CheckName(info.volume.label).empty()) {
    info.name = info.volume.label;
  } else {
    const std::string base = std::filesystem::path(folder).filename().string();
    info.name = base.empty() ? folder : base;
  }
  if (const std::string why = CheckName(info.name); !why.empty()) {
    return Usage(why);
  }
  info.details = details;
  std::unique_ptr<CatalogStore> store =
      OpenSqliteCatalogStore(FileOf(args), true);
  // Before the walk, which may be long: a name taken fails at once.
  if (store->Begin(CatalogStore::Access::kRead)->Find(info.name)) {
    Complain(Fill(Tr("there is a catalog named '%s' already"), {info.name}));
    return kExitTrouble;
  }
  TerminalProgress progress(stderr, IsTerminal(stderr));
  info.scanned = Now();
  std::optional<Scan> scan = ScanDisc(folder, details, progress);
  if (!scan) {
    Complain(Tr("stopped; no catalog was written"));
    return kExitTrouble;
  }
  WriteNewCatalog(*store, info, *scan);
  // Counted as the list counts them: the folders passed by are not the
  // catalog's.
  std::size_t folders = 0;
  std::size_t files = 0;
  for (const ScannedFolder& each : scan->folders) {
    folders += each.state != FolderState::kPassedBy;
    files += each.files.size();
  }
  std::fputs(Fill(Tr("Added catalog '%s' of %s: %s, %s.\n"),
                  {info.name, EscapeControls(scan->root), Folders(folders),
                   Files(files)})
                 .c_str(),
             stdout);
  return progress.AnyUnreadable() ? kExitMissingFolder : kExitOk;
}

int List(const CatalogArguments& args) {
  if (!args.operands.empty()) {
    return Usage(Tr("catalog list takes no operand"));
  }
  std::vector<CatalogInfo> catalogs;
  std::error_code error;
  const std::string file = FileOf(args);
  if (std::filesystem::exists(file, error)) {
    catalogs = OpenSqliteCatalogStore(file, false)
                   ->Begin(CatalogStore::Access::kRead)
                   ->Catalogs();
  }
  std::string out = "NAME\tLABEL\tFOLDERS\tFILES\tSIZE\tSCANNED\n";
  // A label is the disk's own text: its control characters would move the
  // columns or drive the terminal.
  for (const CatalogInfo& info : catalogs) {
    out += info.name + "\t" + EscapeControls(info.volume.label) + "\t" +
           std::to_string(info.folders) + "\t" + std::to_string(info.files) +
           "\t" + std::to_string(info.bytes) + "\t" + IsoTime(info.scanned) +
           "\n";
  }
  std::fputs(out.c_str(), stdout);
  return std::fflush(stdout) == 0 ? kExitOk : kExitOutputFailed;
}

// Changes the catalog named first among the operands in one write
// session; `change` does it and commits.
int ChangeCatalog(
    const CatalogArguments& args,
    const std::function<void(CatalogSession&, CatalogInfo&)>& change) {
  std::unique_ptr<CatalogStore> store =
      OpenSqliteCatalogStore(FileOf(args), false);
  std::unique_ptr<CatalogSession> session =
      store->Begin(CatalogStore::Access::kWrite);
  std::optional<CatalogInfo> info = session->Find(args.operands[0]);
  if (!info) {
    Complain(NoCatalogNamed(args.operands[0]));
    return kExitTrouble;
  }
  change(*session, *info);
  session->Commit();
  return kExitOk;
}

int Rename(const CatalogArguments& args) {
  if (args.operands.size() != 2) {
    return Usage(Tr("catalog rename takes a NAME and a NEW-NAME"));
  }
  const std::string& to = args.operands[1];
  if (const std::string why = CheckName(to); !why.empty()) return Usage(why);
  return ChangeCatalog(args, [&](CatalogSession& session, CatalogInfo& info) {
    info.name = to;
    session.UpdateCatalog(info);
  });
}

int Remove(const CatalogArguments& args) {
  if (args.operands.size() != 1) {
    return Usage(Tr("catalog remove takes a NAME"));
  }
  return ChangeCatalog(args, [](CatalogSession& session, CatalogInfo& info) {
    session.RemoveCatalog(info.id);
  });
}

// Where the catalog's disc is now, and how it was found; empty when it
// cannot be found.
std::string FindDisc(const CatalogInfo& info, const CatalogArguments& args,
                     std::string& how) {
  const std::string found = FindCatalogDisc(info, how);
  if (!found.empty()) return found;
  if (args.operands.size() == 2) {
    how = Tr("at the folder given");
    return ResolveFolder(args.operands[1]);
  }
  return "";
}

int Update(const CatalogArguments& args) {
  if (args.operands.empty() || args.operands.size() > 2) {
    return Usage(Tr("catalog update takes a NAME and maybe its FOLDER"));
  }
  std::unique_ptr<CatalogStore> store =
      OpenSqliteCatalogStore(FileOf(args), false);
  std::optional<CatalogInfo> info =
      store->Begin(CatalogStore::Access::kRead)->Find(args.operands[0]);
  if (!info) {
    Complain(NoCatalogNamed(args.operands[0]));
    return kExitTrouble;
  }
  // Its folders came from a listing, not from one disc: an update would
  // walk whatever is at "/".
  if (!info->pattern.empty()) {
    Complain(Fill(Tr("catalog '%s' was imported from a listing; it has no "
                     "disc to update from"),
                  {info->name}));
    return kExitTrouble;
  }
  std::string how;
  const std::string folder = FindDisc(*info, args, how);
  if (folder.empty()) {
    const std::string last =
        info->volume.uuid.empty()
            ? Fill(Tr("last at %s"), {info->root})
            : Fill(Tr("UUID %s, last at %s"), {info->volume.uuid, info->root});
    Complain(Fill(Tr("cannot find the disc of catalog '%s' (%s); give its "
                     "folder: catalog update NAME FOLDER"),
                  {info->name, last}));
    return kExitTrouble;
  }
  const std::string resolved = WithoutSlash(folder);
  if (const std::string why = CheckFolder(resolved); !why.empty()) {
    Complain(Fill(Tr("cannot update from '%s': %s"), {folder, why}));
    return kExitTrouble;
  }
  Complain(Fill(Tr("updating '%s' from %s (%s)"), {info->name, resolved, how}));
  TerminalProgress progress(stderr, IsTerminal(stderr));
  CatalogInfo updated = *info;
  updated.volume = ReadVolumeFacts(resolved);
  updated.scanned = Now();
  // The catalog is read meanwhile, on a thread of its own; what another
  // program writes in between makes the update read it again.
  std::future<std::optional<StoredCatalog>> stored =
      std::async(std::launch::async, [&]() -> std::optional<StoredCatalog> {
        try {
          return ReadStoredCatalog(*store, info->name);
        } catch (const CatalogError&) {
          return std::nullopt;  // said by the update, which tries again
        }
      });
  std::optional<Scan> scan = ScanDisc(resolved, info->details, progress);
  const std::optional<StoredCatalog> read_before = stored.get();
  if (!scan) {
    Complain(Tr("stopped; the catalog is as it was"));
    return kExitTrouble;
  }
  const UpdateCounts counts = WriteUpdatedCatalog(
      *store, updated, *scan, read_before ? &*read_before : nullptr);
  const std::string rewritten =
      Fill(TrN("%s folder rewritten", "%s folders rewritten", counts.rewritten),
           {std::to_string(counts.rewritten)});
  const std::string kept =
      Fill(TrN("%s unchanged", "%s unchanged", counts.kept),
           {std::to_string(counts.kept)});
  std::fputs(
      Fill(Tr("Updated catalog '%s': %s, %s.\n"), {info->name, rewritten, kept})
          .c_str(),
      stdout);
  return progress.AnyUnreadable() ? kExitMissingFolder : kExitOk;
}

int Import(const CatalogArguments& args) {
  if (args.operands.size() != 1) {
    return Usage(Tr("catalog import takes a FILE"));
  }
  const std::string& path = args.operands[0];
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (error) {
    Complain(
        Fill(Tr("cannot read %s: %s"), {"'" + path + "'", error.message()}));
    return kExitTrouble;
  }
  ImportedListing listing;
  std::optional<std::string> refused;
  if (size > kLargestImport) {
    // Refused before it is read.
    refused = Fill(Tr("larger than any listing this program reads (%s MiB)"),
                   {std::to_string(kLargestImport >> 20)});
  } else {
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)),
                     std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) {
      Complain(Fill(Tr("cannot read '%s'"), {path}));
      return kExitTrouble;
    }
    refused = ParseJsonListing(text, listing);
  }
  if (refused) {
    Complain(Fill(Tr("cannot import '%s': %s; nothing was imported"),
                  {path, *refused}));
    return kExitTrouble;
  }
  CatalogInfo info;
  info.name =
      args.name ? *args.name : std::filesystem::path(path).stem().string();
  if (const std::string why = CheckName(info.name); !why.empty()) {
    return Usage(why);
  }
  // An export holds every detail the listing could read.
  info.details = CatalogDetails::kTiming;
  info.pattern = listing.pattern;
  info.scanned = Now();
  WriteNewCatalog(*OpenSqliteCatalogStore(FileOf(args), true), info,
                  listing.scan);
  std::size_t files = 0;
  for (const ScannedFolder& each : listing.scan.folders) {
    files += each.files.size();
  }
  std::fputs(
      Fill(Tr("Imported catalog '%s': %s, %s.\n"),
           {info.name, Folders(listing.scan.folders.size()), Files(files)})
          .c_str(),
      stdout);
  return kExitOk;
}

// The JSON of the catalog, as tabulon-list --format json writes it of the
// disc: of the folders an imported listing held, with its pattern, or of
// the scanned folder and all below it.
int Export(const CatalogArguments& args) {
  if (args.operands.size() != 1) {
    return Usage(Tr("catalog export takes a NAME"));
  }
  Invocation invocation;
  invocation.catalog = args.operands[0];
  invocation.catalogs_file = FileOf(args);
  invocation.format = FormatNamed("json");
  invocation.output_path = args.output;
  {
    std::unique_ptr<CatalogStore> store =
        OpenSqliteCatalogStore(invocation.catalogs_file, false);
    std::unique_ptr<CatalogSession> session =
        store->Begin(CatalogStore::Access::kRead);
    std::optional<CatalogInfo> info = session->Find(invocation.catalog);
    if (!info) {
      Complain(NoCatalogNamed(invocation.catalog));
      return kExitTrouble;
    }
    if (info->pattern.empty()) {
      invocation.recursive = true;
    } else {
      invocation.options.CurrentPattern = info->pattern;
      std::vector<CatalogFolderRow> rows = session->Folders(info->id);
      std::sort(rows.begin(), rows.end(),
                [](const CatalogFolderRow& a, const CatalogFolderRow& b) {
                  return a.id < b.id;
                });
      for (const CatalogFolderRow& row : rows) {
        invocation.folders.push_back(WithoutSlash(info->root + row.path));
      }
    }
  }
  if (args.pattern) {
    const PatternList list = SplitPatternList(*args.pattern);
    if (list.error) return Usage(*list.error);
    if (list.wildcards.empty()) return Usage(Tr("the pattern is empty"));
    invocation.options.CurrentPattern = *args.pattern;
  }
  return RunCatalogListing(invocation, true);
}

}  // namespace

std::string DefaultCatalogsFile() { return tabulon::DefaultCatalogsFile(); }

bool IsCatalogCommand(const std::vector<std::string>& args) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--catalogs") {
      ++i;
    } else if (!args[i].starts_with("--catalogs=")) {
      return args[i] == "catalog";
    }
  }
  return false;
}

// The command word: the first word after "catalog" that is no option's.
std::string CommandWord(const std::vector<std::string>& args,
                        std::string& file) {
  bool seen_catalog = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--catalogs" && i + 1 < args.size()) {
      file = Absolute(args[++i]);
    } else if (args[i].starts_with("--catalogs=")) {
      file = Absolute(args[i].substr(11));
    } else if (args[i] == "--") {
      break;
    } else if (!args[i].starts_with("-")) {
      if (seen_catalog) return args[i];
      seen_catalog = args[i] == "catalog";
    } else if (args[i] == "--catalog" || args[i] == "--format" ||
               args[i] == "-o" || args[i] == "--output") {
      ++i;
    }
  }
  return "";
}

int RunCatalogCommand(const std::vector<std::string>& args) {
  // The find has options of its own.
  std::string file;
  const std::string command = CommandWord(args, file);
  if (command == "find" || command == "diff") {
    if (file.empty()) file = DefaultCatalogsFile();
    try {
      return command == "find" ? RunCatalogFind(args, file)
                               : RunCatalogDiff(args, file);
    } catch (const CatalogError& error) {
      Complain(error.what());
      return kExitTrouble;
    }
  }
  CatalogArguments parsed;
  if (std::optional<std::string> error = ParseCatalogArguments(args, parsed)) {
    return Usage(*error);
  }
  try {
    if (parsed.command == "add") return Add(parsed);
    if (parsed.command == "list") return List(parsed);
    if (parsed.command == "rename") return Rename(parsed);
    if (parsed.command == "remove") return Remove(parsed);
    if (parsed.command == "update") return Update(parsed);
    if (parsed.command == "import") return Import(parsed);
    if (parsed.command == "export") return Export(parsed);
  } catch (const CatalogError& error) {
    Complain(error.what());
    return kExitTrouble;
  }
  return Usage(Fill(Tr("unknown catalog command '%s' (choose add, update, "
                       "list, rename, remove, import or export)"),
                    {parsed.command}));
}

int RunCatalogListing(const Invocation& invocation) {
  return RunCatalogListing(invocation, false);
}

int RunCatalogListing(const Invocation& invocation, bool unread_too) {
  try {
    std::unique_ptr<CatalogStore> store = OpenSqliteCatalogStore(
        invocation.catalogs_file.empty() ? DefaultCatalogsFile()
                                         : Absolute(invocation.catalogs_file),
        false);
    std::unique_ptr<FileSystem> native = MakeNativeFileSystem();
    CatalogFileSystem fs(*store, invocation.catalog, *native);
    Invocation from_catalog = invocation;
    if (from_catalog.folders.empty()) {
      from_catalog.folders.push_back(WithoutSlash(fs.Info().root));
    }
    // A folder above the catalog's root holds only the way down to it: a
    // listing of it would not be the disc's.
    const FolderCheck check = [&fs, unread_too](const std::string& resolved) {
      return fs.Resolve(resolved).folder != nullptr &&
                     (unread_too || fs.SetCurrentDirectory(resolved))
                 ? std::string()
                 : Fill(Tr("not a folder of catalog '%s'"), {fs.Info().name});
    };
    return RunListOn(from_catalog, fs, &fs.AudioTags(), check);
  } catch (const CatalogError& error) {
    Complain(error.what());
    return kExitTrouble;
  }
}

}  // namespace tabulon::cli
