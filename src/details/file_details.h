// The details of one file in raw form: bytes, a time point, seconds and the
// tags as text. What the listing shows beside a name is made from this, and
// exports take it as it is.
#ifndef TABULON_DETAILS_FILE_DETAILS_H_
#define TABULON_DETAILS_FILE_DETAILS_H_

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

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
};

// Reads what is wanted of the file at `path` (a full path). Never fails:
// what cannot be read stays empty. `audio_reader` may be null.
FileDetails ReadFileDetails(const FileSystem& fs, AudioTagReader* audio_reader,
                            const std::string& path, DetailsWanted wanted);

}  // namespace tabulon

#endif  // TABULON_DETAILS_FILE_DETAILS_H_
