// A temporary folder tree that the machine's file system reports as the
// only drive, a fixed disk, so that start-up and the tree work on it for
// real: through a mount table of its own on Linux, in place of the logical
// drives on Windows.
#ifndef TABULON_TESTS_SUPPORT_TEMP_DRIVE_H_
#define TABULON_TESTS_SUPPORT_TEMP_DRIVE_H_

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <string>
#include <system_error>
#include <utility>

#include "support/temp_tree.h"

#ifdef _WIN32
#include <cstdint>
#include <vector>

#include "platform/win32/win32_file_system.h"
#else
#include "platform/posix/posix_file_system.h"
#endif

namespace tabulon::testing {

#ifdef _WIN32
// The Win32 file system with one drive, a folder of the test's own: every
// call but the list of drives and their kind goes to Windows.
class TempDriveFileSystem : public Win32FileSystem {
 public:
  explicit TempDriveFileSystem(std::string root) : root_(std::move(root)) {}
  std::vector<std::string> LogicalDriveStrings() const override {
    return {root_};
  }
  std::uint32_t GetDriveType(const std::string& root) const override {
    return root == root_ ? DRIVE_FIXED : DRIVE_NO_ROOT_DIR;
  }

 private:
  std::string root_;
};
#endif

class TempDrive {
 public:
  TempDrive() : start_dir_(std::filesystem::current_path()) {
    tree_.MakeDir("drive");
    tree_.MakeDir("sysfs");
    tree_.MakeDir("config");
#ifndef _WIN32
    // One mount of a block device with no removable flag in sysfs: fixed.
    std::ofstream(tree_.Path("mountinfo"))
        << "36 1 8:1 / " << tree_.Path("drive").string()
        << " rw,relatime shared:1 - ext4 /dev/sda1 rw\n";
#endif
  }
  ~TempDrive() {
    // Out of the tree the program entered, so it can be removed.
    std::error_code ec;
    std::filesystem::current_path(start_dir_, ec);
  }
  TempDrive(const TempDrive&) = delete;
  TempDrive& operator=(const TempDrive&) = delete;

  // The drive's text in the tree: its path with one trailing separator.
  std::string Root() const {
    return tree_.Path("drive").string() +
           static_cast<char>(std::filesystem::path::preferred_separator);
  }

  // Folders (trailing '/') and files, relative to the drive.
  void Make(std::initializer_list<std::string> entries) {
    for (const std::string& entry : entries) {
      if (!entry.empty() && entry.back() == '/') {
        tree_.MakeDir("drive/" + entry);
      } else {
        tree_.MakeFile("drive/" + entry);
      }
    }
  }

#ifdef _WIN32
  std::unique_ptr<TempDriveFileSystem> MakeFileSystem() const {
    return std::make_unique<TempDriveFileSystem>(Root());
  }
#else
  std::unique_ptr<PosixFileSystem> MakeFileSystem() const {
    return std::make_unique<PosixFileSystem>(tree_.Path("mountinfo").string(),
                                             tree_.Path("sysfs").string());
  }
#endif

  // A per-user config folder of this tree's own.
  std::filesystem::path ConfigHome() const { return tree_.Path("config"); }

 private:
  std::filesystem::path start_dir_;
  TempTree tree_;
};

}  // namespace tabulon::testing

#endif  // TABULON_TESTS_SUPPORT_TEMP_DRIVE_H_
