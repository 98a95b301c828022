// Root reads and writes through any permission bits, and CI runs as root.
// These take the overriding rights out of the calling thread's effective
// set for a while, so that a folder or file without permission is refused
// to this test as it would be to a user; and they say when that is not
// possible here, so the test can say why it skips.
#ifndef TABULON_TESTS_FAULTS_FILE_RIGHTS_H_
#define TABULON_TESTS_FAULTS_FILE_RIGHTS_H_

#include <dirent.h>
#include <fcntl.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstring>
#include <string>

namespace tabulon::testing {

class PermissionsApply {
 public:
  PermissionsApply() {
    header_.version = _LINUX_CAPABILITY_VERSION_3;
    header_.pid = 0;  // this thread
    if (syscall(SYS_capget, &header_, saved_) != 0) return;
    __user_cap_data_struct reduced[2];
    std::memcpy(reduced, saved_, sizeof reduced);
    for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER}) {
      reduced[cap / 32].effective &= ~(1u << (cap % 32));
    }
    active_ = syscall(SYS_capset, &header_, reduced) == 0;
  }
  ~PermissionsApply() {
    if (active_) syscall(SYS_capset, &header_, saved_);
  }
  PermissionsApply(const PermissionsApply&) = delete;
  PermissionsApply& operator=(const PermissionsApply&) = delete;

 private:
  __user_cap_header_struct header_{};
  __user_cap_data_struct saved_[2]{};
  bool active_ = false;
};

// Whether the folder really cannot be listed now, or the file opened for
// writing.
inline bool CannotList(const std::string& folder) {
  DIR* dir = opendir(folder.c_str());
  if (dir != nullptr) closedir(dir);
  return dir == nullptr;
}

inline bool CannotWrite(const std::string& file) {
  int fd = open(file.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd >= 0) close(fd);
  return fd < 0;
}

}  // namespace tabulon::testing

#endif  // TABULON_TESTS_FAULTS_FILE_RIGHTS_H_
