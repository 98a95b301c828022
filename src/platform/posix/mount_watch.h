// The mount table watched for changes.
#ifndef TABULON_PLATFORM_POSIX_MOUNT_WATCH_H_
#define TABULON_PLATFORM_POSIX_MOUNT_WATCH_H_

#include <functional>
#include <memory>
#include <string>

#include "platform/drive_watch.h"

namespace tabulon {

// Calls `changed` from a thread of its own after each change of the mount
// table at `mount_table` (a /proc mountinfo; a plain file never changes),
// until the watch is destroyed. Null when it cannot be opened.
std::unique_ptr<DriveWatch> WatchMountTable(const std::string& mount_table,
                                            std::function<void()> changed);

}  // namespace tabulon

#endif  // TABULON_PLATFORM_POSIX_MOUNT_WATCH_H_
