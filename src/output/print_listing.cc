#include "output/print_listing.h"

#include <cstdint>
#include <memory>

#include "app/app.h"
#include "platform/dialogs.h"

namespace tabulon {
namespace {

constexpr char kDocName[] = "Tabulon";

// ⌊pixels × 1440 / dpi⌋ − margin, unsigned, the margin taken off in 32 bits.
std::int32_t Extent(int pixels, int dpi, std::int32_t margin) {
  std::uint64_t twips =
      static_cast<std::uint64_t>(static_cast<std::uint32_t>(pixels)) * 1440u /
      static_cast<std::uint32_t>(dpi);
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(twips) -
                                   static_cast<std::uint32_t>(margin));
}

}  // namespace

std::optional<Rect> ComputePageRect(const PrintSurface& surface) {
  int dpi_x = surface.GetDeviceCaps(LOGPIXELSX);
  int dpi_y = surface.GetDeviceCaps(LOGPIXELSY);
  if (dpi_x == 0 || dpi_y == 0) return std::nullopt;
  Rect page;
  page.left = PrintMargins.left;
  page.top = PrintMargins.top;
  page.right =
      Extent(surface.GetDeviceCaps(HORZRES), dpi_x, PrintMargins.right);
  page.bottom =
      Extent(surface.GetDeviceCaps(VERTRES), dpi_y, PrintMargins.bottom);
  return page;
}

void PrintListing(App& app) {
  std::optional<PrintChoice> choice = app.dialogs.PrintDlg();
  if (!choice || !choice->surface) return;
  // Releasing the surface on every way out is the DeleteDC.
  std::unique_ptr<PrintSurface> surface = std::move(choice->surface);

  // A device without a resolution cannot be laid out on: refuse the job.
  std::optional<Rect> page_rect = ComputePageRect(*surface);
  if (!page_rect) return;

  surface->StartDoc(kDocName);

  RichText& listing = app.listing;
  CHARRANGE chrg;
  std::int32_t end_position;
  CHARRANGE selection = listing.GetSelection();
  if (choice->selection && selection.cpMax > selection.cpMin) {
    chrg = selection;
    end_position = selection.cpMax;
  } else {
    listing.HideSelection(true);
    listing.SetSelection({0, -1});
    end_position = listing.GetSelection().cpMax;
    chrg = {0, -1};
    listing.SetSelection({0, 0});
    listing.HideSelection(false);
  }

  bool aborted = false;
  for (;;) {
    if (surface->StartPage() <= 0) {
      aborted = true;
      break;
    }
    std::int32_t start = chrg.cpMin;
    std::int32_t next =
        listing.RenderRange(*surface, *page_rect, *page_rect, chrg);
    chrg.cpMin = next;
    if (surface->EndPage() <= 0) {
      aborted = true;
      break;
    }
    // A page that drew nothing would repeat forever: stop there too.
    if (next <= 0 || next >= end_position || next <= start) break;
  }

  if (aborted) surface->AbortDoc();
  listing.FreeRenderCache();
  if (!aborted) surface->EndDoc();
}

}  // namespace tabulon
