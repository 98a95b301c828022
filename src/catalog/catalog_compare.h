// Comparing a catalog with its disc or another catalog, as the command line
// and both windows do it: where the disc is now, the comparison itself and
// its rows for scripts.
#ifndef TABULON_CATALOG_CATALOG_COMPARE_H_
#define TABULON_CATALOG_CATALOG_COMPARE_H_

#include <optional>
#include <string>

#include "catalog/catalog_diff.h"
#include "platform/audio_tags.h"
#include "platform/catalog_store.h"
#include "platform/file_system.h"
#include "platform/progress.h"

namespace tabulon {

// Where the catalog's disc is now: by its file-system UUID, else at its
// recorded place when no other volume is there; and how it was found.
// Empty when it is not there.
std::string FindCatalogDisc(const CatalogInfo& info, std::string& how);

// Where the catalog's disc would be if it were the drive `drive` (a full
// path ending in a separator): the recorded root when it is on that drive,
// else the same folder below the drive as below the volume's mount point
// when scanned, else the drive itself.
std::string CatalogPlaceOnDrive(const CatalogInfo& info,
                                const std::string& drive);

// What the catalog is compared with: the catalog named `catalog` of the
// same store, or else the folder `folder` (a full path), read at the
// catalog's own level of details.
struct CompareTarget {
  std::string folder;
  std::string catalog;
};

// What changed from the catalog `info` to the target; nothing when the
// progress stopped the walk. Throws CatalogError when the other catalog is
// not there.
std::optional<Diff> CompareCatalog(CatalogSession& session,
                                   const CatalogInfo& info,
                                   const CompareTarget& target, FileSystem& fs,
                                   AudioTagReader* audio, Progress& progress);

// The comparison as CSV (`json` false) or JSON rows: change, catalog,
// folder, name, old size, new size, old modified, new modified and, for a
// move, the old folder; folders under the catalog's `root`.
std::string DiffDataBytes(const Diff& diff, const std::string& catalog,
                          const std::string& root, bool json);

}  // namespace tabulon

#endif  // TABULON_CATALOG_CATALOG_COMPARE_H_
