#include "catalog/catalog_file_system.h"

#include <chrono>
#include <utility>

#include "platform/posix/wildcard.h"
#include "platform/sorted_search.h"
#include "text/messages.h"

namespace tabulon {
namespace {

// Identities of the folders of a catalog, and of those above its root.
constexpr std::uint64_t kRecordedDevice = 1;
constexpr std::uint64_t kAboveDevice = 2;

// The files of this many folders are kept read at once.
constexpr std::size_t kCachedFolders = 64;

class CatalogAudio : public AudioTagReader {
 public:
  explicit CatalogAudio(const CatalogFileSystem& fs) : fs_(fs) {}
  std::optional<AudioInfo> Read(const std::string& path, bool timing) override {
    const CatalogFile* file = fs_.FileOf(path);
    if (file == nullptr || !file->audio) return std::nullopt;
    AudioInfo audio = *file->audio;
    if (!timing) {
      audio.duration_seconds.reset();
      audio.bitrate_kbps.reset();
    }
    return audio;
  }

 private:
  const CatalogFileSystem& fs_;
};

class CatalogFolder : public FolderHandle {
 public:
  CatalogFolder(const CatalogFileSystem& fs, CatalogFileSystem::Place place)
      : fs_(fs), place_(place) {}
  std::unique_ptr<DirectorySearch> FindFirst(
      std::string_view pattern) override {
    return fs_.Search(place_, pattern);
  }
  std::optional<FileStatus> GetFileStatus(
      const std::string& name) const override {
    const CatalogFile* file = fs_.FileAt(place_, name);
    if (file == nullptr || !file->size) return std::nullopt;
    FileStatus status;
    status.size = *file->size;
    status.modified = std::chrono::system_clock::time_point(
        std::chrono::duration_cast<std::chrono::system_clock::duration>(
            std::chrono::nanoseconds(file->modified_ns)));
    // What was not a plain file was never read for audio.
    status.regular_file = true;
    return status;
  }

 private:
  const CatalogFileSystem& fs_;
  CatalogFileSystem::Place place_;
};

std::string WithSlash(std::string_view path, char separator) {
  std::string with(path);
  if (with.empty() || with.back() != separator) with += separator;
  return with;
}

}  // namespace

CatalogFileSystem::CatalogFileSystem(CatalogStore& store,
                                     const std::string& name,
                                     FileSystem& native)
    : native_(native),
      session_(store.Begin(CatalogStore::Access::kRead)),
      audio_(std::make_unique<CatalogAudio>(*this)) {
  std::optional<CatalogInfo> info = session_->Find(name);
  if (!info) {
    throw CatalogError(Fill(Tr("there is no catalog named '%s'"), {name}));
  }
  info_ = std::move(*info);
  // The system it was scanned on: its root ends in that one's separator.
  if (!info_.root.empty() && info_.root.back() == '\\') separator_ = '\\';
  for (const CatalogFolderRow& row : session_->Folders(info_.id)) {
    Folder& folder = folders_[row.path];
    folder.path = row.path;
    folder.id = row.id;
    folder.state = row.state;
    folder.alias = row.alias;
    folder.reason = row.reason;
    by_id_[row.id] = &folder;
  }
  // Each folder's subfolders from the paths below it.
  for (const auto& [path, folder] : folders_) {
    if (path.empty()) continue;
    const std::size_t end = path.size() - 1;
    const std::size_t slash = path.rfind(separator_, end - 1);
    const std::string parent =
        slash == std::string::npos ? "" : path.substr(0, slash + 1);
    const std::size_t begin = slash == std::string::npos ? 0 : slash + 1;
    auto found = folders_.find(parent);
    if (found != folders_.end()) {
      found->second.children.push_back(path.substr(begin, end - begin));
    }
  }
}

CatalogFileSystem::~CatalogFileSystem() = default;

std::vector<std::string> CatalogFileSystem::LogicalDriveStrings() const {
  return {info_.drive};
}

std::uint32_t CatalogFileSystem::GetDriveType(const std::string& root) const {
  return WithSlash(root, separator_) == info_.drive ? info_.drive_type
                                                    : DRIVE_NO_ROOT_DIR;
}

const CatalogFileSystem::Folder* CatalogFileSystem::Lookup(
    std::string relative) const {
  // A folder reached again through a link is the one it names, and so is
  // every path through it; a link to a link is followed a few times only.
  for (int links = 0; links < 40; ++links) {
    auto found = folders_.find(relative);
    if (found != folders_.end()) {
      if (!found->second.alias) return &found->second;
      relative = *found->second.alias;
      continue;
    }
    bool followed = false;
    for (std::size_t end = relative.find(separator_); end != std::string::npos;
         end = relative.find(separator_, end + 1)) {
      auto part = folders_.find(relative.substr(0, end + 1));
      if (part == folders_.end()) return nullptr;
      if (part->second.alias) {
        relative = *part->second.alias + relative.substr(end + 1);
        followed = true;
        break;
      }
    }
    if (!followed) return nullptr;
  }
  return nullptr;
}

CatalogFileSystem::Place CatalogFileSystem::Resolve(
    std::string_view path) const {
  Place place;
  if (path.empty() || path.find('\0') != std::string_view::npos) return place;
  // Full: from the top ("/", "\\\\server") or from a drive ("C:\\").
  const bool full = path.front() == separator_ ||
                    (separator_ == '\\' && path.size() >= 2 && path[1] == ':');
  if (!full) {
    // Relative: below the current directory, as the system would take it.
    if (!current_.found || current_.folder == nullptr) return place;
    return Resolve(info_.root +
                   static_cast<const Folder*>(current_.folder)->path +
                   std::string(path));
  }
  const std::string with = WithSlash(path, separator_);
  if (with.starts_with(info_.root)) {
    place.folder = Lookup(with.substr(info_.root.size()));
    place.found = place.folder != nullptr;
  } else if (info_.root.starts_with(with)) {
    place.above = with.size();
    place.found = true;
  }
  return place;
}

bool CatalogFileSystem::SetCurrentDirectory(const std::string& path) {
  const Place place = Resolve(path);
  if (!place.found) return false;
  if (place.folder != nullptr &&
      static_cast<const Folder*>(place.folder)->state ==
          FolderState::kNotEntered) {
    return false;
  }
  current_ = place;
  return true;
}

std::unique_ptr<DirectorySearch> CatalogFileSystem::Search(
    const Place& place, std::string_view pattern) const {
  if (!place.found) return nullptr;
  const WildcardPattern wanted(pattern);
  SortedSearch::Entries entries;
  const auto add = [&](std::string_view name, bool is_directory) {
    if (wanted.Matches(name)) entries.Add(name, is_directory);
  };
  if (place.folder == nullptr) {
    // Above the root: the way down, and nothing else.
    add(".", true);
    add("..", true);
    const std::size_t end = info_.root.find(separator_, place.above);
    add(std::string_view(info_.root).substr(place.above, end - place.above),
        true);
    return SortedSearch::Of(std::move(entries));
  }
  const Folder& folder = *static_cast<const Folder*>(place.folder);
  if (folder.state != FolderState::kRead) return nullptr;
  add(".", true);
  add("..", true);
  for (const std::string& child : folder.children) add(child, true);
  for (const CatalogFile& file : FilesOf(folder).files) add(file.name, false);
  return SortedSearch::Of(std::move(entries));
}

std::unique_ptr<DirectorySearch> CatalogFileSystem::FindFirst(
    std::string_view pattern) {
  return Search(current_, pattern);
}

std::unique_ptr<FolderHandle> CatalogFileSystem::OpenFolder(
    const std::string& path) {
  const Place place = Resolve(path);
  if (!place.found) return nullptr;
  if (place.folder != nullptr &&
      static_cast<const Folder*>(place.folder)->state ==
          FolderState::kNotEntered) {
    return nullptr;
  }
  return std::make_unique<CatalogFolder>(*this, place);
}

std::optional<FileIdentity> CatalogFileSystem::Identify(
    const std::string& path) const {
  const Place place = Resolve(path);
  if (!place.found) return std::nullopt;
  if (place.folder == nullptr) return FileIdentity{kAboveDevice, place.above};
  const Folder& folder = *static_cast<const Folder*>(place.folder);
  if (folder.state == FolderState::kNotEntered) return std::nullopt;
  return FileIdentity{kRecordedDevice, static_cast<std::uint64_t>(folder.id)};
}

std::optional<std::string> CatalogFileSystem::KnownUnreadableReason(
    const std::string& path) const {
  const Place place = Resolve(path);
  if (place.folder == nullptr) return std::nullopt;
  const Folder& folder = *static_cast<const Folder*>(place.folder);
  if (folder.reason.empty()) return std::nullopt;
  return folder.reason;
}

bool CatalogFileSystem::IsPseudoFileSystem(const FileIdentity& folder) const {
  if (folder.device != kRecordedDevice) return false;
  auto found = by_id_.find(static_cast<std::int64_t>(folder.inode));
  return found != by_id_.end() &&
         found->second->state == FolderState::kPassedBy &&
         !found->second->alias;
}

const CatalogFileSystem::FolderFiles& CatalogFileSystem::FilesOf(
    const Folder& folder) const {
  auto found = files_.find(folder.id);
  if (found != files_.end()) return found->second;
  if (files_.size() >= kCachedFolders) files_.clear();
  FolderFiles& read = files_[folder.id];
  read.files = session_->Files(folder.id);
  for (std::size_t i = 0; i < read.files.size(); ++i) {
    read.by_name.emplace(read.files[i].name, i);
  }
  return read;
}

const CatalogFile* CatalogFileSystem::FileAt(const Place& place,
                                             std::string_view name) const {
  if (!place.found || place.folder == nullptr) return nullptr;
  const Folder& folder = *static_cast<const Folder*>(place.folder);
  if (folder.state != FolderState::kRead) return nullptr;
  const FolderFiles& files = FilesOf(folder);
  auto found = files.by_name.find(name);
  return found == files.by_name.end() ? nullptr : &files.files[found->second];
}

const CatalogFile* CatalogFileSystem::FileOf(std::string_view path) const {
  const std::size_t slash = path.rfind(separator_);
  if (slash == std::string_view::npos) return FileAt(current_, path);
  return FileAt(Resolve(path.substr(0, slash + 1)), path.substr(slash + 1));
}

std::optional<FileStatus> CatalogFileSystem::GetFileStatus(
    const std::string& path) const {
  const std::size_t slash = path.rfind(separator_);
  CatalogFolder folder(*this, slash == std::string::npos
                                  ? current_
                                  : Resolve(path.substr(0, slash + 1)));
  return folder.GetFileStatus(
      slash == std::string::npos ? path : path.substr(slash + 1));
}

std::unique_ptr<OutputFile> CatalogFileSystem::CreateOutputFile(
    const std::string& path, std::string& error) {
  return native_.CreateOutputFile(path, error);
}

std::string CatalogFileSystem::ToUpper(std::string_view text) const {
  return native_.ToUpper(text);
}

std::string CatalogFileSystem::ToLower(std::string_view text) const {
  return native_.ToLower(text);
}

}  // namespace tabulon
