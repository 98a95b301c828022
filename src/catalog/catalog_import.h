// A catalog made of a JSON listing that tabulon-list --format json wrote:
// its folders, with the files it listed and their details.
#ifndef TABULON_CATALOG_CATALOG_IMPORT_H_
#define TABULON_CATALOG_CATALOG_IMPORT_H_

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "catalog/catalog_scan.h"

namespace tabulon {

struct ImportedListing {
  std::string pattern;
  // Rooted at "/": each folder's path is its full path less the first '/'.
  Scan scan;
};

// A listing larger than this is refused before it is read.
inline constexpr std::size_t kLargestImport = std::size_t{1} << 30;

// Reads the JSON text; the reason it is refused ("line 12: ..."), or
// nothing when it is a listing as tabulon-list writes them.
std::optional<std::string> ParseJsonListing(std::string_view text,
                                            ImportedListing& listing);

}  // namespace tabulon

#endif  // TABULON_CATALOG_CATALOG_IMPORT_H_
