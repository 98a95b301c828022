#include "details/file_details.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <system_error>
#include <thread>

namespace tabulon {

namespace {

// Reads the status that is wanted into `details`; true when the file is
// then worth opening for its audio.
bool ReadStatus(const FileSystem& fs, bool audio, const std::string& path,
                DetailsWanted wanted, FileDetails& details) {
  if (!wanted.status && !audio) return false;
  // The status also tells whether the file may be opened: a pipe named
  // like a song would wait for a writer for ever.
  const std::optional<FileStatus> status = fs.GetFileStatus(path);
  if (!status) return false;
  if (wanted.status) {
    details.size_bytes = status->size;
    details.modified = status->modified;
  }
  // An empty file holds no audio.
  return audio && status->regular_file && status->size > 0;
}

// Files are read this many at once at most, the calling thread one of
// them: more buys little, since the disk and the kernel's caches are
// shared, and the machine has other work.
unsigned ThreadCount() {
  return std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
}

// Waking the other threads costs about as much as a few dozen status
// reads, or a fraction of one audio file's tags: below these counts the
// calling thread does the work alone.
constexpr std::size_t kManyStatuses = 64;
constexpr std::size_t kFewAudioFiles = 2;

}  // namespace

FileDetails ReadFileDetails(const FileSystem& fs, AudioTagReader* audio_reader,
                            const std::string& path, DetailsWanted wanted) {
  FileDetails details;
  const bool audio = wanted.audio && audio_reader != nullptr;
  if (ReadStatus(fs, audio, path, wanted, details)) {
    details.audio = audio_reader->Read(path, wanted.timing);
  }
  return details;
}

// Threads that wait for a batch, take its jobs one at a time by their
// index, and go back to waiting. A thread that wakes after every job of
// its batch was taken finds nothing left and is not waited for.
class DetailsReader::Pool {
 public:
  // Throws std::system_error when no thread can be started.
  explicit Pool(unsigned threads) {
    try {
      for (unsigned i = 0; i < threads; ++i) {
        threads_.emplace_back([this] { Serve(); });
      }
    } catch (...) {
      Stop();
      throw;
    }
  }
  ~Pool() { Stop(); }
  Pool(const Pool&) = delete;
  Pool& operator=(const Pool&) = delete;

  // Calls `job` with each index below `count`, here and on the pool's
  // threads; returns when every call has returned.
  void ForEach(std::size_t count, const std::function<void(std::size_t)>& job) {
    auto batch = std::make_shared<Batch>(job, count);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      batch_ = batch;
    }
    started_.notify_all();
    Work(*batch);
    std::unique_lock<std::mutex> lock(mutex_);
    finished_.wait(lock, [&] { return batch->done == count; });
    batch_.reset();
  }

 private:
  struct Batch {
    Batch(const std::function<void(std::size_t)>& job, std::size_t count)
        : job(job), count(count) {}
    const std::function<void(std::size_t)>& job;
    const std::size_t count;
    std::atomic<std::size_t> next = 0;
    std::atomic<std::size_t> done = 0;
  };

  void Serve() {
    std::unique_lock<std::mutex> lock(mutex_);
    std::shared_ptr<Batch> seen;
    for (;;) {
      started_.wait(lock,
                    [&] { return stopping_ || (batch_ && batch_ != seen); });
      if (stopping_) return;
      seen = batch_;
      lock.unlock();
      Work(*seen);
      lock.lock();
    }
  }

  // Each job writes a place of its own, so the order of the results is
  // that of the indices whoever runs them.
  void Work(Batch& batch) {
    for (std::size_t i = batch.next++; i < batch.count; i = batch.next++) {
      batch.job(i);
      if (++batch.done == batch.count) {
        std::lock_guard<std::mutex> lock(mutex_);
        finished_.notify_all();
      }
    }
  }

  void Stop() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
    }
    started_.notify_all();
    for (std::thread& thread : threads_) thread.join();
    threads_.clear();
  }

  std::vector<std::thread> threads_;
  std::mutex mutex_;
  std::condition_variable started_, finished_;
  std::shared_ptr<Batch> batch_;  // the batch at hand, if any
  bool stopping_ = false;
};

DetailsReader::DetailsReader(const FileSystem& fs, AudioTagReader* audio_reader,
                             DetailsWanted wanted)
    : fs_(fs), audio_reader_(audio_reader), wanted_(wanted) {
  audio_ = wanted.audio && audio_reader != nullptr;
  concurrent_ = (wanted.status || audio_) && fs.ConcurrentFileStatus() &&
                (!audio_ || audio_reader->ConcurrentReads()) &&
                ThreadCount() > 1;
}

DetailsReader::~DetailsReader() = default;

void DetailsReader::ForEach(std::size_t count, std::size_t worth,
                            const std::function<void(std::size_t)>& job) {
  if (concurrent_ && count >= worth && !pool_) {
    try {
      pool_ = std::make_unique<Pool>(ThreadCount() - 1);
    } catch (const std::system_error&) {
      concurrent_ = false;  // one thread it is
    }
  }
  if (pool_ && count >= worth) {
    pool_->ForEach(count, job);
    return;
  }
  for (std::size_t i = 0; i < count; ++i) job(i);
}

std::vector<FileDetails> DetailsReader::Read(
    const std::vector<std::string>& paths) {
  std::vector<FileDetails> out(paths.size());
  // The statuses first: they tell which files hold audio to read, and
  // most folders have too few files for threads to pay on statuses alone.
  std::vector<char> opens(paths.size(), 0);
  ForEach(paths.size(), kManyStatuses, [&](std::size_t i) {
    opens[i] = ReadStatus(fs_, audio_, paths[i], wanted_, out[i]);
  });
  std::vector<std::size_t> audio_files;
  for (std::size_t i = 0; i < paths.size(); ++i) {
    if (opens[i]) audio_files.push_back(i);
  }
  ForEach(audio_files.size(), kFewAudioFiles, [&](std::size_t k) {
    const std::size_t i = audio_files[k];
    out[i].audio = audio_reader_->Read(paths[i], wanted_.timing);
  });
  return out;
}

}  // namespace tabulon
