// Which files of a folder a listing lists: the pattern's
// wildcards, less those of the skip list. The listing and the data formats
// both go through here, so they always hold the same files.
#ifndef TABULON_LISTING_LISTED_FILE_SEARCH_H_
#define TABULON_LISTING_LISTED_FILE_SEARCH_H_

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "listing/listing_generator.h"
#include "platform/file_system.h"
#include "text/pattern_list.h"

namespace tabulon {

// The names of the files that a wildcard matches, by `find` (a wildcard
// to the folder's search, or null).
template <typename Find>
void AddMatchingFiles(Find& find, const std::string& wildcard,
                      std::unordered_set<std::string>& names) {
  std::unique_ptr<DirectorySearch> search = find(wildcard);
  if (!search) return;
  do {
    if (!search->Entry().is_directory) names.insert(search->Entry().name);
  } while (search->Next());
}

// Calls `opened` once the folder's search has begun, then `visit` for each
// file of the folder that `find` searches (a wildcard to the folder's
// search, or null) that the options list, in the folder's order, until it
// returns false. A single wildcard and no skip list is one search of the
// folder, as it always was; otherwise each wildcard is searched for as a
// pattern of its own, so every one keeps the platform's own matching rules.
template <typename Find, typename Opened, typename Visit>
void ForEachListedFileBy(Find find, const ListingOptions& options,
                         Opened opened, Visit visit) {
  const std::vector<std::string> skip =
      SplitPatternList(options.SkipPattern).wildcards;
  std::vector<std::string> wildcards{options.CurrentPattern};
  if (!IsSingleWildcard(options.CurrentPattern)) {
    wildcards = SplitPatternList(options.CurrentPattern).wildcards;
    if (wildcards.empty()) return;
  }
  std::unordered_set<std::string> skipped;
  for (const std::string& wildcard : skip) {
    AddMatchingFiles(find, wildcard, skipped);
  }
  std::unordered_set<std::string> matched;
  if (wildcards.size() > 1) {
    for (const std::string& wildcard : wildcards) {
      AddMatchingFiles(find, wildcard, matched);
    }
  }
  // Several wildcards take the order of the whole folder.
  std::unique_ptr<DirectorySearch> search =
      find(wildcards.size() > 1 ? std::string("*") : wildcards[0]);
  if (!search) return;
  opened();
  do {
    const FindEntry& entry = search->Entry();
    if (entry.is_directory) continue;
    if (wildcards.size() > 1 && matched.count(entry.name) == 0) continue;
    if (skipped.count(entry.name) != 0) continue;
    if (!visit(entry)) return;
  } while (search->Next());
}

// The same over the current folder.
template <typename Opened, typename Visit>
void ForEachListedFile(FileSystem& fs, const ListingOptions& options,
                       Opened opened, Visit visit) {
  ForEachListedFileBy(
      [&fs](const std::string& wildcard) { return fs.FindFirst(wildcard); },
      options, opened, visit);
}

}  // namespace tabulon

#endif  // TABULON_LISTING_LISTED_FILE_SEARCH_H_
