// Printing the listing.
#ifndef TABULON_OUTPUT_PRINT_LISTING_H_
#define TABULON_OUTPUT_PRINT_LISTING_H_

#include <optional>
#include <string>

#include "platform/print_surface.h"
#include "platform/rich_text.h"
#include "state/contexts.h"

namespace tabulon {

inline constexpr Rect PrintMargins{360, 360, 360,
                                   302};  // left, top, right, bottom

// PageRect for a device; nothing when it reports no resolution.
std::optional<Rect> ComputePageRect(const PrintSurface& surface);

void PrintListing(const PrintContext& ctx);
// The pages Print would produce for the whole listing, in the platform's
// preview, from which they can be printed too. The selection stays.
void PreviewListing(const PrintContext& ctx);
// Lets the user choose the page layout for the rest of the run.
void RunPageSetup(const PrintContext& ctx);

// The title a heading shows when the user typed none: the name of the
// first listed folder in the tree, or nothing.
std::string FirstListedFolderName(const PrintContext& ctx);
// Today's date as a heading shows it: "23 December 2026", in German
// "23. Dezember 2026", in French "23 décembre 2026".
std::string TodayText();

}  // namespace tabulon

#endif  // TABULON_OUTPUT_PRINT_LISTING_H_
