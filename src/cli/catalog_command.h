// tabulon-list catalog ...: making, keeping and listing catalogs of discs.
#ifndef TABULON_CLI_CATALOG_COMMAND_H_
#define TABULON_CLI_CATALOG_COMMAND_H_

#include <string>
#include <vector>

#include "cli/arguments.h"
#include "platform/catalog_store.h"

namespace tabulon::cli {

// Whether the arguments are a catalog command: "catalog" first, after any
// --catalogs FILE.
bool IsCatalogCommand(const std::vector<std::string>& args);

// The exit status.
int RunCatalogCommand(const std::vector<std::string>& args);

// The listing of --catalog NAME: the folders given (recorded paths) or
// the catalog's root, listed as from the disc.
int RunCatalogListing(const Invocation& invocation);
// The same; with `unread_too`, a folder that could not be read when the
// catalog was made is listed as such, as a walk reaches it.
int RunCatalogListing(const Invocation& invocation, bool unread_too);

// $XDG_DATA_HOME/Tabulon/catalogs.db, ~/.local/share without it.
std::string DefaultCatalogsFile();

}  // namespace tabulon::cli

#endif  // TABULON_CLI_CATALOG_COMMAND_H_
