// The file system of a Linux machine: mount points stand for drives.
#ifndef TABULON_PLATFORM_POSIX_POSIX_FILE_SYSTEM_H_
#define TABULON_PLATFORM_POSIX_POSIX_FILE_SYSTEM_H_

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"

namespace tabulon {

class PosixFileSystem : public FileSystem {
 public:
  // Tests hand in a mount table and a sysfs tree of their own.
  explicit PosixFileSystem(std::string mountinfo_path = "/proc/self/mountinfo",
                           std::string sysfs_root = "/sys");

  // Mount points that are directories, in path order, each once (the last
  // of stacked mounts decides its type), each ending in one '/'.
  std::vector<std::string> LogicalDriveStrings() const override;
  // DRIVE_NO_ROOT_DIR for a path that is not a mount point. A drive of the
  // last LogicalDriveStrings keeps the type read with it, so a listing of
  // the drives reads the mount table once, not once per drive.
  std::uint32_t GetDriveType(const std::string& root) const override;
  // Only for a mount point. A network drive whose server is gone makes it
  // wait: the window asks on a thread of its own (listing/volume_reading).
  VolumeFacts ReadVolume(const std::string& root) const override;
  // By the change events of its mount table.
  std::unique_ptr<DriveWatch> WatchDrives(
      std::function<void()> changed) const override;

  bool SetCurrentDirectory(const std::string& path) override;
  // Lists "." and ".." too, as the original platform does, and every
  // entry in name order.
  std::unique_ptr<DirectorySearch> FindFirst(std::string_view pattern) override;
  // By a descriptor of the folder of its own: nothing shared with the
  // current directory or another folder, and each name looked up in the
  // folder alone.
  std::unique_ptr<FolderHandle> OpenFolder(const std::string& path) override;
  bool ConcurrentFolders() const override { return true; }
  std::optional<FileIdentity> Identify(const std::string& path) const override;
  // By "." itself: no path to follow again, however deep.
  std::optional<FileIdentity> IdentifyCurrent(
      const std::string& path) const override;
  // A path longer than the system takes is followed one folder at a time
  // from the root, so it costs once, not once per folder.
  std::vector<FileIdentity> IdentifyAlong(
      const std::string& path) const override;
  // By the mount table's type of the folder's device.
  bool IsPseudoFileSystem(const FileIdentity& folder) const override;
  std::optional<FileStatus> GetFileStatus(
      const std::string& path) const override;
  // A stat of its own each time; searches and the current directory keep
  // nothing it reads, and a full path does not depend on the latter.
  bool ConcurrentFileStatus() const override { return true; }
  std::unique_ptr<OutputFile> CreateOutputFile(const std::string& path,
                                               std::string& error) override;
  char Separator() const override { return '/'; }
  std::string ToUpper(std::string_view text) const override;
  std::string ToLower(std::string_view text) const override;

 private:
  struct Drive {
    std::string root;
    std::uint32_t type;
  };
  std::vector<Drive> ReadDrives() const;

  std::string mountinfo_path_;
  std::string sysfs_root_;
  mutable std::vector<Drive> listed_drives_;
  // Devices looked up in the mount table, and whether each is pseudo.
  mutable std::map<std::uint64_t, bool> pseudo_devices_;
};

}  // namespace tabulon

#endif  // TABULON_PLATFORM_POSIX_POSIX_FILE_SYSTEM_H_
