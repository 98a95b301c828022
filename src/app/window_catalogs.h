// The catalogs a window shows under its "Catalogs" node: read from a
// catalogs file, made from a node's folder, and a catalog's folder found
// again. Both windows do it so; they ask the questions and tell the
// errors in their own words.
#ifndef TABULON_APP_WINDOW_CATALOGS_H_
#define TABULON_APP_WINDOW_CATALOGS_H_

#include <string>

#include "catalog/catalog_sources.h"
#include "platform/catalog_store.h"
#include "state/app.h"

namespace tabulon {

// Shows the catalogs of `file` in place of those shown; a file not made
// yet shows none. Throws CatalogError when the file cannot be read: the
// catalogs shown then stay as they were.
void OpenWindowCatalogs(App& app, CatalogSources& sources,
                        const std::string& file);

// Which item the node menu has for the node: "Catalog Drive..." on a drive,
// "Catalog Folder..." on another live folder, none on the top nodes and in
// a catalog.
enum class CatalogItem { kNone, kDrive, kFolder };
CatalogItem CatalogItemOf(App& app, TreeItem node);

// A name a catalog may have: UTF-8 text with no control characters.
bool FitsAsCatalogName(const std::string& name);

// The name offered for a catalog of `folder` (a full path): the volume's
// label, else the folder's own name, else its path.
std::string OfferedCatalogName(const std::string& label,
                               const std::string& folder, char separator);

enum class CatalogOutcome { kMade, kCancelled, kNameTaken };

// Walks the node's folder on `live`, the disk whichever source the tree
// read last, with the window's progress, into the new catalog `info` of
// `file`, and shows it. Cancelled, nothing is written; a name already
// taken is refused before the walk. Throws CatalogError.
CatalogOutcome CatalogNodeFolder(App& app, CatalogSources& sources,
                                 FileSystem& live, const std::string& file,
                                 TreeItem node, CatalogInfo info);

// Opens and selects the folder that had `path` when the catalog `name` was
// scanned; false when there is no such catalog or folder.
bool ShowCatalogFolder(App& app, const std::string& name,
                       const std::string& path);

}  // namespace tabulon

#endif  // TABULON_APP_WINDOW_CATALOGS_H_
