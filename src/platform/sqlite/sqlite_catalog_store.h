// The catalogs in one SQLite database file.
#ifndef TABULON_PLATFORM_SQLITE_SQLITE_CATALOG_STORE_H_
#define TABULON_PLATFORM_SQLITE_SQLITE_CATALOG_STORE_H_

#include <memory>
#include <string>

#include "platform/catalog_store.h"

namespace tabulon {

// The newest layout of the file this build writes; older files are brought
// up to it when opened, newer ones refused.
inline constexpr int kCatalogSchemaVersion = 4;

// Opens the file at `path`, making it (and its folder) when `create` and it
// is not there. Throws CatalogError when it cannot be opened, is not a
// catalogs file, or is of a newer layout.
std::unique_ptr<CatalogStore> OpenSqliteCatalogStore(const std::string& path,
                                                     bool create);

}  // namespace tabulon

#endif  // TABULON_PLATFORM_SQLITE_SQLITE_CATALOG_STORE_H_
