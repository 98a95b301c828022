// Rebuilds the listing from the listed nodes of the tree.
#ifndef TABULON_LISTING_LISTING_GENERATOR_H_
#define TABULON_LISTING_LISTING_GENERATOR_H_

#include <cstdint>
#include <string>

#include "platform/catalog_store.h"
#include "platform/rich_text.h"
#include "platform/tree_view.h"
#include "state/contexts.h"
#include "state/listing_options.h"

namespace tabulon {

inline constexpr char kLineBreak[] = "\r";
inline constexpr char kHeaderIndent[] = "    ";
// What a tab in a name is shown as beside details, where a tab starts a
// cell: U+2409, the picture of the character.
inline constexpr char kTabPicture[] = "\u2409";
// What "Indent by depth" adds to a header for each level below the highest
// listed folder.
inline constexpr char kNestingStep[] = "    ";

// The last line of a listing whose rebuild was stopped before its end.
inline constexpr char kIncompleteNote[] = "[Incomplete listing: cancelled]";

// Stopped by the progress (the user's Cancel), it lists the folders up to
// there and ends with kIncompleteNote.
void GenerateListing(const ListingContext& ctx);
void ListOneFolder(const ListingContext& ctx, TreeItem node, std::string& text);

// The line after a folder's first FileLimit files: "... and 12 more".
std::string MoreFilesText(std::uint64_t more);

// "Music, ext4, 931 GB, 12.3 GB free", without what is not known.
std::string VolumeDetailsText(const VolumeFacts& volume);

// PathRemoveExtensionA: cut at the last '.', unless a space follows it.
std::string PathRemoveExtension(const std::string& name);

}  // namespace tabulon

#endif  // TABULON_LISTING_LISTING_GENERATOR_H_
