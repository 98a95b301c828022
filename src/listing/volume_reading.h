// A drive's volume facts read on a thread of their own and waited for a
// while, so that a drive that does not answer (a network server gone, a
// disc that does not spin up) never holds up the window.
#ifndef TABULON_LISTING_VOLUME_READING_H_
#define TABULON_LISTING_VOLUME_READING_H_

#include <chrono>
#include <optional>
#include <string>

#include "platform/catalog_store.h"
#include "platform/file_system.h"

namespace tabulon {

// How long a header waits for its drive's facts, and a tooltip for a label.
inline constexpr std::chrono::milliseconds kVolumeWait{2000};
inline constexpr std::chrono::milliseconds kLabelWait{300};

// fs.ReadVolume(root), or nothing when it did not answer within `wait`.
// A read that does not answer goes on by itself; while it does, asking for
// the same drive again waits for that read rather than starting another.
std::optional<VolumeFacts> ReadVolumeWithin(const FileSystem& fs,
                                            const std::string& root,
                                            std::chrono::milliseconds wait);

// The drive's label for its tooltip; empty when it has none or did not
// answer within kLabelWait.
std::string ReadVolumeLabel(const FileSystem& fs, const std::string& root);

}  // namespace tabulon

#endif  // TABULON_LISTING_VOLUME_READING_H_
