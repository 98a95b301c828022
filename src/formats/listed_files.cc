#include "formats/listed_files.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "formats/on_threads.h"
#include "listing/file_order.h"
#include "listing/listed_file_search.h"
#include "listing/listing_generator.h"
#include "platform/file_system.h"
#include "tree/folder_tree.h"
#include "tree/listed_marks.h"
#include "tree/open_folders.h"

namespace tabulon {
namespace {

constexpr DetailsWanted kEveryDetail{true, true};

// A folder whose path this long could give a file a path the kernel
// refuses (4096 bytes on Linux, less the longest name): its files are read
// by name from inside it instead.
constexpr std::size_t kLongFolderPath = 4096 - 256;

FileRecord MakeFileRecord(std::string name) {
  FileRecord record;
  const std::string base = PathRemoveExtension(name);
  if (base.size() < name.size())
    record.extension = name.substr(base.size() + 1);
  record.name = std::move(name);
  return record;
}

enum class Outcome { kListed, kCannotRead, kFromInside };

struct FolderJob {
  Outcome outcome = Outcome::kFromInside;
  FolderRecord record;
  TreeItem node = kNullItem;  // where the folder is read from
};

// Searches the folder and reads its files by its path, entering nothing,
// so that several folders are read at once.
Outcome ReadByPath(FileSystem& fs, AudioTagReader* audio,
                   const ListingOptions& options, FolderRecord& folder) {
  const std::string& path = folder.path;
  if (path.size() >= kLongFolderPath) return Outcome::kFromInside;
  std::unique_ptr<FolderHandle> open = fs.OpenFolder(path);
  if (!open) return Outcome::kCannotRead;
  ForEachListedFileBy(
      [&](const std::string& wildcard) { return open->FindFirst(wildcard); },
      options, [] {},
      [&](const FindEntry& entry) {
        folder.files.push_back(MakeFileRecord(entry.name));
        return true;
      });
  std::string file_path = path;
  for (FileRecord& file : folder.files) {
    file_path.resize(path.size());
    file_path += file.name;
    file.details =
        ReadFileDetails(*open, audio, file.name, file_path, kEveryDetail);
  }
  return Outcome::kListed;
}

// Reads every job's folder by its full path on a few threads at once, the
// calling one of them; each job is a place of its own, so the order stays.
void ReadAllByPath(const ListedFilesContext& ctx,
                   std::vector<FolderJob>& jobs) {
  OnThreads(jobs.size(), ExportThreads(), [&](std::size_t i) {
    jobs[i].outcome =
        ReadByPath(ctx.fs, ctx.audio_tags, ctx.options, jobs[i].record);
  });
}

// Whether folders may be searched and read by several threads at once.
bool ConcurrentFolders(const ListedFilesContext& ctx) {
  return ctx.fs.ConcurrentFolders() && ctx.fs.ConcurrentFileStatus() &&
         (ctx.audio_tags == nullptr || ctx.audio_tags->ConcurrentReads()) &&
         ExportThreads() > 1;
}

// In the listing's order.
void SortFiles(FileSort sort, FolderRecord& folder) {
  if (sort.ByName()) return;
  std::vector<std::string> names;
  std::vector<FileDetails> details;
  for (const FileRecord& file : folder.files) {
    names.push_back(file.name);
    details.push_back(file.details);
  }
  std::vector<FileRecord> sorted;
  sorted.reserve(folder.files.size());
  for (std::size_t i : SortedOrder(names, details, sort)) {
    sorted.push_back(std::move(folder.files[i]));
  }
  folder.files = std::move(sorted);
}

}  // namespace

std::vector<FolderRecord> CollectListedFiles(const ListedFilesContext& ctx) {
  std::vector<FolderJob> jobs;
  ForEachListedFolder(ctx, [&](TreeItem node) {
    jobs.emplace_back();
    jobs.back().record.path = FolderPathOf(ctx, node);
    jobs.back().node = node;
  });
  if (jobs.size() > 1 && ConcurrentFolders(ctx)) ReadAllByPath(ctx, jobs);
  // The rest from inside each folder, one after the other, the details
  // read by the reader meanwhile where threads may.
  DetailsReader reader(ctx.fs, ctx.audio_tags, kEveryDetail);
  std::vector<std::string> names;
  for (FolderJob& job : jobs) {
    if (job.outcome != Outcome::kFromInside) continue;
    FolderRecord& folder = job.record;
    SelectSourceOf(ctx, job.node);
    if (!ctx.fs.SetCurrentDirectory(folder.path)) {
      job.outcome = Outcome::kCannotRead;
      continue;
    }
    names.clear();
    ForEachListedFile(
        ctx.fs, ctx.options, [] {},
        [&](const FindEntry& entry) {
          names.push_back(entry.name);
          return true;
        });
    reader.Submit(folder.path, names);
    folder.files.reserve(names.size());
    for (std::string& name : names) {
      folder.files.push_back(MakeFileRecord(std::move(name)));
    }
  }
  std::vector<FileDetails> details = reader.TakeSubmitted();
  std::size_t at = 0;
  std::vector<FolderRecord> folders;
  folders.reserve(jobs.size());
  for (FolderJob& job : jobs) {
    if (job.outcome == Outcome::kCannotRead) {
      job.record.files.clear();
      SelectSourceOf(ctx, job.node);
      job.record.error = ctx.fs.KnownUnreadableReason(job.record.path)
                             .value_or(UnopenedReason(
                                 job.record.path, ReasonLanguage::kEnglish));
    }
    if (job.outcome == Outcome::kFromInside) {
      for (FileRecord& file : job.record.files) {
        file.details = std::move(details[at++]);
      }
    }
    SortFiles(ctx.sort, job.record);
    folders.push_back(std::move(job.record));
  }
  // Entering the listed folders moved the folder the node commands work
  // in; a save leaves it at the FolderPath.
  const std::string& folder_path = ctx.tree_state.FolderPath;
  SelectSourceOf(ctx, ctx.tree_state.CurrentNode);
  if (!folder_path.empty()) ctx.fs.SetCurrentDirectory(folder_path);
  return folders;
}

std::vector<std::string> ListedDrives(const TreeContext& ctx) {
  std::vector<std::string> drives;
  for (const TreeItem root :
       {ctx.tree_state.RootNode, ctx.tree_state.CatalogsNode}) {
    if (root == kNullItem) continue;
    ForEachListedNode(ctx.tree, root, [&](TreeItem node) {
      // The drive is the node's ancestor just below the top node; a
      // catalog's is the one its scan was listed under.
      TreeItem drive = node;
      for (TreeItem up = drive; up != kNullItem && up != root;
           up = ctx.tree.GetNextItem(up, Relation::kParent)) {
        drive = up;
      }
      std::string path = root == ctx.tree_state.CatalogsNode && ctx.sources
                             ? ctx.sources->Drive(drive)
                             : FolderPathOf(ctx, drive);
      if (std::find(drives.begin(), drives.end(), path) == drives.end()) {
        drives.push_back(std::move(path));
      }
    });
  }
  return drives;
}

}  // namespace tabulon
