// Comparing a catalog with its disc or with another catalog: per folder,
// the files added, removed and changed, the folders added and removed, and
// the files moved from one folder to another.
#ifndef TABULON_CATALOG_CATALOG_DIFF_H_
#define TABULON_CATALOG_CATALOG_DIFF_H_

#include <optional>
#include <string>
#include <vector>

#include "catalog/catalog_scan.h"
#include "platform/catalog_store.h"
#include "platform/rich_text.h"

namespace tabulon {

enum class DiffChange {
  kFolderRemoved,
  kFolderAdded,
  kRemoved,
  kAdded,
  kChanged,
  kMoved,  // into this folder, from `from_folder`
};

struct DiffEntry {
  DiffChange change = DiffChange::kAdded;
  std::string folder;  // relative to the roots: "" or ending in '/'
  std::string name;    // of the file, or of the folder added or removed
  std::string from_folder;
  std::optional<CatalogFile> old_file;
  std::optional<CatalogFile> new_file;
};

struct Diff {
  // In the order of the folder tree, and by kind and name in each folder.
  std::vector<DiffEntry> entries;
  // Folders of either side whose contents are not known: not entered, or
  // not read. A difference may hide there.
  std::vector<std::string> unreadable;
};

// A catalog as a scan of its disc, for a comparison.
Scan ReadCatalogScan(CatalogSession& session, const CatalogInfo& info);

// What changed from `before` to `after`, folder by folder relative to their
// roots. The playing time and tags count where both files have them.
Diff CompareScans(const Scan& before, const Scan& after);

// The comparison as a listing: a header in `folder_style` for each folder
// with changes (its path under `root`), then a line for each change in
// `item_style` and the colour of its kind: "+" added, "-" removed, "~"
// changed (and what changed, after a tab), ">" moved here (and from where).
void WriteDiffListing(RichText& listing, const Diff& diff,
                      const std::string& root, const CHARFORMAT& folder_style,
                      const CHARFORMAT& item_style);

// The colour of each kind of change in the listing.
COLORREF DiffColor(DiffChange change);

// The word scripts read for each kind: "added", "removed", "changed",
// "moved", "folder added", "folder removed".
const char* DiffChangeName(DiffChange change);

}  // namespace tabulon

#endif  // TABULON_CATALOG_CATALOG_DIFF_H_
