// What can be learnt of the volume that holds a folder: its label, its
// identity, its file system and how full it is.
#ifndef TABULON_PLATFORM_VOLUME_FACTS_H_
#define TABULON_PLATFORM_VOLUME_FACTS_H_

#include <string>

#include "platform/catalog_store.h"

namespace tabulon {

// The facts of the volume that holds `folder` (a full path); what cannot
// be read stays empty.
VolumeFacts ReadVolumeFacts(const std::string& folder);

// Where the volume with the file-system UUID (or serial) `uuid` is mounted
// now, ending in a separator; empty when it is not.
std::string MountPointOfVolume(const std::string& uuid);

}  // namespace tabulon

#endif  // TABULON_PLATFORM_VOLUME_FACTS_H_
