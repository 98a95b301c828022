// What the listing shows of each listed folder: the Options dialog edits
// them, the generator and the exports read them.
#ifndef TABULON_STATE_LISTING_OPTIONS_H_
#define TABULON_STATE_LISTING_OPTIONS_H_

#include <cstdint>
#include <string>

namespace tabulon {

struct ListingOptions {
  std::int32_t ListItemNames = 1;
  std::int32_t ListFolderNames = 1;
  std::int32_t IncludeExtensions = 0;
  std::int32_t IncludeEmptyFolders = 0;
  std::int32_t CompletePathForFolderNames = 0;
  std::int32_t ItemsLowerCase = 0;
  std::int32_t FoldersLowerCase = 0;
  std::int32_t ItemsUpperCase = 0;
  std::int32_t FoldersUpperCase = 0;
  std::string CurrentPattern = "*.mp3";
  std::int32_t SavedIndex = 0;
  // Files that match it are left out even where the pattern matches them;
  // ';' joins wildcards here as in CurrentPattern. Empty: none left out.
  std::string SkipPattern;
  // Each folder's header is indented one step more per level below the
  // highest listed folder.
  std::int32_t IndentByDepth = 0;
  // The most file lines a folder shows, then a line of how many more
  // match; 0: all of them.
  std::int32_t FileLimit = 0;
};

// The largest --file-limit.
inline constexpr std::int32_t kMaxFileLimit = 1000000;

}  // namespace tabulon

#endif  // TABULON_STATE_LISTING_OPTIONS_H_
