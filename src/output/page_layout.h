// Pages laid out around the text the listing control renders: columns
// filled top to bottom then left to right, a heading and page numbers, all
// inside the page rectangle.
#ifndef TABULON_OUTPUT_PAGE_LAYOUT_H_
#define TABULON_OUTPUT_PAGE_LAYOUT_H_

#include <cstdint>
#include <string>
#include <vector>

#include "platform/dialogs.h"
#include "platform/print_surface.h"
#include "platform/rich_text.h"

namespace tabulon {

inline constexpr int kMaxColumns = 3;
inline constexpr std::int32_t kColumnGap = 360;  // twips between columns
inline constexpr std::int32_t kBandGap = 120;    // twips around the text

// What goes around the text on every page.
struct PageDecor {
  std::string title;  // heading, at the left
  std::string date;   // heading, at the right
  CHARFORMAT heading_format;
  CHARFORMAT footer_format;
};

// The page rectangle shared out: the heading band, the footer band and the
// columns between them.
struct PageFrame {
  Rect heading;  // empty without a heading
  Rect footer;   // empty without page numbers
  std::vector<Rect> columns;
};

PageFrame ArrangePage(PrintSurface& surface, const Rect& page_rect,
                      const PageSetup& setup, const PageDecor& decor);

// The header lines of a listing's content, as character ranges of the
// control whose document is `length` characters long; empty where the
// content cannot be matched to the control's positions.
std::vector<CHARRANGE> HeaderLines(const RichDocument& content,
                                   const CHARFORMAT& folder_style,
                                   std::int32_t length);

// Where a column that begins at `pos` ends so that no header line stands
// alone at its foot: before a header that would end the column without the
// first name below it, unless the header is all the column holds.
std::int32_t KeepHeaderWithName(const std::vector<CHARRANGE>& headers,
                                std::int32_t pos, std::int32_t next,
                                std::int32_t end);

// "Page N of M", or "Page N" when the total is not known (0).
std::string PageNumberText(int page, int total);

// Draws [range.cpMin, end) onto pages begun on an open document, laid out
// as `setup` says. False when a page could not be begun or ended.
bool PrintLaidOut(RichText& listing, PrintSurface& surface,
                  const Rect& page_rect, std::int32_t start, std::int32_t end,
                  const PageSetup& setup, const PageDecor& decor,
                  const std::vector<CHARRANGE>& headers);

}  // namespace tabulon

#endif  // TABULON_OUTPUT_PAGE_LAYOUT_H_
