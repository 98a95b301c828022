// A temporary folder tree that the Linux file system reports as the only
// drive, a fixed disk, so that start-up and the tree work on it for real.
#ifndef TABULON_TESTS_SUPPORT_TEMP_DRIVE_H_
#define TABULON_TESTS_SUPPORT_TEMP_DRIVE_H_

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <string>
#include <system_error>

#include "platform/posix/posix_file_system.h"
#include "support/temp_tree.h"

namespace tabulon::testing {

class TempDrive {
 public:
  TempDrive() : start_dir_(std::filesystem::current_path()) {
    tree_.MakeDir("drive");
    tree_.MakeDir("sysfs");
    tree_.MakeDir("config");
    // One mount of a block device with no removable flag in sysfs: fixed.
    std::ofstream(tree_.Path("mountinfo"))
        << "36 1 8:1 / " << tree_.Path("drive").string()
        << " rw,relatime shared:1 - ext4 /dev/sda1 rw\n";
  }
  ~TempDrive() {
    // Out of the tree the program entered, so it can be removed.
    std::error_code ec;
    std::filesystem::current_path(start_dir_, ec);
  }
  TempDrive(const TempDrive&) = delete;
  TempDrive& operator=(const TempDrive&) = delete;

  // The drive's text in the tree: its path with one trailing '/'.
  std::string Root() const { return tree_.Path("drive").string() + "/"; }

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

  std::unique_ptr<PosixFileSystem> MakeFileSystem() const {
    return std::make_unique<PosixFileSystem>(tree_.Path("mountinfo").string(),
                                             tree_.Path("sysfs").string());
  }

  // A per-user config folder of this tree's own.
  std::filesystem::path ConfigHome() const { return tree_.Path("config"); }

 private:
  std::filesystem::path start_dir_;
  TempTree tree_;
};

}  // namespace tabulon::testing

#endif  // TABULON_TESTS_SUPPORT_TEMP_DRIVE_H_
