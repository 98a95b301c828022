// Only on POSIX: the Linux mount table is the POSIX layer's own.
#include "platform/posix/mount_table.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "platform/memory/memory_rich_text.h"
#include "platform/memory/memory_tree_view.h"
#include "platform/memory/scripted_dialogs.h"
#include "platform/posix/posix_file_system.h"
#include "state/app.h"
#include "support/temp_tree.h"
#include "tree/core_harness.h"
#include "tree/folder_tree.h"

namespace tabulon::testing {
namespace {

// Six lines go in and three come out: one has too few fields, one lacks the " - " separator, and
// one has a device that is not a pair of numbers. A bad line costs only itself, and the lines
// after it are still read.
TEST(MountInfoTest, ReadsFieldsUndoesEscapesAndSkipsBrokenLines) {
  const std::string table =
      "28 1 254:0 / / rw,relatime shared:1 - ext4 /dev/vda rw\n"
      "40 28 8:17 / /media/My\\040Disk\\011x rw master:2 - vfat "
      "/dev/sd\\134b1 rw\n"
      "garbage line\n"
      "41 28 0:40 / /no/dash rw ext4 /dev/x rw\n"
      "42 28 bad / /bad/device rw - ext4 /dev/x rw\n"
      "43 28 0:41 / /last rw - tmpfs tmpfs rw";  // no final line break
  std::vector<MountEntry> entries = ParseMountInfo(table);
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].mount_point, "/");
  EXPECT_EQ(entries[0].fs_type, "ext4");
  EXPECT_EQ(entries[0].major, 254u);
  // The table writes special characters as a backslash and three octal digits: \040 is a space,
  // \011 a tab and \134 the backslash itself.
  EXPECT_EQ(entries[1].mount_point, "/media/My Disk\tx");
  EXPECT_EQ(entries[1].source, "/dev/sd\\b1");
  EXPECT_EQ(entries[1].minor, 17u);
  EXPECT_EQ(entries[2].mount_point, "/last");
  // A sequence that does not decode is kept as it stands. "\04" is one digit short, and octal 400
  // is 256, one more than a byte can hold.
  EXPECT_EQ(UnescapeMountField("a\\04"), "a\\04") << "cut short";
  EXPECT_EQ(UnescapeMountField("\\400"), "\\400") << "past a byte";
}

// The slash has to sort before all other characters here. By plain bytes a space and '-' are less
// than '/', so "/mnt a/" and "/mnt-data/" would come between "/boot/" and "/mnt/".
TEST(PathOrderTest, AFolderComesRightBeforeWhatLiesInsideIt) {
  std::vector<std::string> paths = {"/mnt-data/", "/mnt/usb/", "/",
                                    "/mnt/",      "/boot/",    "/mnt a/"};
  std::sort(paths.begin(), paths.end(), PathLess);
  EXPECT_EQ(paths,
            (std::vector<std::string>{"/", "/boot/", "/mnt/", "/mnt/usb/",
                                      "/mnt a/", "/mnt-data/"}));
}

// A sysfs tree with three disks: one on ATA, one on USB, one that says it
// is removable.
class SysfsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AddDisk("8:1", "pci0000:00/ata1/host0/block/sda", "sda1", "0");
    AddDisk("8:17", "pci0000:00/usb1/1-1/host6/block/sdb", "sdb1", "0");
    AddDisk("8:33", "pci0000:00/mmc0/block/mmcblk0", "mmcblk0p1", "1");
  }
  // Lays out one disk as sysfs does: the removable flag lies in the folder of the disk, the
  // partition is a folder inside it, and the device number is a link to the partition. From the
  // link, the flag is therefore found one level up, and the bus shows in the resolved path.
  void AddDisk(const std::string& device, const std::string& disk,
               const std::string& partition, const std::string& removable) {
    t.MakeFile("sys/devices/" + disk + "/removable", removable + "\n");
    t.MakeDir("sys/devices/" + disk + "/" + partition);
    t.MakeDir("sys/dev/block");
    // The target is relative to the folder of the link: from sys/dev/block, "../../devices" leads
    // to sys/devices.
    std::filesystem::create_directory_symlink(
        "../../devices/" + disk + "/" + partition,
        t.Path("sys/dev/block/" + device));
  }
  std::string Sysfs() const { return t.Path("sys").string(); }

  TempTree t;
};

// The file system type decides some cases alone, such as nfs4, tmpfs or udf on a loop device. An
// sr device is a CD-ROM even with ext2 on it. For disks sysfs decides: sdb1 is removable through
// its USB path although its flag says 0, and mmcblk0p1 through its flag. An overlay counts as
// fixed only when it is mounted at "/".
TEST_F(SysfsTest, EachKindOfMountGetsItsDriveType) {
  const struct {
    const char* type;
    const char* source;
    const char* device;
    const char* mount_point;
    std::uint32_t expected;
  } cases[] = {
      {"ext4", "/dev/sda1", "8:1", "/home", DRIVE_FIXED},
      {"btrfs", "/dev/sda1", "8:1", "/data", DRIVE_FIXED},
      {"vfat", "/dev/sdb1", "8:17", "/media/stick", DRIVE_REMOVABLE},
      {"ext4", "/dev/mmcblk0p1", "8:33", "/media/card", DRIVE_REMOVABLE},
      {"iso9660", "/dev/sr0", "11:0", "/media/cd", DRIVE_CDROM},
      {"udf", "/dev/loop3", "7:3", "/media/dvd", DRIVE_CDROM},
      {"ext2", "/dev/sr1", "11:1", "/media/odd", DRIVE_CDROM},
      {"nfs4", "server:/export", "0:50", "/net", DRIVE_REMOTE},
      {"cifs", "//server/share", "0:51", "/smb", DRIVE_REMOTE},
      {"fuse.sshfs", "me@host:", "0:52", "/ssh", DRIVE_REMOTE},
      {"9p", "share", "0:53", "/9p", DRIVE_REMOTE},
      {"tmpfs", "tmpfs", "0:24", "/tmp", DRIVE_RAMDISK},
      {"ramfs", "ramfs", "0:25", "/ram", DRIVE_RAMDISK},
      {"overlay", "overlay", "0:60", "/", DRIVE_FIXED},
      {"overlay", "overlay", "0:61", "/var/lib/x/merged", DRIVE_UNKNOWN},
      {"proc", "proc", "0:21", "/proc", DRIVE_UNKNOWN},
      {"sysfs", "sysfs", "0:22", "/sys", DRIVE_UNKNOWN},
      {"squashfs", "/dev/loop0", "7:0", "/snap/core/1", DRIVE_UNKNOWN},
      {"fuse.portal", "portal", "0:70", "/run/portal", DRIVE_UNKNOWN},
  };
  for (const auto& c : cases) {
    MountEntry entry;
    entry.fs_type = c.type;
    entry.source = c.source;
    entry.mount_point = c.mount_point;
    std::string device = c.device;
    // A device such as "8:17" is split at the colon into major 8 and minor 17.
    entry.major = std::stoul(device.substr(0, device.find(':')));
    entry.minor = std::stoul(device.substr(device.find(':') + 1));
    EXPECT_EQ(ClassifyMount(entry, Sysfs()), c.expected)
        << c.type << " on " << c.source;
  }
}

class DriveTableTest : public SysfsTest {
 protected:
  // Writes a mount table whose mount points lie in the temporary tree.
  std::string Table(const std::vector<std::string>& lines) {
    std::string text;
    int id = 100;
    for (const std::string& line : lines) {
      // Puts a fresh mount number and the parent 1 in front, so tests write their lines from the
      // device field on.
      text += std::to_string(id++) + " 1 " + line + "\n";
    }
    // The file name stays the same, so a second call replaces the table that an existing
    // PosixFileSystem reads.
    t.MakeFile("mountinfo", text);
    return t.Path("mountinfo").string();
  }
  std::string At(const std::string& name) const {
    return t.Path(name).string();
  }
};

// Twelve lines give nine drives: the two mounts on stack count once, and file and missing drop out
// because they are not folders. A drive of unknown type, such as proc, is still listed.
TEST_F(DriveTableTest, DrivesAreTheFolderMountPointsInPathOrderEachOnce) {
  t.Make({"m/fixed/", "m/cd/", "m/usb/", "m/nfs/", "m/ram/", "m/proc/",
          "m/stack/", "m/with space/", "m/file"});
  const std::string m = At("m");
  PosixFileSystem fs(
      Table({"8:1 / " + m + "/fixed rw - ext4 /dev/sda1 rw",
             "11:0 / " + m + "/cd ro - iso9660 /dev/sr0 ro",
             "8:17 / " + m + "/usb rw - vfat /dev/sdb1 rw",
             "0:50 / " + m + "/nfs rw - nfs4 host:/x rw",
             "0:24 / " + m + "/ram rw - tmpfs tmpfs rw",
             "0:21 / " + m + "/proc rw - proc proc rw",
             "8:1 / " + m + "/with\\040space rw - ext4 /dev/sda1 rw",
             "8:1 / " + m + "/stack rw - ext4 /dev/sda1 rw",
             "0:30 / " + m + "/stack rw - iso9660 /dev/sr0 rw",
             "8:1 / " + m + "/file rw - ext4 /dev/sda1 rw",
             "8:1 / " + m + "/missing rw - ext4 /dev/sda1 rw",
             // Not asked whether it is a folder: a lost server would hang.
             "0:51 / " + m + "/unreached rw - nfs4 host:/y rw"}),
      Sysfs());

  EXPECT_EQ(
      fs.LogicalDriveStrings(),
      (std::vector<std::string>{
          m + "/cd/", m + "/fixed/", m + "/nfs/", m + "/proc/", m + "/ram/",
          m + "/stack/", m + "/unreached/", m + "/usb/", m + "/with space/"}));
  EXPECT_EQ(fs.GetDriveType(m + "/fixed/"), DRIVE_FIXED);
  EXPECT_EQ(fs.GetDriveType(m + "/fixed"), DRIVE_FIXED);
  EXPECT_EQ(fs.GetDriveType(m + "/stack/"), DRIVE_CDROM) << "the last mount";
  EXPECT_EQ(fs.GetDriveType(m + "/usb/"), DRIVE_REMOVABLE);
  // The folder m exists but nothing is mounted on it, so it is not a drive.
  EXPECT_EQ(fs.GetDriveType(m + "/"), DRIVE_NO_ROOT_DIR);

  // The root shows the fixed and CD-ROM drives only.
  MemoryTreeView tree;
  MemoryRichText listing;
  NullKeyStore store;
  ScriptedDialogs dialogs;
  App app(tree, listing, fs, store, dialogs);
  // Of the nine drives, four reach the tree; the removable, remote, RAM and unknown ones are left
  // out. The shown text gives the normal image and then the selected one, which are the same for a
  // drive.
  InsertDrives(app);
  TreeItem root = app.tree_state.RootNode;
  EXPECT_EQ(tree.GetText(root), "My Computer");
  EXPECT_EQ(tree.GetImage(root), kImageComputer);
  std::vector<std::string> shown;
  for (TreeItem drive : tree.Children(root)) {
    shown.push_back(tree.GetText(drive) + " " +
                    std::to_string(tree.GetImage(drive)) + "/" +
                    std::to_string(tree.GetSelectedImage(drive)));
  }
  EXPECT_EQ(shown, (std::vector<std::string>{m + "/cd/ 6/6", m + "/fixed/ 2/2",
                                             m + "/stack/ 6/6",
                                             m + "/with space/ 2/2"}));
  EXPECT_FALSE(tree.IsExpanded(root));
  EXPECT_EQ(tree.GetParam(root), 0u);
}

// A table that cannot be read gives an empty list, not an error.
TEST_F(DriveTableTest, NoTableMeansNoDrives) {
  PosixFileSystem fs(At("absent"), Sysfs());
  EXPECT_TRUE(fs.LogicalDriveStrings().empty());
}

TEST_F(DriveTableTest, TheTypesOfListedDrivesComeFromTheSameReading) {
  t.Make({"m/fixed/", "m/later/"});
  const std::string m = At("m");
  PosixFileSystem fs(Table({"8:1 / " + m + "/fixed rw - ext4 /dev/sda1 rw"}),
                     Sysfs());
  ASSERT_EQ(fs.LogicalDriveStrings(), std::vector<std::string>{m + "/fixed/"});
  // The table changes between the listing and the questions about its
  // drives: the listing's drives keep their types, others are read afresh.
  Table({"0:30 / " + m + "/fixed rw - iso9660 /dev/sr0 rw",
         "8:1 / " + m + "/later rw - ext4 /dev/sda1 rw"});
  // LogicalDriveStrings takes the snapshot that GetDriveType answers from, so a listing and its
  // types agree even if a mount changes in between. Only the next listing turns fixed into a
  // CD-ROM drive.
  EXPECT_EQ(fs.GetDriveType(m + "/fixed/"), DRIVE_FIXED);
  EXPECT_EQ(fs.GetDriveType(m + "/later/"), DRIVE_FIXED);
  EXPECT_EQ(fs.LogicalDriveStrings(),
            (std::vector<std::string>{m + "/fixed/", m + "/later/"}));
  EXPECT_EQ(fs.GetDriveType(m + "/fixed/"), DRIVE_CDROM);
}

TEST(RealMountTableTest, EveryDriveIsAFolderEndingInOneSlash) {
  PosixFileSystem fs;
  auto drives = fs.LogicalDriveStrings();
  for (const std::string& drive : drives) {
    EXPECT_EQ(drive.back(), '/');
    // The comparison with "/" has to come first: for a path of one character, size() - 2 would
    // wrap around to a huge index.
    EXPECT_TRUE(drive == "/" || drive[drive.size() - 2] != '/') << drive;
    EXPECT_TRUE(std::filesystem::is_directory(drive)) << drive;
  }
}

}  // namespace
}  // namespace tabulon::testing
