// Word that the drives may have changed: a file system mounted or
// unmounted, a disc put in or taken out.
#ifndef TABULON_PLATFORM_DRIVE_WATCH_H_
#define TABULON_PLATFORM_DRIVE_WATCH_H_

namespace tabulon {

// Stops watching when destroyed; `changed` is never called after that.
class DriveWatch {
 public:
  virtual ~DriveWatch() = default;
};

}  // namespace tabulon

#endif  // TABULON_PLATFORM_DRIVE_WATCH_H_
