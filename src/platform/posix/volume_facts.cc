#include "platform/volume_facts.h"

#include <blkid.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/posix/atomic_file.h"
#include "platform/posix/mount_table.h"

namespace tabulon {
namespace {

std::vector<MountEntry> Mounts() {
  std::string text;
  if (!ReadWholeFile("/proc/self/mountinfo", text)) return {};
  return ParseMountInfo(text);
}

std::string WithSlash(std::string path) {
  if (path.empty() || path.back() != '/') path += '/';
  return path;
}

// A tag of the block device read from the device itself; by libblkid's
// cache only where the device cannot be read (no permission). The cache
// trusts an entry for a while, and a loop device freed and taken again in
// that time would answer with the former file system's label.
std::string DeviceTag(const std::string& device, const char* tag) {
  if (device.empty() || device.front() != '/') return "";
  if (blkid_probe probe = blkid_new_probe_from_filename(device.c_str())) {
    std::string found;
    const char* value = nullptr;
    std::size_t size = 0;
    blkid_probe_enable_superblocks(probe, 1);
    blkid_probe_set_superblocks_flags(probe,
                                      BLKID_SUBLKS_LABEL | BLKID_SUBLKS_UUID);
    const bool probed = blkid_do_safeprobe(probe) == 0;
    if (probed && blkid_probe_lookup_value(probe, tag, &value, &size) == 0 &&
        value != nullptr) {
      found = value;
    }
    blkid_free_probe(probe);
    if (probed) return found;
  }
  std::unique_ptr<char, decltype(&std::free)> value(
      blkid_get_tag_value(nullptr, tag, device.c_str()), &std::free);
  return value ? std::string(value.get()) : "";
}

}  // namespace

VolumeFacts ReadVolumeFacts(const std::string& folder) {
  VolumeFacts facts;
  struct stat info;
  if (stat(folder.c_str(), &info) != 0) return facts;
  // The last mount of the folder's device that holds the folder: a device
  // mounted twice is one volume.
  std::size_t best = 0;
  const std::string path = WithSlash(folder);
  for (const MountEntry& entry : Mounts()) {
    if (entry.major != major(info.st_dev) ||
        entry.minor != minor(info.st_dev)) {
      continue;
    }
    const std::string point = WithSlash(entry.mount_point);
    if (!path.starts_with(point) || point.size() < best) continue;
    best = point.size();
    facts.mount_point = point;
    facts.fs_type = entry.fs_type;
    facts.device = entry.source;
  }
  struct statvfs space;
  if (statvfs(folder.c_str(), &space) == 0 && space.f_blocks > 0) {
    facts.capacity = std::uint64_t{space.f_blocks} * space.f_frsize;
    facts.free = std::uint64_t{space.f_bavail} * space.f_frsize;
  }
  facts.label = DeviceTag(facts.device, "LABEL");
  facts.uuid = DeviceTag(facts.device, "UUID");
  return facts;
}

std::string MountPointOfVolume(const std::string& uuid) {
  if (uuid.empty()) return "";
  for (const MountEntry& entry : Mounts()) {
    if (!entry.source.empty() && entry.source.front() == '/' &&
        DeviceTag(entry.source, "UUID") == uuid) {
      return WithSlash(entry.mount_point);
    }
  }
  return "";
}

}  // namespace tabulon
