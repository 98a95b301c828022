#include "platform/posix/mount_watch.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>
#include <thread>
#include <utility>

namespace tabulon {
namespace {

// The kernel marks an open mount table with POLLPRI and POLLERR once after
// each change of its namespace's mounts; the poll itself clears the mark.
class MountTableWatch : public DriveWatch {
 public:
  MountTableWatch(int table, int stop, std::function<void()> changed)
      : table_(table), stop_(stop), changed_(std::move(changed)) {
    thread_ = std::thread([this] { Run(); });
  }
  ~MountTableWatch() override {
    const std::uint64_t one = 1;
    (void)!write(stop_, &one, sizeof one);
    thread_.join();
    close(stop_);
    close(table_);
  }
  MountTableWatch(const MountTableWatch&) = delete;
  MountTableWatch& operator=(const MountTableWatch&) = delete;

 private:
  void Run() {
    for (;;) {
      pollfd fds[2] = {{table_, POLLPRI, 0}, {stop_, POLLIN, 0}};
      if (poll(fds, 2, -1) < 0) continue;
      if (fds[1].revents != 0) return;
      if (fds[0].revents & (POLLPRI | POLLERR)) changed_();
    }
  }

  int table_;
  int stop_;
  std::function<void()> changed_;
  std::thread thread_;
};

}  // namespace

std::unique_ptr<DriveWatch> WatchMountTable(const std::string& mount_table,
                                            std::function<void()> changed) {
  const int table = open(mount_table.c_str(), O_RDONLY | O_CLOEXEC);
  if (table < 0) return nullptr;
  const int stop = eventfd(0, EFD_CLOEXEC);
  if (stop < 0) {
    close(table);
    return nullptr;
  }
  return std::make_unique<MountTableWatch>(table, stop, std::move(changed));
}

}  // namespace tabulon
