// Drives, the current directory and directory search, as the logic needs
// them of the platform.
#ifndef TABULON_PLATFORM_FILE_SYSTEM_H_
#define TABULON_PLATFORM_FILE_SYSTEM_H_

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/catalog_store.h"
#include "platform/drive_watch.h"

namespace tabulon {

// GetDriveTypeA values.
enum DriveType : std::uint32_t {
  DRIVE_UNKNOWN = 0,
  DRIVE_NO_ROOT_DIR = 1,
  DRIVE_REMOVABLE = 2,
  DRIVE_FIXED = 3,
  DRIVE_REMOTE = 4,
  DRIVE_CDROM = 5,
  DRIVE_RAMDISK = 6,
};

struct FindEntry {
  std::string name;  // bytes as the directory holds them
  bool is_directory = false;
};

// One open directory search; closed when destroyed.
class DirectorySearch {
 public:
  virtual ~DirectorySearch() = default;
  // The current entry (valid after a successful FindFirst or Next, until
  // the next call of Next).
  virtual const FindEntry& Entry() const = 0;
  // Moves to the next entry; false when there is none.
  virtual bool Next() = 0;
};

// Identity of a directory on disk, to recognise a folder seen twice.
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// What the directory knows of a file, for the details beside its name.
struct FileStatus {
  std::uint64_t size = 0;  // bytes
  std::chrono::system_clock::time_point modified;
  // A plain file, not a folder, pipe or device: only such a file is opened
  // to read its content, since opening a pipe waits for a writer.
  bool regular_file = false;
};

// A file being written; it replaces its target only when committed, so a
// failed or abandoned write leaves what was there before.
class OutputFile {
 public:
  virtual ~OutputFile() = default;
  virtual bool Write(std::string_view data) = 0;
  // Makes the written content the target's. False on failure, with Error().
  virtual bool Commit() = 0;
  // Why the last operation failed, for the user.
  virtual std::string Error() const = 0;
};

// A folder held open by its path: searched, and its files' statuses read,
// as from inside it, while the current directory stays where it is.
class FolderHandle {
 public:
  virtual ~FolderHandle() = default;
  // As FileSystem::FindFirst with the folder as the current directory.
  virtual std::unique_ptr<DirectorySearch> FindFirst(
      std::string_view pattern) = 0;
  // As FileSystem::GetFileStatus of the folder's entry `name`.
  virtual std::optional<FileStatus> GetFileStatus(
      const std::string& name) const = 0;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // Root paths of the present drives in drive order; each ends in exactly
  // one separator.
  virtual std::vector<std::string> LogicalDriveStrings() const = 0;
  virtual std::uint32_t GetDriveType(const std::string& root) const = 0;
  // The label, file system and space of the drive at `root`; what is not
  // known stays empty. It may wait on a drive that does not answer.
  virtual VolumeFacts ReadVolume(const std::string& root) const {
    (void)root;
    return {};
  }
  // ReadVolume(root) to be called on another thread, while this one goes
  // on: which file system answers is chosen now.
  virtual std::function<VolumeFacts()> ReadVolumeLater(
      const std::string& root) const {
    return [this, root] { return ReadVolume(root); };
  }
  // Calls `changed`, from a thread of its own, whenever the drives may have
  // changed, until the watch is destroyed; null where they never change.
  virtual std::unique_ptr<DriveWatch> WatchDrives(
      std::function<void()> changed) const {
    (void)changed;
    return nullptr;
  }

  virtual bool SetCurrentDirectory(const std::string& path) = 0;

  // Opens a search of `pattern` in the current directory, positioned on its
  // first entry; null when the search finds nothing or fails.
  virtual std::unique_ptr<DirectorySearch> FindFirst(
      std::string_view pattern) = 0;

  // Opens the folder at `path` (a full path ending in a separator) where
  // SetCurrentDirectory(path) would enter it, without entering it; null
  // where it would not.
  virtual std::unique_ptr<FolderHandle> OpenFolder(const std::string& path) = 0;
  // Whether OpenFolder and GetFileStatus may be called from several threads
  // at once, and each open folder used by the thread that opened it, while
  // the owner calls nothing else: so that many folders are read at once.
  virtual bool ConcurrentFolders() const { return false; }

  // The identity of a directory, or nothing when it cannot be read.
  virtual std::optional<FileIdentity> Identify(
      const std::string& path) const = 0;

  // The identity of the current directory, just entered by
  // SetCurrentDirectory(path); nothing when it cannot be read.
  virtual std::optional<FileIdentity> IdentifyCurrent(
      const std::string& path) const {
    return Identify(path);
  }

  // The identities of the folders a path passes through, from the root of
  // the path to the folder itself; it ends at the first that cannot be
  // read. The same as asking for each, in one pass.
  virtual std::vector<FileIdentity> IdentifyAlong(
      const std::string& path) const {
    std::vector<FileIdentity> along;
    const char separator = Separator();
    for (std::size_t end = path.find(separator); end != std::string::npos;
         end = path.find(separator, end + 1)) {
      std::optional<FileIdentity> one = Identify(path.substr(0, end + 1));
      if (!one) return along;
      along.push_back(*one);
    }
    if (!path.empty() && path.back() != separator) {
      if (std::optional<FileIdentity> one = Identify(path))
        along.push_back(*one);
    }
    return along;
  }

  // Why the folder at `path` cannot be read, where this file system knows
  // it better than a look at the disk would (a record of a disc that is
  // not there); nothing else.
  virtual std::optional<std::string> KnownUnreadableReason(
      const std::string& path) const {
    (void)path;
    return std::nullopt;
  }

  // Whether a walk through every folder below should pass this folder by:
  // a pseudo file system (proc, sysfs, cgroup, ...), whose entries are not
  // the user's files and may never end.
  virtual bool IsPseudoFileSystem(const FileIdentity& folder) const {
    (void)folder;
    return false;
  }

  // Size and modification time of the file at `path` (links followed);
  // nothing when it is gone or cannot be read.
  virtual std::optional<FileStatus> GetFileStatus(
      const std::string& path) const = 0;
  // Whether GetFileStatus may be called from several threads at once, so
  // that many files' details are read at once: while nothing else is
  // called, or, for full paths, while the owner thread goes on searching
  // folders and changing the current directory.
  virtual bool ConcurrentFileStatus() const = 0;

  // Starts writing a file that replaces `path` when committed; null when it
  // cannot be created, with the reason in `error`.
  virtual std::unique_ptr<OutputFile> CreateOutputFile(const std::string& path,
                                                       std::string& error) = 0;

  // The path separator that ends every drive text and folder path.
  virtual char Separator() const = 0;

  // CharUpperA / CharLowerA over a whole text.
  virtual std::string ToUpper(std::string_view text) const = 0;
  virtual std::string ToLower(std::string_view text) const = 0;
};

}  // namespace tabulon

#endif  // TABULON_PLATFORM_FILE_SYSTEM_H_
