// Builds without TagLib (Windows): no audio details.
#include "platform/audio_tags.h"

namespace tabulon {

std::unique_ptr<AudioTagReader> MakeNativeAudioTagReader() { return nullptr; }

}  // namespace tabulon
