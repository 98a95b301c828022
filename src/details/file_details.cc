#include "details/file_details.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <iterator>
#include <list>
#include <mutex>
#include <system_error>
#include <thread>

namespace tabulon {

namespace {

// Reads the status that is wanted into `details`; true when the file is
// then worth opening for its audio.
bool TakeStatus(const std::optional<FileStatus>& status, bool audio,
                DetailsWanted wanted, FileDetails& details) {
  if (!status) return false;
  if (wanted.status) {
    details.size_bytes = status->size;
    details.modified = status->modified;
  }
  // An empty file holds no audio.
  return audio && status->regular_file && status->size > 0;
}

bool ReadStatus(const FileSystem& fs, bool audio, const std::string& path,
                DetailsWanted wanted, FileDetails& details) {
  if (!wanted.status && !audio) return false;
  // The status also tells whether the file may be opened: a pipe named
  // like a song would wait for a writer for ever.
  return TakeStatus(fs.GetFileStatus(path), audio, wanted, details);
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

// Submitted files go to the threads in chunks of about this many, so a
// thread wakes once for several folders of a library.
constexpr std::size_t kChunkFiles = 256;

// The kernel refuses a path this long or longer (PATH_MAX on Linux); such
// a file is read by its name from its folder instead.
constexpr std::size_t kLongestPath = 4096;

// Threads that serve an object's work until it stops them: each waits on
// `started_` under `mutex_` and returns once `stopping_` is set.
class Crew {
 protected:
  Crew() = default;
  ~Crew() = default;
  Crew(const Crew&) = delete;
  Crew& operator=(const Crew&) = delete;

  // Throws std::system_error when no thread can be started.
  void Start(unsigned threads, const std::function<void()>& serve) {
    try {
      for (unsigned i = 0; i < threads; ++i) threads_.emplace_back(serve);
    } catch (...) {
      Stop();
      throw;
    }
  }

  // Before the members the threads use are gone.
  void Stop() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
    }
    started_.notify_all();
    for (std::thread& thread : threads_) thread.join();
    threads_.clear();
  }

  std::mutex mutex_;
  std::condition_variable started_;
  bool stopping_ = false;

 private:
  std::vector<std::thread> threads_;
};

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

FileDetails ReadFileDetails(const FolderHandle& folder,
                            AudioTagReader* audio_reader,
                            const std::string& name, const std::string& path,
                            DetailsWanted wanted) {
  FileDetails details;
  const bool audio = wanted.audio && audio_reader != nullptr;
  if ((wanted.status || audio) &&
      TakeStatus(folder.GetFileStatus(name), audio, wanted, details)) {
    details.audio = audio_reader->Read(path, wanted.timing);
  }
  return details;
}

// Threads that wait for a batch, take its jobs one at a time by their
// index, and go back to waiting. A thread that wakes after every job of
// its batch was taken finds nothing left and is not waited for.
class DetailsReader::Pool : Crew {
 public:
  // Throws std::system_error when no thread can be started.
  explicit Pool(unsigned threads) {
    Start(threads, [this] { Serve(); });
  }
  ~Pool() { Stop(); }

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

  std::condition_variable finished_;
  std::shared_ptr<Batch> batch_;  // the batch at hand, if any
};

// Threads that read submitted files by their full paths while the owner
// goes on, one chunk at a time; the owner reads the rest when it waits.
class DetailsReader::Background : Crew {
 public:
  Background(const FileSystem& fs, AudioTagReader* audio_reader,
             DetailsWanted wanted, unsigned threads)
      : fs_(fs), audio_reader_(audio_reader), wanted_(wanted) {
    Start(threads, [this] { Serve(); });
  }
  ~Background() { Stop(); }

  void Add(const std::string& folder, const std::vector<std::string>& names) {
    if (chunks_.empty() || chunks_.back().sealed) {
      // The threads step through the list's links under the lock.
      std::lock_guard<std::mutex> lock(mutex_);
      chunks_.emplace_back();
      if (next_ == chunks_.end()) next_ = std::prev(chunks_.end());
    }
    Chunk& chunk = chunks_.back();
    if (chunk.ends.empty()) {
      const std::size_t files = std::max(kChunkFiles, names.size());
      chunk.ends.reserve(files);
      chunk.paths.reserve(files * (folder.size() + 32));
    }
    for (const std::string& name : names) {
      // One buffer for the chunk's paths, and the details made by the
      // thread that reads them: the owner walks on meanwhile, and each
      // allocation of its own is time taken from the walk.
      chunk.paths.append(folder).append(name);
      chunk.ends.push_back(chunk.paths.size());
      // Too long for the kernel: by its name, here, from its folder.
      if (folder.size() + name.size() >= kLongestPath) {
        chunk.early.emplace_back(chunk.ends.size() - 1, FileDetails());
        ReadOne(name, chunk.early.back().second);
      }
    }
    if (chunk.ends.size() >= kChunkFiles) Seal();
  }

  void Take(const std::function<void(FileDetails&&)>& each) {
    if (!chunks_.empty() && !chunks_.back().sealed) Seal();
    // The owner helps with what no thread has taken yet.
    while (Chunk* chunk = Next()) Work(*chunk);
    {
      std::unique_lock<std::mutex> lock(mutex_);
      finished_.wait(lock, [&] { return done_ == sealed_; });
    }
    for (Chunk& chunk : chunks_) {
      for (FileDetails& details : chunk.details) each(std::move(details));
    }
    std::lock_guard<std::mutex> lock(mutex_);
    chunks_.clear();
    next_ = chunks_.begin();
    sealed_ = done_ = 0;
  }

 private:
  struct Chunk {
    std::string paths;              // one after the other
    std::vector<std::size_t> ends;  // where each ends in `paths`
    std::vector<FileDetails> details;
    // Read already by the owner, by index.
    std::vector<std::pair<std::size_t, FileDetails>> early;
    bool sealed = false;  // in the threads' hands
  };

  void ReadOne(const std::string& path, FileDetails& details) {
    details = ReadFileDetails(fs_, audio_reader_, path, wanted_);
  }

  void Seal() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      chunks_.back().sealed = true;
      ++sealed_;
      if (idle_ == 0) return;
    }
    started_.notify_one();
  }

  // Whether the first chunk not taken is sealed; under the lock. The one
  // the owner fills is not.
  bool Ready() const { return next_ != chunks_.end() && next_->sealed; }

  // The next sealed chunk no one has taken, or null.
  Chunk* Next() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!Ready()) return nullptr;
    return &*next_++;
  }

  void Work(Chunk& chunk) {
    chunk.details.resize(chunk.ends.size());
    auto early = chunk.early.begin();
    std::string path;
    std::size_t start = 0;
    for (std::size_t i = 0; i < chunk.ends.size(); ++i) {
      if (early != chunk.early.end() && early->first == i) {
        chunk.details[i] = std::move(early->second);
        ++early;
      } else {
        path.assign(chunk.paths, start, chunk.ends[i] - start);
        ReadOne(path, chunk.details[i]);
      }
      start = chunk.ends[i];
    }
    std::lock_guard<std::mutex> lock(mutex_);
    if (++done_ == sealed_) finished_.notify_all();
  }

  void Serve() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      ++idle_;
      started_.wait(lock, [&] { return stopping_ || Ready(); });
      --idle_;
      if (stopping_) return;
      Chunk& chunk = *next_++;
      lock.unlock();
      Work(chunk);
      lock.lock();
    }
  }

  const FileSystem& fs_;
  AudioTagReader* audio_reader_;
  const DetailsWanted wanted_;
  // Only the owner adds chunks; a list keeps them in place meanwhile.
  std::list<Chunk> chunks_;
  std::condition_variable finished_;
  // The first chunk not taken: sealed, being filled, or the end.
  std::list<Chunk>::iterator next_ = chunks_.end();
  std::size_t sealed_ = 0, done_ = 0;
  unsigned idle_ = 0;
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

void DetailsReader::Submit(const std::string& folder,
                           const std::vector<std::string>& names) {
  if (names.empty()) return;
  if (concurrent_ && !background_) {
    try {
      background_ = std::make_unique<Background>(fs_, audio_reader_, wanted_,
                                                 ThreadCount() - 1);
    } catch (const std::system_error&) {
      concurrent_ = false;
    }
  }
  if (background_) {
    background_->Add(folder, names);
    return;
  }
  std::vector<FileDetails> read = Read(names);
  for (FileDetails& details : read) submitted_.push_back(std::move(details));
}

std::vector<FileDetails> DetailsReader::TakeSubmitted() {
  std::vector<FileDetails> out;
  TakeSubmitted(
      [&](FileDetails&& details) { out.push_back(std::move(details)); });
  return out;
}

void DetailsReader::TakeSubmitted(
    const std::function<void(FileDetails&&)>& each) {
  std::vector<FileDetails> read = std::move(submitted_);
  submitted_.clear();
  for (FileDetails& details : read) each(std::move(details));
  if (background_) background_->Take(each);
}

}  // namespace tabulon
