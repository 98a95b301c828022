// The listed folders' files as one web page to browse and search offline:
// a folder tree, the chosen folder's files, sorting, search and export, all
// by script and style sheet of our own inside the page.
#ifndef TABULON_FORMATS_WEBPAGE_WRITER_H_
#define TABULON_FORMATS_WEBPAGE_WRITER_H_

#include <string>
#include <vector>

#include "details/detail_options.h"
#include "formats/data_writers.h"
#include "formats/listed_files.h"
#include "state/detail_options.h"

namespace tabulon {

// What the page shows besides the files.
struct WebPageSource {
  std::string pattern;
  // The drives the folders are on, each ending in the separator; each is a
  // root of the page's tree. A folder on none of them gets a root of its
  // own, the part of its path up to the first separator.
  std::vector<std::string> roots;
  // The details beside each name, in order.
  std::vector<DetailColumn> columns;
  char separator = '/';
};

// The page. Its data is one compact JSON value in a
// <script type="application/json"> element:
//   {"pattern": P, "sep": "/", "columns": ["size", ...],
//    "nodes": [[parent, name, files?], ...]}
// Nodes come in tree order, each after its parent (-1 for a root); a listed
// folder has its files as [name, value per column], a folder on the way to
// one has none. Sizes are bytes, dates seconds since 1970 (UTC), playing
// times seconds; a detail the file has not is null, a tag "". Names and
// tags read as the listing shows them (U+FFFD for a byte that is not
// UTF-8), and every '<', U+2028 and U+2029 is escaped, so no name can end
// the element.
TextParts WriteWebPageParts(const WebPageSource& source,
                            const std::vector<FolderRecord>& folders);
std::string WriteWebPage(const WebPageSource& source,
                         const std::vector<FolderRecord>& folders);

}  // namespace tabulon

#endif  // TABULON_FORMATS_WEBPAGE_WRITER_H_
