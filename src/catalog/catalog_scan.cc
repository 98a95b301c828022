#include "catalog/catalog_scan.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "details/file_details.h"
#include "text/messages.h"
#include "tree/folder_tree.h"
#include "tree/open_folders.h"

namespace tabulon {
namespace {

struct IdentityHash {
  std::size_t operator()(const FileIdentity& id) const {
    return std::hash<std::uint64_t>()(id.inode * 0x9E3779B97F4A7C15ULL ^
                                      id.device);
  }
};

DetailsWanted WantedFor(CatalogDetails details) {
  DetailsWanted wanted;
  wanted.status = true;
  wanted.audio = details != CatalogDetails::kStatus;
  wanted.timing = details == CatalogDetails::kTiming;
  return wanted;
}

void TakeDetails(CatalogFile& file, FileDetails details) {
  if (details.size_bytes && details.modified) {
    file.size = *details.size_bytes;
    file.modified_ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                           details.modified->time_since_epoch())
                           .count();
  }
  file.audio = std::move(details.audio);
}

// Reads the entries of the current directory, the folder `folder` at
// `full_path`: the names of its files into it, their details submitted to
// the reader, the folders a walk would go into into `subfolders`.
void ReadFolder(FileSystem& fs, DetailsReader& reader, ScannedFolder& folder,
                std::vector<std::string>& subfolders, Progress& progress,
                const std::string& full_path) {
  // As the tree reads a folder, so one it cannot read is one here too.
  std::unique_ptr<DirectorySearch> search = fs.FindFirst("*.*");
  if (!search) {
    progress.CannotRead(full_path);
    folder.state = FolderState::kNotSearched;
    folder.reason = UnopenedReason(full_path, ReasonLanguage::kEnglish);
    return;
  }
  std::vector<std::string> names;
  do {
    const FindEntry& entry = search->Entry();
    if (!entry.is_directory) {
      names.push_back(entry.name);
    } else if (entry.name != "." && entry.name != "..") {
      // Hidden folders too: a listing that shows them finds them here, one
      // that does not passes them by as on the disc.
      subfolders.push_back(entry.name);
    }
  } while (search->Next());
  search.reset();
  // Read on a few threads meanwhile: a stat for every file is most of a
  // scan's time.
  reader.Submit(full_path, names);
  folder.files.resize(names.size());
  for (std::size_t i = 0; i < names.size(); ++i) {
    folder.files[i].name = std::move(names[i]);
  }
}

bool ByName(const CatalogFile& a, const CatalogFile& b) {
  return a.name < b.name;
}

// The catalog `name` as `session` sees it, each folder's files in name
// order.
StoredCatalog ReadStored(CatalogSession& session, const std::string& name) {
  StoredCatalog stored;
  stored.version = session.Version();
  stored.info = session.Find(name);
  if (!stored.info) return stored;
  std::unordered_map<std::int64_t, std::size_t> at;
  for (CatalogFolderRow& row : session.Folders(stored.info->id)) {
    at.emplace(row.id, stored.folders.size());
    stored.folders.push_back({std::move(row), {}});
  }
  session.EachFile(
      stored.info->id, [&](std::int64_t folder, CatalogFile&& file) {
        const auto found = at.find(folder);
        if (found != at.end()) {
          stored.folders[found->second].files.push_back(std::move(file));
        }
      });
  for (StoredCatalog::Folder& folder : stored.folders) {
    std::sort(folder.files.begin(), folder.files.end(), ByName);
  }
  return stored;
}

void WriteFolder(CatalogSession& session, std::int64_t catalog,
                 const ScannedFolder& folder) {
  const std::int64_t id = session.AddFolder(
      catalog, {0, folder.path, folder.state, folder.alias, folder.reason});
  if (!folder.files.empty()) session.AddFiles(id, folder.files);
}

}  // namespace

void FindDrive(const FileSystem& fs, const std::string& path,
               std::string& drive, std::uint32_t& type) {
  drive.clear();
  for (const std::string& root : fs.LogicalDriveStrings()) {
    const std::uint32_t root_type = fs.GetDriveType(root);
    if (IsShownDrive(root_type) && root.size() > drive.size() &&
        path.starts_with(root)) {
      drive = root;
      type = root_type;
    }
  }
  if (!drive.empty()) return;
  const std::size_t first = path.find(fs.Separator());
  drive = path.substr(0, first == std::string::npos ? path.size() : first + 1);
  type = fs.GetDriveType(drive);
}

std::optional<Scan> ScanFolders(FileSystem& fs, AudioTagReader* audio,
                                const std::string& root, CatalogDetails details,
                                Progress& progress) {
  ProgressScope scope(progress, Progress::Work::kWalk);
  const char separator = fs.Separator();
  Scan scan;
  scan.root =
      root.empty() || root.back() != separator ? root + separator : root;
  FindDrive(fs, scan.root, scan.drive, scan.drive_type);
  DetailsReader reader(fs, audio, WantedFor(details));
  // As the walk of the tree: the folders above count as entered, and a
  // folder reached again by another path is passed by. Each entered one
  // keeps its path, so that one reached again names it: a walk that leaves
  // out the first way there goes in by the second.
  std::unordered_map<FileIdentity, std::optional<std::string>, IdentityHash>
      entered;
  for (const FileIdentity& up : fs.IdentifyAlong(scan.root)) {
    entered.emplace(up, std::nullopt);
  }
  if (std::optional<FileIdentity> self = fs.Identify(scan.root)) {
    entered[*self] = std::string();
  }
  // Relative paths still to read, the next on top.
  std::vector<std::string> pending{""};
  std::vector<std::string> subfolders;
  bool top = true;
  while (!pending.empty()) {
    ScannedFolder folder;
    folder.path = std::move(pending.back());
    pending.pop_back();
    const std::string full_path = scan.root + folder.path;
    if (!progress.Step(full_path)) return std::nullopt;
    if (!fs.SetCurrentDirectory(full_path)) {
      progress.CannotRead(full_path);
      folder.state = FolderState::kNotEntered;
      folder.reason = UnopenedReason(full_path, ReasonLanguage::kEnglish);
      scan.folders.push_back(std::move(folder));
      top = false;
      continue;
    }
    if (!top) {
      const std::optional<FileIdentity> self = fs.IdentifyCurrent(full_path);
      if (self && fs.IsPseudoFileSystem(*self)) {
        folder.state = FolderState::kPassedBy;
        scan.folders.push_back(std::move(folder));
        continue;
      }
      if (self) {
        const auto [seen, added] = entered.emplace(*self, folder.path);
        if (!added) {
          folder.state = FolderState::kPassedBy;
          folder.alias = seen->second;
          scan.folders.push_back(std::move(folder));
          continue;
        }
      }
    }
    top = false;
    subfolders.clear();
    ReadFolder(fs, reader, folder, subfolders, progress, full_path);
    // Backwards onto the stack, so they are read in their order.
    for (auto it = subfolders.rbegin(); it != subfolders.rend(); ++it) {
      pending.push_back(folder.path + *it + separator);
    }
    scan.folders.push_back(std::move(folder));
  }
  // In the order submitted: folder by folder, file by file.
  auto folder = scan.folders.begin();
  std::size_t at = 0;
  reader.TakeSubmitted([&](FileDetails&& details) {
    while (at == folder->files.size()) {
      ++folder;
      at = 0;
    }
    TakeDetails(folder->files[at++], std::move(details));
  });
  return scan;
}

std::int64_t WriteNewCatalog(CatalogStore& store, CatalogInfo info,
                             const Scan& scan) {
  std::unique_ptr<CatalogSession> session =
      store.Begin(CatalogStore::Access::kWrite);
  if (session->Find(info.name)) {
    throw CatalogError(
        Fill(Tr("there is a catalog named '%s' already"), {info.name}));
  }
  info.root = scan.root;
  info.drive = scan.drive;
  info.drive_type = scan.drive_type;
  const std::int64_t id = session->AddCatalog(info);
  for (const ScannedFolder& folder : scan.folders) {
    WriteFolder(*session, id, folder);
  }
  session->Commit();
  return id;
}

StoredCatalog ReadStoredCatalog(CatalogStore& store, const std::string& name) {
  std::unique_ptr<CatalogSession> session =
      store.Begin(CatalogStore::Access::kRead);
  return ReadStored(*session, name);
}

UpdateCounts WriteUpdatedCatalog(CatalogStore& store, const CatalogInfo& info,
                                 const Scan& scan,
                                 const StoredCatalog* read_before) {
  std::unique_ptr<CatalogSession> session =
      store.Begin(CatalogStore::Access::kWrite);
  std::optional<StoredCatalog> read_now;
  if (!read_before || read_before->version != session->Version()) {
    read_now = ReadStored(*session, info.name);
    read_before = &*read_now;
  }
  const std::optional<CatalogInfo>& old = read_before->info;
  if (!old) {
    throw CatalogError(Fill(Tr("there is no catalog named '%s'"), {info.name}));
  }
  std::unordered_map<std::string_view, const StoredCatalog::Folder*> rows;
  rows.reserve(read_before->folders.size());
  for (const StoredCatalog::Folder& folder : read_before->folders) {
    rows.emplace(folder.row.path, &folder);
  }
  UpdateCounts counts;
  std::vector<const CatalogFile*> scanned;
  for (const ScannedFolder& folder : scan.folders) {
    auto found = rows.find(folder.path);
    if (found == rows.end()) {
      WriteFolder(*session, old->id, folder);
      ++counts.rewritten;
      continue;
    }
    const CatalogFolderRow& row = found->second->row;
    const std::vector<CatalogFile>& kept = found->second->files;
    rows.erase(found);
    scanned.clear();
    for (const CatalogFile& file : folder.files) scanned.push_back(&file);
    std::sort(scanned.begin(), scanned.end(),
              [](const CatalogFile* a, const CatalogFile* b) {
                return ByName(*a, *b);
              });
    const bool same_files = std::equal(
        kept.begin(), kept.end(), scanned.begin(), scanned.end(),
        [](const CatalogFile& a, const CatalogFile* b) { return a == *b; });
    const bool same_row = row.state == folder.state &&
                          row.alias == folder.alias &&
                          row.reason == folder.reason;
    if (same_row && same_files) {
      ++counts.kept;
      continue;
    }
    if (!same_row) {
      session->SetFolder(
          {row.id, row.path, folder.state, folder.alias, folder.reason});
    }
    session->RemoveFiles(row.id);
    if (!scanned.empty()) {
      std::vector<CatalogFile> files;
      files.reserve(scanned.size());
      for (const CatalogFile* file : scanned) files.push_back(*file);
      session->AddFiles(row.id, files);
    }
    ++counts.rewritten;
  }
  for (const auto& [path, folder] : rows) {
    session->RemoveFolder(folder->row.id);
    ++counts.rewritten;
  }
  CatalogInfo updated = info;
  updated.id = old->id;
  updated.root = scan.root;
  updated.drive = scan.drive;
  updated.drive_type = scan.drive_type;
  updated.pattern = old->pattern;
  session->UpdateCatalog(updated);
  // The catalog is the scan now, so its counts are those of the scan.
  updated.folders = updated.files = updated.bytes = 0;
  for (const ScannedFolder& folder : scan.folders) {
    if (folder.state != FolderState::kPassedBy) ++updated.folders;
    updated.files += static_cast<std::int64_t>(folder.files.size());
    for (const CatalogFile& file : folder.files) {
      if (file.size) updated.bytes += static_cast<std::int64_t>(*file.size);
    }
  }
  session->SetCounts(updated);
  session->Commit();
  return counts;
}

}  // namespace tabulon
