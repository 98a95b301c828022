#include "listing/volume_reading.h"

#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

namespace tabulon {
namespace {

struct Read {
  std::mutex mutex;
  std::condition_variable answered;
  std::optional<VolumeFacts> facts;
};

using ReadKey = std::pair<const FileSystem*, std::string>;

// The reads still running, by file system and drive.
std::mutex running_mutex;
std::map<ReadKey, std::shared_ptr<Read>>& Running() {
  static auto* running = new std::map<ReadKey, std::shared_ptr<Read>>;
  return *running;
}

}  // namespace

std::optional<VolumeFacts> ReadVolumeWithin(const FileSystem& fs,
                                            const std::string& root,
                                            std::chrono::milliseconds wait) {
  const ReadKey key{&fs, root};
  std::shared_ptr<Read> read;
  {
    std::lock_guard lock(running_mutex);
    std::shared_ptr<Read>& slot = Running()[key];
    if (!slot) {
      slot = std::make_shared<Read>();
      // What it reads is chosen here, on the caller's thread.
      std::function<VolumeFacts()> reading = fs.ReadVolumeLater(root);
      std::thread([key, read = slot, reading = std::move(reading)] {
        VolumeFacts facts = reading();
        {
          std::lock_guard lock(read->mutex);
          read->facts = std::move(facts);
        }
        read->answered.notify_all();
        std::lock_guard lock(running_mutex);
        auto found = Running().find(key);
        if (found != Running().end() && found->second == read) {
          Running().erase(found);
        }
      }).detach();
    }
    read = slot;
  }
  std::unique_lock lock(read->mutex);
  read->answered.wait_for(lock, wait, [&] { return read->facts.has_value(); });
  return read->facts;
}

std::string ReadVolumeLabel(const FileSystem& fs, const std::string& root) {
  const std::optional<VolumeFacts> facts =
      ReadVolumeWithin(fs, root, kLabelWait);
  return facts ? facts->label : "";
}

}  // namespace tabulon
