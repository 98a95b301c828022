#include "formats/listed_files.h"

#include <memory>
#include <utility>
#include <vector>

#include "formats/on_threads.h"
#include "listing/listed_file_search.h"
#include "listing/listing_generator.h"
#include "platform/file_system.h"
#include "state/app.h"
#include "tree/folder_tree.h"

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

enum class Outcome { kListed, kLeftOut, kFromInside };

struct FolderJob {
  Outcome outcome = Outcome::kFromInside;
  FolderRecord record;
};

// Searches the folder and reads its files by its path, entering nothing,
// so that several folders are read at once.
Outcome ReadByPath(FileSystem& fs, AudioTagReader* audio,
                   const ListingOptions& options, FolderRecord& folder) {
  const std::string& path = folder.path;
  if (path.size() >= kLongFolderPath) return Outcome::kFromInside;
  std::unique_ptr<FolderHandle> open = fs.OpenFolder(path);
  if (!open) return Outcome::kLeftOut;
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
void ReadAllByPath(App& app, std::vector<FolderJob>& jobs) {
  OnThreads(jobs.size(), ExportThreads(), [&](std::size_t i) {
    jobs[i].outcome =
        ReadByPath(app.fs, app.audio_tags, app.options, jobs[i].record);
  });
}

// Whether folders may be searched and read by several threads at once.
bool ConcurrentFolders(const App& app) {
  return app.fs.ConcurrentFolders() && app.fs.ConcurrentFileStatus() &&
         (app.audio_tags == nullptr || app.audio_tags->ConcurrentReads()) &&
         ExportThreads() > 1;
}

}  // namespace

std::vector<FolderRecord> CollectListedFiles(App& app) {
  std::vector<FolderJob> jobs;
  ForEachListedNode(app, [&](TreeItem node) {
    jobs.emplace_back();
    jobs.back().record.path = FolderPathOf(app, node);
  });
  if (jobs.size() > 1 && ConcurrentFolders(app)) ReadAllByPath(app, jobs);
  // The rest from inside each folder, one after the other, the details
  // read by the reader meanwhile where threads may.
  DetailsReader reader(app.fs, app.audio_tags, kEveryDetail);
  std::vector<std::string> names;
  for (FolderJob& job : jobs) {
    if (job.outcome != Outcome::kFromInside) continue;
    FolderRecord& folder = job.record;
    if (!app.fs.SetCurrentDirectory(folder.path)) {
      job.outcome = Outcome::kLeftOut;
      continue;
    }
    names.clear();
    ForEachListedFile(
        app.fs, app.options, [] {},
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
    if (job.outcome == Outcome::kLeftOut) continue;
    if (job.outcome == Outcome::kFromInside) {
      for (FileRecord& file : job.record.files) {
        file.details = std::move(details[at++]);
      }
    }
    folders.push_back(std::move(job.record));
  }
  // Entering the listed folders moved the folder the node commands work
  // in; a save leaves it at the FolderPath.
  const std::string& folder_path = app.tree_state.FolderPath;
  if (!folder_path.empty()) app.fs.SetCurrentDirectory(folder_path);
  return folders;
}

}  // namespace tabulon
