// Rebuilds the listing from the listed nodes of the tree.
#ifndef TABULON_LISTING_LISTING_GENERATOR_H_
#define TABULON_LISTING_LISTING_GENERATOR_H_

#include <cstdint>
#include <functional>
#include <string>

#include "platform/rich_text.h"
#include "platform/tree_view.h"

namespace tabulon {

struct App;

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
};

inline constexpr char kLineBreak[] = "\r";
inline constexpr char kHeaderIndent[] = "    ";

void GenerateListing(App& app);
// Calls `visit` for each listed node present in the tree, in pre-order,
// the order of the listing.
void ForEachListedNode(App& app, const std::function<void(TreeItem)>& visit);
void ListOneFolder(App& app, TreeItem node, std::string& text);

// PathRemoveExtensionA: cut at the last '.', unless a space follows it.
std::string PathRemoveExtension(const std::string& name);

}  // namespace tabulon

#endif  // TABULON_LISTING_LISTING_GENERATOR_H_
