#include "platform/posix/atomic_file.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <pthread.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cstring>
#include <mutex>
#include <string_view>
#include <utility>

namespace tabulon {
namespace {

std::string Describe(int error_number) { return strerror(error_number); }

// The file a chain of links leads to, even one that does not exist yet;
// the path itself when it is no link. Replacing a link by renaming onto it
// would leave the file it leads to unchanged and the link gone.
std::string FollowLinks(const std::string& path) {
  std::string current = path;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat info;
    if (lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) break;
    std::string target(static_cast<std::size_t>(info.st_size) + 256, '\0');
    ssize_t length = readlink(current.c_str(), target.data(), target.size());
    if (length < 0 || static_cast<std::size_t>(length) >= target.size()) break;
    target.resize(static_cast<std::size_t>(length));
    if (target.empty() || target.front() != '/') {
      std::string::size_type slash = current.rfind('/');
      target.insert(0, slash == std::string::npos
                           ? std::string()
                           : current.substr(0, slash + 1));
    }
    current = std::move(target);
  }
  return current;
}

// Temporary files are named ".<target>.tabulon-XXXXXX": a save killed before
// it could remove its own leaves one behind, which the next save into the
// same folder removes once it is surely abandoned.
constexpr std::string_view kTempMarker = ".tabulon-";
constexpr int kTempRandomLength = 6;
constexpr time_t kAbandonedAfterSeconds = 60;

bool IsOurTempName(std::string_view name) {
  if (name.size() < 1 + kTempMarker.size() + kTempRandomLength ||
      name.front() != '.') {
    return false;
  }
  const std::size_t marker =
      name.size() - kTempRandomLength - kTempMarker.size();
  if (name.substr(marker, kTempMarker.size()) != kTempMarker) return false;
  for (char c : name.substr(name.size() - kTempRandomLength)) {
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

void RemoveAbandonedTemps(const std::string& folder) {
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return;
  const time_t now = time(nullptr);
  while (dirent* entry = readdir(dir)) {
    if (!IsOurTempName(entry->d_name)) continue;
    struct stat info;
    // Only plain files of this user's, untouched for a while: a save in
    // progress in another window keeps its file.
    if (fstatat(dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(info.st_mode) || info.st_uid != geteuid() ||
        now - info.st_mtime < kAbandonedAfterSeconds) {
      continue;
    }
    unlinkat(dirfd(dir), entry->d_name, 0);
  }
  closedir(dir);
}

// The temporary files being written, for a signal handler to remove: a
// fixed table, as a handler may not allocate, and plain writes to it.
constexpr int kTempSlots = 16;
enum SlotState : int { kFree, kClaimed, kReady };
struct TempSlot {
  std::atomic<int> state{kFree};
  char path[PATH_MAX] = {};
};
TempSlot temp_slots[kTempSlots];
constexpr int kCleanedSignals[] = {SIGTERM, SIGINT, SIGHUP};

void RemoveTempsInProgress() {
  for (TempSlot& slot : temp_slots) {
    if (slot.state.load() == kReady) unlink(slot.path);
  }
}

// Where a signal would end the program as it is, the temporary files go
// first; then the signal ends it as it would have.
void OnEndingSignal(int signal_number) {
  RemoveTempsInProgress();
  struct sigaction standard = {};
  standard.sa_handler = SIG_DFL;
  sigemptyset(&standard.sa_mask);
  sigaction(signal_number, &standard, nullptr);
  raise(signal_number);
}

// Takes over the ending signals that no one else handles, once; a program
// that handles them (the window) ends through its own way, and exit()
// removes the files through the table's keeper below.
void CatchEndingSignals() {
  static std::once_flag once;
  std::call_once(once, [] {
    for (int signal_number : kCleanedSignals) {
      struct sigaction current = {};
      if (sigaction(signal_number, nullptr, &current) != 0 ||
          current.sa_handler != SIG_DFL ||
          (current.sa_flags & SA_SIGINFO) != 0) {
        continue;
      }
      struct sigaction action = {};
      action.sa_handler = OnEndingSignal;
      sigemptyset(&action.sa_mask);
      for (int other : kCleanedSignals) sigaddset(&action.sa_mask, other);
      sigaction(signal_number, &action, nullptr);
    }
  });
}

// exit() during a save, as when the window closes on a request to end,
// leaves no file behind either.
struct TempKeeper {
  ~TempKeeper() { RemoveTempsInProgress(); }
} temp_keeper;

// The ending signals held off while a slot changes, so that a handler never
// sees half a path.
class EndingSignalsHeld {
 public:
  EndingSignalsHeld() {
    sigset_t held;
    sigemptyset(&held);
    for (int signal_number : kCleanedSignals) sigaddset(&held, signal_number);
    pthread_sigmask(SIG_BLOCK, &held, &before_);
  }
  ~EndingSignalsHeld() { pthread_sigmask(SIG_SETMASK, &before_, nullptr); }

 private:
  sigset_t before_;
};

int TakeSlot(const std::string& path) {
  if (path.size() >= PATH_MAX) return -1;
  for (int i = 0; i < kTempSlots; ++i) {
    int expected = kFree;
    if (!temp_slots[i].state.compare_exchange_strong(expected, kClaimed)) {
      continue;
    }
    std::memcpy(temp_slots[i].path, path.c_str(), path.size() + 1);
    temp_slots[i].state.store(kReady);
    return i;
  }
  return -1;
}

void GiveSlot(int slot) {
  if (slot >= 0) temp_slots[slot].state.store(kFree);
}

mode_t DefaultMode() {
  mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

}  // namespace

std::unique_ptr<AtomicFile> AtomicFile::Create(const std::string& link_or_path,
                                               std::string& error) {
  const std::string path = FollowLinks(link_or_path);
  mode_t mode = DefaultMode();
  struct stat existing;
  const bool have_existing = stat(path.c_str(), &existing) == 0;
  if (have_existing) {
    if (S_ISDIR(existing.st_mode)) {
      error = Describe(EISDIR);
      return nullptr;
    }
    // A file nobody may write stays as it is, as the user expects of a
    // read-only file, even for a user who could rename over it.
    if ((existing.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
      error = Describe(EACCES);
      return nullptr;
    }
    mode = existing.st_mode & 07777;
  }
  std::string::size_type slash = path.rfind('/');
  std::string folder =
      slash == std::string::npos ? "." : path.substr(0, slash + 1);
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  // The temporary name must fit where the target's name fits.
  constexpr std::size_t kTempNameRoom = 200;
  if (name.size() > kTempNameRoom) name.resize(kTempNameRoom);
  RemoveAbandonedTemps(folder);
  std::string temp = folder + "." + name + std::string(kTempMarker) +
                     std::string(kTempRandomLength, 'X');
  CatchEndingSignals();
  int fd = -1;
  int slot = -1;
  {
    // Made and noted at once: a signal between the two would leave it.
    EndingSignalsHeld held;
    fd = mkostemp(temp.data(), O_CLOEXEC);
    if (fd >= 0) slot = TakeSlot(temp);
  }
  if (fd < 0) {
    error = Describe(errno);
    return nullptr;
  }
  auto file = std::unique_ptr<AtomicFile>(
      new AtomicFile(path, std::move(temp), fd, static_cast<int>(mode)));
  file->slot_ = slot;
  if (have_existing) {
    file->owner_ = existing.st_uid;
    file->group_ = existing.st_gid;
  }
  return file;
}

AtomicFile::AtomicFile(std::string target, std::string temp, int fd, int mode)
    : target_(std::move(target)),
      temp_(std::move(temp)),
      fd_(fd),
      mode_(mode) {}

AtomicFile::~AtomicFile() {
  if (fd_ >= 0) close(fd_);
  EndingSignalsHeld held;
  if (!committed_) unlink(temp_.c_str());
  GiveSlot(slot_);
}

namespace {
constexpr std::size_t kGatherSize = 1 << 20;
}  // namespace

bool AtomicFile::Write(std::string_view data) {
  if (fd_ < 0 || write_failed_) return false;
  if (pending_.size() + data.size() <= kGatherSize) {
    if (pending_.capacity() < kGatherSize) pending_.reserve(kGatherSize);
    pending_.append(data);
    return true;
  }
  if (!Flush()) return false;
  // A large piece goes out as it is, not copied first.
  if (data.size() >= kGatherSize) return WriteOut(data);
  pending_.append(data);
  return true;
}

bool AtomicFile::Flush() {
  const bool ok = WriteOut(pending_);
  pending_.clear();
  return ok;
}

bool AtomicFile::WriteOut(std::string_view data) {
  if (data.empty()) return true;
  const std::size_t size = data.size();
  while (!data.empty()) {
    ssize_t written = ::write(fd_, data.data(), data.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      error_ = Describe(errno);
      write_failed_ = true;
      return false;
    }
    data.remove_prefix(static_cast<std::size_t>(written));
  }
#ifdef SYNC_FILE_RANGE_WRITE
  // The disk starts on this part while the next is gathered, so the sync
  // at the commit waits for less.
  sync_file_range(fd_, static_cast<off_t>(flushed_), static_cast<off_t>(size),
                  SYNC_FILE_RANGE_WRITE);
#endif
  flushed_ += size;
  return true;
}

bool AtomicFile::Commit() {
  if (fd_ < 0 || committed_) return committed_;
  // Part of the content is missing: the target keeps what it had.
  if (write_failed_ || !Flush()) return false;
  // The owner and group of the file replaced, where this process may give
  // them (root may; an owner may give a group of its own); before the mode,
  // which a change of owner would clear of its set-id bits.
  // Each apart: a user who may not give the owner may still give the group.
  // Where neither may be given, the file is the saver's, as a new one is.
  if (owner_ != static_cast<uid_t>(-1) &&
      fchown(fd_, owner_, static_cast<gid_t>(-1)) != 0) {
  }
  if (group_ != static_cast<gid_t>(-1) &&
      fchown(fd_, static_cast<uid_t>(-1), group_) != 0) {
  }
  bool ok = fchmod(fd_, static_cast<mode_t>(mode_)) == 0 && fsync(fd_) == 0;
  if (!ok) error_ = Describe(errno);
  if (close(fd_) != 0 && ok) {
    ok = false;
    error_ = Describe(errno);
  }
  fd_ = -1;
  {
    EndingSignalsHeld held;
    if (ok && rename(temp_.c_str(), target_.c_str()) != 0) {
      ok = false;
      error_ = Describe(errno);
    }
    committed_ = ok;
    if (ok) {
      GiveSlot(slot_);
      slot_ = -1;
    }
  }
  return ok;
}

bool ReadWholeFile(const std::string& path, std::string& content) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  content.clear();
  char buffer[65536];
  for (;;) {
    ssize_t got = read(fd, buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      close(fd);
      return false;
    }
    if (got == 0) break;
    content.append(buffer, static_cast<std::size_t>(got));
  }
  close(fd);
  return true;
}

}  // namespace tabulon
