// The details of one file in raw form: bytes, a time point, seconds and the
// tags as text. What the listing shows beside a name is made from this, and
// exports take it as it is.
#ifndef TABULON_DETAILS_FILE_DETAILS_H_
#define TABULON_DETAILS_FILE_DETAILS_H_

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio_tags.h"
#include "platform/file_system.h"

namespace tabulon {

struct FileDetails {
  // From the directory; empty when the file vanished or cannot be read.
  std::optional<std::uint64_t> size_bytes;
  std::optional<std::chrono::system_clock::time_point> modified;
  // Empty for a file that is not audio, or when audio was not asked for.
  // Tag texts are as the file holds them (see DetailText for display).
  std::optional<AudioInfo> audio;
};

// Which parts ReadFileDetails reads; the rest stays empty.
struct DetailsWanted {
  bool status = false;  // size and date
  bool audio = false;   // playing time, bit rate, tags
  // With audio: the playing time and bit rate too, not only the tags.
  bool timing = true;
};

// Reads what is wanted of the file at `path`. Never fails: what cannot be
// read stays empty. `audio_reader` may be null.
FileDetails ReadFileDetails(const FileSystem& fs, AudioTagReader* audio_reader,
                            const std::string& path, DetailsWanted wanted);

// The same of the file `name` of an open folder, whose full path is
// `path`: the status by the folder, the audio by the path.
FileDetails ReadFileDetails(const FolderHandle& folder,
                            AudioTagReader* audio_reader,
                            const std::string& name, const std::string& path,
                            DetailsWanted wanted);

// Reads the details of many files, a folder's worth at a time. Where the
// file system and the audio reader may be used from several threads, a few
// threads, kept for the reader's life, read several files at once; else
// one file after the other.
class DetailsReader {
 public:
  DetailsReader(const FileSystem& fs, AudioTagReader* audio_reader,
                DetailsWanted wanted);
  ~DetailsReader();
  DetailsReader(const DetailsReader&) = delete;
  DetailsReader& operator=(const DetailsReader&) = delete;

  // The details of each of `paths`, in the same order. Relative paths are
  // read from the current directory, which must stay where it is during
  // the call.
  std::vector<FileDetails> Read(const std::vector<std::string>& paths);

  // Starts reading the details of `names`, files of the current directory
  // whose full path is `folder` (ending in a separator); the caller may go
  // on to other folders at once. Where threads may be used, they read the
  // files by their full paths meanwhile; else they are read here and now.
  void Submit(const std::string& folder, const std::vector<std::string>& names);
  // The details of every file submitted since the last call, in the order
  // they were submitted, once all are read.
  std::vector<FileDetails> TakeSubmitted();
  // The same, each handed to `each` in turn as it stands, without a copy
  // of them all.
  void TakeSubmitted(const std::function<void(FileDetails&&)>& each);

 private:
  class Pool;
  class Background;
  // Calls `job` for each index below `count`, on several threads when
  // there are at least `worth` of them.
  void ForEach(std::size_t count, std::size_t worth,
               const std::function<void(std::size_t)>& job);

  const FileSystem& fs_;
  AudioTagReader* audio_reader_;
  DetailsWanted wanted_;
  bool audio_;  // audio wanted, and a reader to read it
  bool concurrent_;
  std::unique_ptr<Pool> pool_;  // started by the first batch worth it
  std::unique_ptr<Background> background_;  // started by the first Submit
  std::vector<FileDetails> submitted_;      // read here, one thread
};

}  // namespace tabulon

#endif  // TABULON_DETAILS_FILE_DETAILS_H_
