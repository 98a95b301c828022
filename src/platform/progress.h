// Long work as the user follows it: told of each folder as it is read,
// asked whether to go on, told of folders that could not be read.
#ifndef TABULON_PLATFORM_PROGRESS_H_
#define TABULON_PLATFORM_PROGRESS_H_

#include <string_view>

namespace tabulon {

class Progress {
 public:
  // What runs: a walk through a sub-tree or a rebuild of the listing; the
  // user may stop either at any folder (a rebuild stopped says so at the
  // end of the listing, and leaves the marks as they are).
  enum class Work { kWalk, kRebuild };

  virtual ~Progress() = default;

  virtual void Begin(Work work) { (void)work; }
  // Before each folder is read; false stops the work there.
  virtual bool Step(std::string_view folder_path) {
    (void)folder_path;
    return true;
  }
  virtual void End() {}
  // A folder that could not be entered or read.
  virtual void CannotRead(std::string_view folder_path) { (void)folder_path; }

  // One that shows nothing and never stops.
  static Progress& None() {
    static Progress none;
    return none;
  }
};

// Begin on making, End on leaving, so every way out of the work ends it.
class ProgressScope {
 public:
  ProgressScope(Progress& progress, Progress::Work work) : progress_(progress) {
    progress_.Begin(work);
  }
  ~ProgressScope() { progress_.End(); }
  ProgressScope(const ProgressScope&) = delete;
  ProgressScope& operator=(const ProgressScope&) = delete;

 private:
  Progress& progress_;
};

}  // namespace tabulon

#endif  // TABULON_PLATFORM_PROGRESS_H_
