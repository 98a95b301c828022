// Printing the listing.
#ifndef TABULON_OUTPUT_PRINT_LISTING_H_
#define TABULON_OUTPUT_PRINT_LISTING_H_

#include <optional>

#include "platform/print_surface.h"
#include "platform/rich_text.h"

namespace tabulon {

struct App;

inline constexpr Rect PrintMargins{360, 360, 360,
                                   302};  // left, top, right, bottom

// PageRect for a device; nothing when it reports no resolution.
std::optional<Rect> ComputePageRect(const PrintSurface& surface);

void PrintListing(App& app);

}  // namespace tabulon

#endif  // TABULON_OUTPUT_PRINT_LISTING_H_
