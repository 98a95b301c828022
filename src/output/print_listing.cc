#include "output/print_listing.h"

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <memory>
#include <vector>

#include "output/page_layout.h"
#include "platform/dialogs.h"
#include "text/local_time.h"
#include "text/reading_locale.h"
#include "tree/folder_tree.h"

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

namespace {

// The pages of one job on a surface with its document open: the whole
// document, or the selection when it is chosen and there is one. False when
// a page failed.
bool PrintPages(const PrintContext& ctx, PrintSurface& surface,
                const Rect& page_rect, bool selection_chosen) {
  RichText& listing = ctx.listing;
  CHARRANGE chrg;
  std::int32_t end_position;
  CHARRANGE selection = listing.GetSelection();
  if (selection_chosen && selection.cpMax > selection.cpMin) {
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

  if (ctx.page_setup.Arranged()) {
    // The length of the whole text tells how the control counts positions.
    std::int32_t length = end_position;
    if (chrg.cpMax >= 0) {
      listing.HideSelection(true);
      listing.SetSelection({0, -1});
      length = listing.GetSelection().cpMax;
      listing.SetSelection(selection);
      listing.HideSelection(false);
    }
    PageDecor decor;
    decor.title = ctx.page_setup.title.empty() ? FirstListedFolderName(ctx)
                                               : ctx.page_setup.title;
    decor.date = TodayText();
    decor.heading_format = ctx.FolderStyle;
    decor.footer_format = ctx.ItemStyle;
    const std::vector<CHARRANGE> headers =
        HeaderLines(listing.Content(), ctx.FolderStyle, length);
    return PrintLaidOut(listing, surface, page_rect, chrg.cpMin, end_position,
                        ctx.page_setup, decor, headers);
  }

  for (;;) {
    if (surface.StartPage() <= 0) return false;
    std::int32_t start = chrg.cpMin;
    std::int32_t next = listing.RenderRange(surface, page_rect, chrg);
    chrg.cpMin = next;
    if (surface.EndPage() <= 0) return false;
    // A page that drew nothing would repeat forever: stop there too.
    if (next <= 0 || next >= end_position || next <= start) return true;
  }
}

// A job on a surface the platform handed over: document opened, pages
// drawn, document closed or aborted.
void RunJob(const PrintContext& ctx, PrintSurface& surface,
            bool selection_chosen) {
  // A device without a resolution cannot be laid out on: refuse the job.
  if (!ctx.page_setup.paper.empty()) surface.SetPaper(ctx.page_setup.paper);
  std::optional<Rect> page_rect = ComputePageRect(surface);
  if (!page_rect) return;

  // Pages with a heading carry it as their title too (a PDF's, the job's).
  std::string doc_name = kDocName;
  if (ctx.page_setup.heading) {
    doc_name = ctx.page_setup.title.empty() ? FirstListedFolderName(ctx)
                                            : ctx.page_setup.title;
    if (doc_name.empty()) doc_name = kDocName;
  }
  surface.StartDoc(doc_name);
  const bool printed = PrintPages(ctx, surface, *page_rect, selection_chosen);
  if (!printed) surface.AbortDoc();
  ctx.listing.FreeRenderCache();
  if (printed) surface.EndDoc();
}

}  // namespace

void PrintListing(const PrintContext& ctx) {
  std::optional<PrintChoice> choice = ctx.dialogs.PrintDlg();
  if (!choice || !choice->surface) return;
  // Releasing the surface on every way out is the DeleteDC.
  std::unique_ptr<PrintSurface> surface = std::move(choice->surface);
  RunJob(ctx, *surface, choice->selection);
}

void PreviewListing(const PrintContext& ctx) {
  PreviewOffers offers;
  offers.columns = [ctx] {
    return std::clamp(ctx.page_setup.columns, 1, kMaxColumns);
  };
  offers.fewer_columns = [ctx] {
    ctx.page_setup.columns =
        std::clamp(ctx.page_setup.columns - 1, 1, kMaxColumns);
  };
  ctx.dialogs.PrintPreview(
      [ctx](PrintSurface& surface) {
        const CHARRANGE kept = ctx.listing.GetSelection();
        RunJob(ctx, surface, false);
        ctx.listing.SetSelection(kept);
      },
      offers);
}

void RunPageSetup(const PrintContext& ctx) {
  PageSetup setup = ctx.page_setup;
  if (!ctx.dialogs.PageSetupDlg(setup, FirstListedFolderName(ctx))) return;
  setup.columns = std::clamp(setup.columns, 1, kMaxColumns);
  ctx.page_setup = setup;
}

std::string FirstListedFolderName(const PrintContext& ctx) {
  const TreeView& tree = ctx.tree;
  // Pre-order from each top node, the order of the listing.
  for (const TreeItem root :
       {ctx.tree_state.RootNode, ctx.tree_state.CatalogsNode}) {
    if (root == kNullItem) continue;
    TreeItem node = root;
    for (;;) {
      TreeItem next = tree.GetNextItem(node, Relation::kChild);
      while (next == kNullItem && node != root) {
        next = tree.GetNextItem(node, Relation::kNext);
        if (next == kNullItem) node = tree.GetNextItem(node, Relation::kParent);
        if (node == kNullItem) break;
      }
      if (next == kNullItem) break;
      node = next;
      if (IsListedImage(tree.GetImage(node))) {
        return NodeNameOf(tree, ctx.tree_state, ctx.sources, node);
      }
    }
  }
  return {};
}

std::string TodayText() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  LocalTime(now, local);
  return LongDayText(local);
}

}  // namespace tabulon
