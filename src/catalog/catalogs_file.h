// Where the user's catalogs are kept unless another file is named.
#ifndef TABULON_CATALOG_CATALOGS_FILE_H_
#define TABULON_CATALOG_CATALOGS_FILE_H_

#include <string>

namespace tabulon {

// $XDG_DATA_HOME/Tabulon/catalogs.db, ~/.local/share without it;
// %APPDATA%\Tabulon\catalogs.db on Windows.
std::string DefaultCatalogsFile();

}  // namespace tabulon

#endif  // TABULON_CATALOG_CATALOGS_FILE_H_
