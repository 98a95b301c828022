/*
 * Reads the text of a mountinfo table into entries and gives each entry a DRIVE_ kind.
 * ParseMountInfo cuts lines into fields, decodes the escaped ones and yields a MountEntry per
 * readable line. ClassifyMount judges an entry by its type and source first and turns to sysfs
 * only for disk types, to tell removable from fixed. Nothing is kept between calls. PathLess
 * stands apart and orders paths for callers.
 */
#include "platform/posix/mount_table.h"

#include <stdlib.h>

#include <algorithm>
#include <array>
#include <string>

#include "platform/file_system.h"
#include "platform/posix/atomic_file.h"

namespace tabulon {
namespace {

// The fields are views into `line`, valid only while its text lives. A run of blanks counts as one
// separator, so no field is empty.
std::vector<std::string_view> SplitFields(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t pos = 0;
  while (pos < line.size()) {
    while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t')) ++pos;
    std::size_t end = pos;
    while (end < line.size() && line[end] != ' ' && line[end] != '\t') ++end;
    if (end > pos) fields.push_back(line.substr(pos, end - pos));
    pos = end;
  }
  return fields;
}

// Nine digits at most keep the value within 32 bits: 999999999 fits where ten digits might not. On
// failure `value` may hold a partial result, as 12 after "12x".
bool ParseNumber(std::string_view text, std::uint32_t& value) {
  if (text.empty() || text.size() > 9) return false;
  value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<std::uint32_t>(c - '0');
  }
  return true;
}

template <std::size_t N>
bool OneOf(std::string_view value, const std::array<std::string_view, N>& set) {
  return std::find(set.begin(), set.end(), value) != set.end();
}

// ReadDrives lists a DRIVE_REMOTE mount without calling stat on it, so a network type missing here
// would be probed and could hang.
constexpr std::array<std::string_view, 17> kRemoteTypes = {
    "nfs",    "nfs4",      "cifs",  "smb3",  "smbfs", "9p",
    "ceph",   "glusterfs", "afs",   "ncpfs", "coda",  "davfs",
    "lustre", "gfs2",      "ocfs2", "sshfs", "beegfs"};

// FUSE mounts named for a network protocol.
constexpr std::array<std::string_view, 12> kRemoteFuse = {
    "sshfs",     "rclone", "s3fs",     "gcsfuse", "glusterfs", "ceph",
    "curlftpfs", "davfs",  "smbnetfs", "cephfs",  "blobfuse",  "goofys"};

constexpr std::array<std::string_view, 20> kDiskTypes = {
    "ext2",  "ext3",    "ext4",   "xfs",      "btrfs",   "f2fs", "vfat",
    "msdos", "exfat",   "ntfs",   "ntfs3",    "zfs",     "jfs",  "reiserfs",
    "hfs",   "hfsplus", "nilfs2", "bcachefs", "fuseblk", "ufs"};

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

bool ReadsOne(const std::string& path) {
  std::string content;
  return ReadWholeFile(path, content) && !content.empty() && content[0] == '1';
}

std::string RealPath(const std::string& path) {
  char* resolved = realpath(path.c_str(), nullptr);
  if (!resolved) return std::string();
  std::string result = resolved;
  free(resolved);
  return result;
}

// A block device that says it is removable, or hangs off USB.
bool IsRemovable(const MountEntry& entry, const std::string& sysfs_root) {
  // Major 0 marks a mount without a block device of its own, so sysfs has no link to follow.
  if (entry.major == 0) return false;
  std::string link = sysfs_root + "/dev/block/" + std::to_string(entry.major) +
                     ":" + std::to_string(entry.minor);
  std::string device = RealPath(link);
  if (device.empty()) return false;
  // Only the device's own path counts, not where sysfs itself lies.
  std::string base = RealPath(sysfs_root);
  std::size_t from =
      device.compare(0, base.size(), base) == 0 ? base.size() : 0;
  if (device.find("/usb", from) != std::string::npos) return true;
  // A partition has no flag of its own; its disk, one level up, has.
  if (ReadsOne(device + "/removable")) return true;
  // For ".../block/sdb/sdb1" this asks ".../block/sdb/removable".
  std::string::size_type slash = device.rfind('/');
  return slash != std::string::npos &&
         ReadsOne(device.substr(0, slash) + "/removable");
}

}  // namespace

std::string UnescapeMountField(std::string_view field) {
  auto octal = [&](std::size_t k) {
    return field[k] >= '0' && field[k] <= '7';
  };
  std::string out;
  out.reserve(field.size());
  for (std::size_t i = 0; i < field.size(); ++i) {
    // "\040" gives 0 * 64 + 4 * 8 + 0 = 32, a space. "\777" would be 511, more than a byte, and
    // stays as written. Decoded characters are not scanned again, so "\134040" ends as the text
    // "\040".
    if (field[i] == '\\' && i + 3 < field.size() && octal(i + 1) &&
        octal(i + 2) && octal(i + 3)) {
      int value = (field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 +
                  (field[i + 3] - '0');
      if (value < 256) {
        out.push_back(static_cast<char>(value));
        i += 3;
        continue;
      }
    }
    out.push_back(field[i]);
  }
  return out;
}

std::vector<MountEntry> ParseMountInfo(std::string_view text) {
  std::vector<MountEntry> entries;
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // The line is dropped before any check, since a `continue` below would otherwise meet the same
    // line forever.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    // id parent major:minor root mount-point options [optional...] - type
    // source super-options
    std::vector<std::string_view> fields = SplitFields(line);
    // The number of optional fields varies, so the type and source are counted from the dash,
    // while the fields before them have fixed places.
    auto dash = std::find(fields.begin(), fields.end(), "-");
    if (fields.size() < 6 || dash == fields.end() ||
        dash - fields.begin() < 6 || fields.end() - dash < 2) {
      continue;
    }
    MountEntry entry;
    std::string_view device = fields[2];
    std::size_t colon = device.find(':');
    if (colon == std::string_view::npos ||
        !ParseNumber(device.substr(0, colon), entry.major) ||
        !ParseNumber(device.substr(colon + 1), entry.minor)) {
      continue;
    }
    entry.mount_point = UnescapeMountField(fields[4]);
    entry.fs_type = std::string(dash[1]);
    if (fields.end() - dash >= 3) entry.source = UnescapeMountField(dash[2]);
    entries.push_back(std::move(entry));
  }
  return entries;
}

std::uint32_t ClassifyMount(const MountEntry& entry,
                            const std::string& sysfs_root) {
  std::string_view type = entry.fs_type;
  if (OneOf(type, kRemoteTypes)) return DRIVE_REMOTE;
  // "fuse.sshfs" is looked up as "sshfs".
  if (StartsWith(type, "fuse.") && OneOf(type.substr(5), kRemoteFuse)) {
    return DRIVE_REMOTE;
  }
  if (type == "tmpfs" || type == "ramfs") return DRIVE_RAMDISK;
  if (type == "iso9660" || type == "udf" ||
      StartsWith(entry.source, "/dev/sr")) {
    return DRIVE_CDROM;
  }
  // A container's root is an overlay; other overlays are internal.
  if (type == "overlay")
    return entry.mount_point == "/" ? DRIVE_FIXED : DRIVE_UNKNOWN;
  if (OneOf(type, kDiskTypes)) {
    return IsRemovable(entry, sysfs_root) ? DRIVE_REMOVABLE : DRIVE_FIXED;
  }
  // IsPseudoFileSystem treats a device as pseudo when all its mounts end up as DRIVE_UNKNOWN, so
  // adding a type above also changes that answer.
  return DRIVE_UNKNOWN;
}

bool PathLess(std::string_view a, std::string_view b) {
  // The slash ranks below every other byte. In plain byte order "/a-b" would come between "/a" and
  // "/a/b", because '-' is 45 and '/' is 47.
  auto key = [](char c) {
    return c == '/' ? 0 : static_cast<int>(static_cast<unsigned char>(c)) + 1;
  };
  return std::lexicographical_compare(
      a.begin(), a.end(), b.begin(), b.end(),
      [&](char x, char y) { return key(x) < key(y); });
}

}  // namespace tabulon
