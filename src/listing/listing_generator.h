// Rebuilds the listing from the listed nodes of the tree.
#ifndef TABULON_LISTING_LISTING_GENERATOR_H_
#define TABULON_LISTING_LISTING_GENERATOR_H_

#include <functional>
#include <string>

#include "platform/rich_text.h"
#include "platform/tree_view.h"
#include "state/listing_options.h"

namespace tabulon {

struct App;

inline constexpr char kLineBreak[] = "\r";
inline constexpr char kHeaderIndent[] = "    ";

// The last line of a listing whose rebuild was stopped before its end.
inline constexpr char kIncompleteNote[] = "[Incomplete listing: cancelled]";

// Stopped by the progress (the user's Cancel), it lists the folders up to
// there and ends with kIncompleteNote.
void GenerateListing(App& app);
// Calls `visit` for each listed node present in the tree, in pre-order,
// the order of the listing.
void ForEachListedNode(App& app, const std::function<void(TreeItem)>& visit);
void ListOneFolder(App& app, TreeItem node, std::string& text);

// PathRemoveExtensionA: cut at the last '.', unless a space follows it.
std::string PathRemoveExtension(const std::string& name);

}  // namespace tabulon

#endif  // TABULON_LISTING_LISTING_GENERATOR_H_
