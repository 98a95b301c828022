#include "platform/posix/posix_file_system.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "platform/native_file_system.h"
#include "platform/posix/atomic_file.h"
#include "platform/posix/mount_table.h"
#include "platform/posix/mount_watch.h"
#include "platform/posix/wildcard.h"
#include "platform/sorted_search.h"
#include "platform/volume_facts.h"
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

// Opens a directory by a path too long for one system call, one folder at
// a time from the root. -1 with errno set when it cannot.
int OpenLongPath(const std::string& path) {
  int fd =
      open(path.front() == '/' ? "/" : ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  std::size_t start = 0;
  while (fd >= 0 && start < path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    if (end > start) {
      const std::string part = path.substr(start, end - start);
      int next = openat(fd, part.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      int saved = errno;
      close(fd);
      errno = saved;
      fd = next;
    }
    start = end + 1;
  }
  return fd;
}

bool StatFolder(const std::string& path, struct stat& info) {
  if (stat(path.c_str(), &info) == 0) return true;
  if (errno != ENAMETOOLONG) return false;
  int fd = OpenLongPath(path);
  if (fd < 0) return false;
  bool done = fstat(fd, &info) == 0;
  close(fd);
  return done;
}

// Links count by what they point to, so a link to a folder is a folder.
bool IsDirectoryEntry(int dir, const dirent64& found) {
  if (found.d_type == DT_DIR) return true;
  if (found.d_type != DT_UNKNOWN && found.d_type != DT_LNK) return false;
  struct stat info;
  return fstatat(dir, found.d_name, &info, 0) == 0 && S_ISDIR(info.st_mode);
}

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
  struct Seen {
    std::uint32_t type;
    bool served;  // by a server that may never answer
  };
  std::map<std::string, Seen> types;
  for (const MountEntry& entry : ParseMountInfo(text)) {
    if (entry.mount_point.empty() || entry.mount_point.front() != '/') {
      continue;
    }
    const std::uint32_t type = ClassifyMount(entry, sysfs_root_);
    types[WithOneSlash(entry.mount_point)] = {
        type, type == DRIVE_REMOTE || entry.fs_type.starts_with("fuse.")};
  }
  std::vector<Drive> drives;
  for (auto& [root, seen] : types) {
    // A network or FUSE mount point is taken as it is: asking a server that
    // is gone would hang the program.
    if (seen.served || IsDirectory(root)) drives.push_back({root, seen.type});
  }
  std::sort(drives.begin(), drives.end(), [](const Drive& a, const Drive& b) {
    return PathLess(a.root, b.root);
  });
  return drives;
}

std::vector<std::string> PosixFileSystem::LogicalDriveStrings() const {
  listed_drives_ = ReadDrives();
  // A device number freed by an unmount may come back for another kind of
  // file system.
  pseudo_devices_.clear();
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

VolumeFacts PosixFileSystem::ReadVolume(const std::string& root) const {
  std::string text;
  if (root.empty() || !ReadWholeFile(mountinfo_path_, text)) return {};
  const std::string key = WithOneSlash(root);
  // A network or FUSE drive is asked too: the window reads the facts on a
  // thread of their own and waits only a while.
  for (const MountEntry& entry : ParseMountInfo(text)) {
    if (WithOneSlash(entry.mount_point) == key) return ReadVolumeFacts(key);
  }
  return {};
}

std::unique_ptr<DriveWatch> PosixFileSystem::WatchDrives(
    std::function<void()> changed) const {
  return WatchMountTable(mountinfo_path_, std::move(changed));
}

bool PosixFileSystem::SetCurrentDirectory(const std::string& path) {
  // A name cannot hold a null byte; the call would see a shorter path.
  if (path.empty() || path.find('\0') != std::string::npos) return false;
  if (chdir(path.c_str()) == 0) return true;
  // Deeper than the system's path limit: entered folder by folder.
  if (errno != ENAMETOOLONG) return false;
  int fd = OpenLongPath(path);
  if (fd < 0) return false;
  bool entered = fchdir(fd) == 0;
  close(fd);
  return entered;
}

namespace {

// Reads and closes `dir`, straight into a buffer kept from folder to
// folder: a DIR stream asks the folder's status and allocates its buffer
// each time, for every folder a walk reads.
std::unique_ptr<DirectorySearch> Search(int dir, std::string_view pattern) {
  const WildcardPattern wanted(pattern);
  SortedSearch::Entries entries;
  thread_local std::vector<char> buffer(32768);
  for (;;) {
    const ssize_t got = getdents64(dir, buffer.data(), buffer.size());
    if (got <= 0) break;
    for (ssize_t at = 0; at < got;) {
      const auto* found = reinterpret_cast<const dirent64*>(buffer.data() + at);
      at += found->d_reclen;
      if (!wanted.Matches(found->d_name)) continue;
      entries.Add(found->d_name, IsDirectoryEntry(dir, *found));
    }
  }
  close(dir);
  // The disk's order is a hash's; users expect names in order.
  return SortedSearch::Of(std::move(entries));
}

}  // namespace

std::unique_ptr<DirectorySearch> PosixFileSystem::FindFirst(
    std::string_view pattern) {
  const int dir = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return nullptr;
  return Search(dir, pattern);
}

namespace {

FileStatus StatusOf(const struct stat& info) {
  FileStatus status;
  status.size = static_cast<std::uint64_t>(info.st_size);
  status.regular_file = S_ISREG(info.st_mode);
  status.modified = std::chrono::system_clock::time_point(
      std::chrono::duration_cast<std::chrono::system_clock::duration>(
          std::chrono::seconds(info.st_mtim.tv_sec) +
          std::chrono::nanoseconds(info.st_mtim.tv_nsec)));
  return status;
}

class PosixFolder : public FolderHandle {
 public:
  explicit PosixFolder(int fd) : fd_(fd) {}
  ~PosixFolder() override { close(fd_); }
  PosixFolder(const PosixFolder&) = delete;
  PosixFolder& operator=(const PosixFolder&) = delete;

  std::unique_ptr<DirectorySearch> FindFirst(
      std::string_view pattern) override {
    // A reading descriptor of its own each time: the one kept may not
    // read, and each search starts at the first entry.
    int fd = openat(fd_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    return Search(fd, pattern);
  }

  std::optional<FileStatus> GetFileStatus(
      const std::string& name) const override {
    struct stat info;
    if (name.find('\0') != std::string::npos ||
        fstatat(fd_, name.c_str(), &info, 0) != 0) {
      return std::nullopt;
    }
    return StatusOf(info);
  }

 private:
  int fd_;  // O_PATH: kept without the right to read
};

}  // namespace

std::unique_ptr<FolderHandle> PosixFileSystem::OpenFolder(
    const std::string& path) {
  if (path.empty() || path.find('\0') != std::string::npos) return nullptr;
  int fd = open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0 && errno == ENAMETOOLONG) fd = OpenLongPath(path);
  if (fd < 0) return nullptr;
  // Looking up "." in it asks what chdir asks: the right to search it.
  struct stat info;
  if (fstatat(fd, ".", &info, 0) != 0) {
    close(fd);
    return nullptr;
  }
  return std::make_unique<PosixFolder>(fd);
}

std::optional<FileIdentity> PosixFileSystem::Identify(
    const std::string& path) const {
  struct stat info;
  if (path.find('\0') != std::string::npos || !StatFolder(path, info)) {
    return std::nullopt;
  }
  return FileIdentity{static_cast<std::uint64_t>(info.st_dev),
                      static_cast<std::uint64_t>(info.st_ino)};
}

std::optional<FileIdentity> PosixFileSystem::IdentifyCurrent(
    const std::string&) const {
  struct stat info;
  // An empty path names the current directory itself: nothing to look up.
  if (fstatat(AT_FDCWD, "", &info, AT_EMPTY_PATH) != 0 &&
      stat(".", &info) != 0) {
    return std::nullopt;
  }
  return FileIdentity{static_cast<std::uint64_t>(info.st_dev),
                      static_cast<std::uint64_t>(info.st_ino)};
}

std::vector<FileIdentity> PosixFileSystem::IdentifyAlong(
    const std::string& path) const {
  std::vector<FileIdentity> along;
  if (path.empty() || path.front() != '/' ||
      path.find('\0') != std::string::npos) {
    return along;
  }
  if (path.size() < PATH_MAX) {
    // Short enough for the system to find each folder itself, one call each.
    struct stat info;
    for (std::size_t end = 0; end != std::string::npos;
         end = path.find('/', end + 1)) {
      if (stat(path.substr(0, end + 1).c_str(), &info) != 0) return along;
      along.push_back({static_cast<std::uint64_t>(info.st_dev),
                       static_cast<std::uint64_t>(info.st_ino)});
      if (end + 1 == path.size()) return along;
    }
    if (stat(path.c_str(), &info) == 0) {
      along.push_back({static_cast<std::uint64_t>(info.st_dev),
                       static_cast<std::uint64_t>(info.st_ino)});
    }
    return along;
  }
  int fd = open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  std::size_t start = 1;
  while (fd >= 0) {
    struct stat info;
    if (fstat(fd, &info) != 0) break;
    along.push_back({static_cast<std::uint64_t>(info.st_dev),
                     static_cast<std::uint64_t>(info.st_ino)});
    std::size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    while (end == start && start < path.size()) {
      end = path.find('/', ++start);
      if (end == std::string::npos) end = path.size();
    }
    if (start >= path.size()) break;
    const std::string part = path.substr(start, end - start);
    int next = openat(fd, part.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    close(fd);
    fd = next;
    start = end + 1;
  }
  if (fd >= 0) close(fd);
  return along;
}

bool PosixFileSystem::IsPseudoFileSystem(const FileIdentity& folder) const {
  auto known = pseudo_devices_.find(folder.device);
  if (known != pseudo_devices_.end()) return known->second;
  std::string text;
  bool pseudo = false;
  if (ReadWholeFile(mountinfo_path_, text)) {
    const auto dev = static_cast<dev_t>(folder.device);
    bool seen = false;
    bool all_unknown = true;
    // A device mounted in several places is pseudo only if every mount of
    // it is: a bind mount of a container's root is still its disk.
    for (const MountEntry& entry : ParseMountInfo(text)) {
      if (entry.major != major(dev) || entry.minor != minor(dev)) continue;
      seen = true;
      if (ClassifyMount(entry, sysfs_root_) != DRIVE_UNKNOWN) {
        all_unknown = false;
      }
    }
    pseudo = seen && all_unknown;
  }
  pseudo_devices_[folder.device] = pseudo;
  return pseudo;
}

std::optional<FileStatus> PosixFileSystem::GetFileStatus(
    const std::string& path) const {
  struct stat info;
  if (path.find('\0') != std::string::npos || stat(path.c_str(), &info) != 0) {
    return std::nullopt;
  }
  return StatusOf(info);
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
