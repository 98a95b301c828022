#include "platform/posix/posix_file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <utility>

#include "platform/native_file_system.h"
#include "platform/posix/atomic_file.h"
#include "platform/posix/mount_table.h"
#include "platform/posix/wildcard.h"
#include "text/letter_case.h"

namespace tabulon {
namespace {

bool IsDirectory(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string WithOneSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  if (path.empty() || path.back() != '/') path += '/';
  return path;
}

class PosixSearch : public DirectorySearch {
 public:
  PosixSearch(DIR* dir, std::string_view pattern)
      : dir_(dir), pattern_(pattern) {}
  ~PosixSearch() override { closedir(dir_); }
  PosixSearch(const PosixSearch&) = delete;
  PosixSearch& operator=(const PosixSearch&) = delete;

  const FindEntry& Entry() const override { return entry_; }

  bool Next() override {
    while (dirent* found = readdir(dir_)) {
      if (!pattern_.Matches(found->d_name)) continue;
      entry_.name = found->d_name;
      entry_.is_directory = IsDirectoryEntry(*found);
      return true;
    }
    return false;
  }

 private:
  // Links count by what they point to, so a link to a folder is a folder.
  bool IsDirectoryEntry(const dirent& found) const {
    if (found.d_type == DT_DIR) return true;
    if (found.d_type != DT_UNKNOWN && found.d_type != DT_LNK) return false;
    struct stat info;
    return fstatat(dirfd(dir_), found.d_name, &info, 0) == 0 &&
           S_ISDIR(info.st_mode);
  }

  DIR* dir_;
  WildcardPattern pattern_;
  FindEntry entry_;
};

}  // namespace

PosixFileSystem::PosixFileSystem(std::string mountinfo_path,
                                 std::string sysfs_root)
    : mountinfo_path_(std::move(mountinfo_path)),
      sysfs_root_(std::move(sysfs_root)) {}

std::vector<PosixFileSystem::Drive> PosixFileSystem::ReadDrives() const {
  std::string text;
  if (!ReadWholeFile(mountinfo_path_, text)) return {};
  // Keyed by the drive text; a later mount on the same point hides the
  // earlier one, so its type is the one that counts.
  std::map<std::string, std::uint32_t> types;
  for (const MountEntry& entry : ParseMountInfo(text)) {
    if (entry.mount_point.empty() || entry.mount_point.front() != '/') {
      continue;
    }
    types[WithOneSlash(entry.mount_point)] = ClassifyMount(entry, sysfs_root_);
  }
  std::vector<Drive> drives;
  for (auto& [root, type] : types) {
    // A network mount point is taken as it is: asking a server that is
    // gone would hang the program.
    if (type == DRIVE_REMOTE || IsDirectory(root)) {
      drives.push_back({root, type});
    }
  }
  std::sort(drives.begin(), drives.end(), [](const Drive& a, const Drive& b) {
    return PathLess(a.root, b.root);
  });
  return drives;
}

std::vector<std::string> PosixFileSystem::LogicalDriveStrings() const {
  listed_drives_ = ReadDrives();
  std::vector<std::string> roots;
  for (const Drive& drive : listed_drives_) roots.push_back(drive.root);
  return roots;
}

std::uint32_t PosixFileSystem::GetDriveType(const std::string& root) const {
  if (root.empty()) return DRIVE_NO_ROOT_DIR;
  std::string key = WithOneSlash(root);
  for (const Drive& drive : listed_drives_) {
    if (drive.root == key) return drive.type;
  }
  for (const Drive& drive : ReadDrives()) {
    if (drive.root == key) return drive.type;
  }
  return DRIVE_NO_ROOT_DIR;
}

bool PosixFileSystem::SetCurrentDirectory(const std::string& path) {
  // A name cannot hold a null byte; the call would see a shorter path.
  if (path.empty() || path.find('\0') != std::string::npos) return false;
  return chdir(path.c_str()) == 0;
}

std::unique_ptr<DirectorySearch> PosixFileSystem::FindFirst(
    std::string_view pattern) {
  DIR* dir = opendir(".");
  if (!dir) return nullptr;
  auto search = std::make_unique<PosixSearch>(dir, pattern);
  if (!search->Next()) return nullptr;
  return search;
}

std::optional<FileIdentity> PosixFileSystem::Identify(
    const std::string& path) const {
  struct stat info;
  if (path.find('\0') != std::string::npos || stat(path.c_str(), &info) != 0) {
    return std::nullopt;
  }
  return FileIdentity{static_cast<std::uint64_t>(info.st_dev),
                      static_cast<std::uint64_t>(info.st_ino)};
}

std::unique_ptr<OutputFile> PosixFileSystem::CreateOutputFile(
    const std::string& path, std::string& error) {
  return AtomicFile::Create(path, error);
}

std::string PosixFileSystem::ToUpper(std::string_view text) const {
  return UpperText(text);
}

std::string PosixFileSystem::ToLower(std::string_view text) const {
  return LowerText(text);
}

std::unique_ptr<FileSystem> MakeNativeFileSystem() {
  return std::make_unique<PosixFileSystem>();
}

}  // namespace tabulon
