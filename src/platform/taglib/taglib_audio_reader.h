// Audio details read with TagLib.
#ifndef TABULON_PLATFORM_TAGLIB_TAGLIB_AUDIO_READER_H_
#define TABULON_PLATFORM_TAGLIB_TAGLIB_AUDIO_READER_H_

#include <optional>
#include <string>

#include "platform/audio_tags.h"

namespace tabulon {

// Knows a file's kind by its extension (mp3, flac, ogg, opus, m4a and the
// others TagLib reads) or, failing that, by its content; any other file is
// not audio.
class TagLibAudioReader : public AudioTagReader {
 public:
  TagLibAudioReader();
  std::optional<AudioInfo> Read(const std::string& path, bool timing) override;
  // Each read has a stream and a file of its own; what TagLib shares
  // between files is read only and counted atomically; a full path is
  // opened whatever the current directory.
  bool ConcurrentReads() const override { return true; }
};

}  // namespace tabulon

#endif  // TABULON_PLATFORM_TAGLIB_TAGLIB_AUDIO_READER_H_
