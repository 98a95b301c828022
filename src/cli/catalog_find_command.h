// tabulon-list catalog find: which catalog holds a name.
#ifndef TABULON_CLI_CATALOG_FIND_COMMAND_H_
#define TABULON_CLI_CATALOG_FIND_COMMAND_H_

#include <string>
#include <vector>

namespace tabulon::cli {

// `args` as RunCatalogCommand has them ("catalog" and "find" among them);
// the catalogs file is `file`. The exit status: 0 when something was
// found, 1 when nothing was, as locate has it.
int RunCatalogFind(const std::vector<std::string>& args,
                   const std::string& file);

}  // namespace tabulon::cli

#endif  // TABULON_CLI_CATALOG_FIND_COMMAND_H_
