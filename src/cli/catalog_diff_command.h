// tabulon-list catalog diff: what changed since a catalog was made.
#ifndef TABULON_CLI_CATALOG_DIFF_COMMAND_H_
#define TABULON_CLI_CATALOG_DIFF_COMMAND_H_

#include <string>
#include <vector>

namespace tabulon::cli {

// `args` as RunCatalogCommand has them; the catalogs file is `file`. The
// exit status as diff has it: 0 the same, 1 different, 2 trouble.
int RunCatalogDiff(const std::vector<std::string>& args,
                   const std::string& file);

}  // namespace tabulon::cli

#endif  // TABULON_CLI_CATALOG_DIFF_COMMAND_H_
