#include "platform/taglib/taglib_audio_reader.h"

#include <taglib/audioproperties.h>
#include <taglib/fileref.h>
#include <taglib/tag.h>
#include <taglib/tdebuglistener.h>
#include <taglib/tstring.h>

#include <exception>
#include <memory>

namespace tabulon {
namespace {

// TagLib reports damaged files on standard error; a damaged file only has
// fewer details here.
class SilentListener : public TagLib::DebugListener {
 public:
  void printMessage(const TagLib::String&) override {}
};

std::string Utf8(const TagLib::String& text) { return text.to8Bit(true); }

}  // namespace

TagLibAudioReader::TagLibAudioReader() {
  static SilentListener listener;
  TagLib::setDebugListener(&listener);
}

std::optional<AudioInfo> TagLibAudioReader::Read(const std::string& path) {
  try {
    // Fast: the playing time from the headers, not from a scan of the file.
    TagLib::FileRef file(path.c_str(), true,
                         TagLib::AudioProperties::ReadStyle::Fast);
    if (file.isNull()) return std::nullopt;
    AudioInfo info;
    if (const TagLib::AudioProperties* audio = file.audioProperties()) {
      const int milliseconds = audio->lengthInMilliseconds();
      if (milliseconds > 0) info.duration_seconds = milliseconds / 1000.0;
      if (audio->bitrate() > 0) info.bitrate_kbps = audio->bitrate();
    }
    if (const TagLib::Tag* tag = file.tag()) {
      info.title = Utf8(tag->title());
      info.artist = Utf8(tag->artist());
      info.album = Utf8(tag->album());
      info.track = tag->track();
    }
    return info;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

std::unique_ptr<AudioTagReader> MakeNativeAudioTagReader() {
  return std::make_unique<TagLibAudioReader>();
}

}  // namespace tabulon
