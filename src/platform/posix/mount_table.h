// The mount table as drives: which mount points there are and what kind of
// drive each one is.
#ifndef TABULON_PLATFORM_POSIX_MOUNT_TABLE_H_
#define TABULON_PLATFORM_POSIX_MOUNT_TABLE_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tabulon {

struct MountEntry {
  std::string mount_point;  // unescaped
  std::string fs_type;
  std::string source;  // unescaped
  std::uint32_t major = 0;
  std::uint32_t minor = 0;
};

// The entries of a mountinfo text in file order; lines that cannot be read
// are skipped.
std::vector<MountEntry> ParseMountInfo(std::string_view text);

// Undoes the octal escapes (\040 for a space) of the mount table.
std::string UnescapeMountField(std::string_view field);

// The platform's drive type of a mount, with sysfs under `sysfs_root` for
// the removable test.
std::uint32_t ClassifyMount(const MountEntry& entry,
                            const std::string& sysfs_root);

// Orders paths so that a folder comes right before what lies inside it.
bool PathLess(std::string_view a, std::string_view b);

}  // namespace tabulon

#endif  // TABULON_PLATFORM_POSIX_MOUNT_TABLE_H_
