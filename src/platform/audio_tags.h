// Playing time, bit rate and tags of an audio file, as the details beside
// a name need them.
#ifndef TABULON_PLATFORM_AUDIO_TAGS_H_
#define TABULON_PLATFORM_AUDIO_TAGS_H_

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace tabulon {

// What could be read of one audio file; a field that could not be read is
// empty.
struct AudioInfo {
  std::optional<double> duration_seconds;
  std::optional<std::int32_t> bitrate_kbps;
  // UTF-8, as the tags hold them; empty when absent.
  std::string title;
  std::string artist;
  std::string album;
  std::uint32_t track = 0;  // 0 when absent

  friend bool operator==(const AudioInfo&, const AudioInfo&) = default;
};

class AudioTagReader {
 public:
  virtual ~AudioTagReader() = default;
  // Nothing for a file that is not audio of a known kind or cannot be read;
  // never throws, whatever the file holds. Without `timing`, only the tags:
  // no playing time or bit rate, which cost a look further into the file.
  virtual std::optional<AudioInfo> Read(const std::string& path,
                                        bool timing) = 0;
  // Whether Read may be called from several threads at once, for full
  // paths also while the owner thread changes the current directory.
  virtual bool ConcurrentReads() const { return false; }
};

// The reader of this build, or null where it has none (then audio files
// show only their size and date).
std::unique_ptr<AudioTagReader> MakeNativeAudioTagReader();

}  // namespace tabulon

#endif  // TABULON_PLATFORM_AUDIO_TAGS_H_
