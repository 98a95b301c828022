#include "output/page_layout.h"

#include <algorithm>
#include <string_view>

#include "listing/listing_generator.h"
#include "text/messages.h"
#include "text/utf8.h"

namespace tabulon {
namespace {

// Positions a text takes in a control that counts code points, and in one
// that counts UTF-16 units (a character beyond the BMP takes two). A byte
// that is not UTF-8 is one character in both.
struct Counts {
  std::int32_t code_points = 0;
  std::int32_t utf16 = 0;
};

Counts Count(std::string_view text) {
  Counts counts;
  for (std::size_t at = 0; at < text.size();) {
    const TextUnit unit = DecodeUnitAt(text, at);
    ++counts.code_points;
    counts.utf16 += unit.valid && unit.code_point >= 0x10000 ? 2 : 1;
    at += unit.length;
  }
  return counts;
}

bool IsHeader(const Paragraph& paragraph, const CHARFORMAT& folder_style) {
  if (paragraph.runs.empty()) return false;
  const TextRun& first = paragraph.runs.front();
  return first.format == folder_style &&
         std::string_view(first.text).starts_with(kHeaderIndent);
}

bool Contains(const Rect& r) { return r.right > r.left && r.bottom > r.top; }

}  // namespace

PageFrame ArrangePage(PrintSurface& surface, const Rect& page_rect,
                      const PageSetup& setup, const PageDecor& decor) {
  PageFrame frame;
  Rect body = page_rect;
  if (setup.heading) {
    const std::int32_t height = surface.TextHeight(decor.heading_format);
    if (height > 0) {
      frame.heading = {page_rect.left, page_rect.top, page_rect.right,
                       page_rect.top + height};
      body.top += height + kBandGap;
    }
  }
  if (setup.page_numbers) {
    const std::int32_t height = surface.TextHeight(decor.footer_format);
    if (height > 0) {
      frame.footer = {page_rect.left, page_rect.bottom - height,
                      page_rect.right, page_rect.bottom};
      body.bottom -= height + kBandGap;
    }
  }
  int columns = std::clamp(setup.columns, 1, kMaxColumns);
  const std::int32_t width = body.right - body.left;
  // Columns narrower than the gap between them would hold nothing legible.
  while (columns > 1 &&
         (width - kColumnGap * (columns - 1)) / columns < kColumnGap) {
    --columns;
  }
  const std::int32_t column_width =
      (width - kColumnGap * (columns - 1)) / columns;
  for (int i = 0; i < columns; ++i) {
    Rect column = body;
    column.left = body.left + i * (column_width + kColumnGap);
    // All of one width, so the control lays the text out once for all;
    // what the division leaves stays free at the right.
    column.right = column.left + column_width;
    frame.columns.push_back(column);
  }
  return frame;
}

std::vector<CHARRANGE> HeaderLines(const RichDocument& content,
                                   const CHARFORMAT& folder_style,
                                   std::int32_t length) {
  // Which way the control counts shows in the length of the whole text.
  std::vector<Counts> sizes;
  Counts total;
  for (const Paragraph& paragraph : content.paragraphs) {
    Counts size;
    for (const TextRun& run : paragraph.runs) {
      const Counts counts = Count(run.text);
      size.code_points += counts.code_points;
      size.utf16 += counts.utf16;
    }
    sizes.push_back(size);
    total.code_points += size.code_points;
    total.utf16 += size.utf16;
  }
  const auto breaks = static_cast<std::int32_t>(content.paragraphs.size()) - 1;
  std::int32_t Counts::*unit = nullptr;
  if (total.code_points + breaks == length) {
    unit = &Counts::code_points;
  } else if (total.utf16 + breaks == length) {
    unit = &Counts::utf16;
  } else {
    return {};
  }

  std::vector<CHARRANGE> headers;
  std::int32_t position = 0;
  for (std::size_t i = 0; i < content.paragraphs.size(); ++i) {
    const std::int32_t size = sizes[i].*unit;
    if (IsHeader(content.paragraphs[i], folder_style)) {
      headers.push_back({position, position + size});
    }
    position += size + 1;
  }
  return headers;
}

std::int32_t KeepHeaderWithName(const std::vector<CHARRANGE>& headers,
                                std::int32_t pos, std::int32_t next,
                                std::int32_t end) {
  if (next >= end) return next;
  // The last header that begins inside the column, below its first line.
  auto after = std::lower_bound(headers.begin(), headers.end(), next,
                                [](const CHARRANGE& header, std::int32_t at) {
                                  return header.cpMin < at;
                                });
  if (after == headers.begin()) return next;
  const CHARRANGE& header = *(after - 1);
  if (header.cpMin <= pos) return next;
  // Nothing of the range follows the header.
  if (header.cpMax + 1 >= end) return next;
  // Something of the column follows the header: it does not stand alone.
  if (next > header.cpMax + 1) return next;
  // A header followed by another header has no name to keep it company.
  if (after != headers.end() && after->cpMin == header.cpMax + 1) return next;
  return header.cpMin;
}

std::string PageNumberText(int page, int total) {
  const std::string number = std::to_string(page);
  return total > 0 ? Fill(Tr("Page %s of %s"), {number, std::to_string(total)})
                   : Fill(Tr("Page %s"), {number});
}

namespace {

struct Job {
  RichText& listing;
  PrintSurface& surface;
  const Rect& page_rect;
  const PageFrame& frame;
  const PageDecor& decor;
  const std::vector<CHARRANGE>& headers;
  std::int32_t start;
  std::int32_t end;
  bool measurable;
  std::int32_t header_height;  // of a header line, 0 when not known
};

// Where the text from `pos` on stops in `rc`, nothing drawn.
std::int32_t Measure(const Job& job, const Rect& rc, std::int32_t pos) {
  job.surface.SetMeasuring(true);
  const std::int32_t next =
      job.listing.RenderRange(job.surface, rc, {pos, job.end});
  job.surface.SetMeasuring(false);
  return next;
}

// Where the column `rc` that begins at `pos` ends, drawn or not.
std::int32_t PlaceColumn(const Job& job, const Rect& rc, std::int32_t pos,
                         bool draw) {
  RichText& listing = job.listing;
  if (!job.measurable) {
    // Without a dry run the text can only be drawn as it falls.
    return draw ? listing.RenderRange(job.surface, rc, {pos, job.end}) : pos;
  }
  const std::int32_t next = Measure(job, rc, pos);
  if (next <= pos) return next;
  const std::int32_t kept = KeepHeaderWithName(job.headers, pos, next, job.end);
  if (!draw && kept == next) return next;

  // The column is cut short above the header rather than the range: every
  // call then asks for the same range, whose layout the control keeps from
  // column to column. The lowest foot that still stops before the header:
  Rect column = rc;
  if (kept < next) {
    // A foot one header line above the column's mostly stops right
    // before the header; else the foot is searched for.
    bool found = false;
    const std::int32_t line = job.header_height;
    if (line > 1 && line < rc.bottom - rc.top) {
      column.bottom = rc.bottom - line + 1;
      found = Measure(job, column, pos) == kept;
    }
    if (!found) {
      std::int32_t low = rc.top;
      std::int32_t high = rc.bottom;  // stops past the header
      while (high - low > 1) {
        column.bottom = low + (high - low) / 2;
        (Measure(job, column, pos) <= kept ? low : high) = column.bottom;
      }
      column.bottom = low;
      found = Measure(job, column, pos) == kept;
    }
    if (!found) {
      // Should no foot stop exactly there, the range itself ends there.
      return draw ? std::min(listing.RenderRange(job.surface, rc, {pos, kept}),
                             kept)
                  : kept;
    }
    if (!draw) return kept;
  }
  const std::int32_t drawn =
      listing.RenderRange(job.surface, column, {pos, job.end});
  // Should the drawing hold less than the dry run, the rest follows in the
  // next column rather than being lost.
  return drawn > pos && drawn < kept ? drawn : kept;
}

void DrawBands(const Job& job, int page, int total) {
  PrintSurface& surface = job.surface;
  const PageFrame& frame = job.frame;
  if (Contains(frame.heading)) {
    // The title takes what the date leaves; each is cut to its share.
    Rect title = frame.heading;
    Rect date = frame.heading;
    title.right = title.left + (title.right - title.left) * 2 / 3;
    date.left = title.right + kColumnGap;
    surface.DrawText(title, job.decor.title, job.decor.heading_format,
                     PrintSurface::Align::kLeft);
    surface.DrawText(date, job.decor.date, job.decor.footer_format,
                     PrintSurface::Align::kRight);
  }
  if (Contains(frame.footer)) {
    surface.DrawText(frame.footer, PageNumberText(page, total),
                     job.decor.footer_format, PrintSurface::Align::kCenter);
  }
}

// Whether the text from `pos` on ends within `columns`, nothing drawn.
bool EndsWithin(const Job& job, const std::vector<Rect>& columns,
                std::int32_t pos) {
  for (const Rect& column : columns) {
    const std::int32_t next = PlaceColumn(job, column, pos, false);
    if (next <= pos) return false;
    pos = next;
    if (pos >= job.end) return true;
  }
  return false;
}

// The columns of the page that begins at `pos`: the frame's, or on a last
// page of several columns, the lowest that still hold the rest, so that it
// is shared out evenly among them.
std::vector<Rect> ColumnsFrom(const Job& job, std::int32_t pos) {
  std::vector<Rect> columns = job.frame.columns;
  if (!job.measurable || columns.size() < 2 || !EndsWithin(job, columns, pos)) {
    return columns;
  }
  const std::int32_t top = columns.front().top;
  std::int32_t low = top;  // too low to hold it
  std::int32_t high = columns.front().bottom;
  while (high - low > 1) {
    const std::int32_t mid = low + (high - low) / 2;
    for (Rect& column : columns) column.bottom = mid;
    (EndsWithin(job, columns, pos) ? high : low) = mid;
  }
  for (Rect& column : columns) column.bottom = high;
  return columns;
}

// Lays out every page, drawing them when `draw`; the number of pages, or -1
// when one failed.
int LayOutPages(const Job& job, bool draw, int total) {
  std::int32_t pos = job.start;
  int page = 0;
  bool stuck = false;
  do {
    ++page;
    if (draw && job.surface.StartPage() <= 0) return -1;
    for (const Rect& column : ColumnsFrom(job, pos)) {
      if (pos >= job.end) break;
      const std::int32_t next = PlaceColumn(job, column, pos, draw);
      // A column that took nothing would repeat forever.
      if (next <= pos) {
        stuck = true;
        break;
      }
      pos = next;
    }
    if (draw) {
      DrawBands(job, page, total);
      if (job.surface.EndPage() <= 0) return -1;
    }
  } while (pos < job.end && !stuck);
  return page;
}

}  // namespace

bool PrintLaidOut(RichText& listing, PrintSurface& surface,
                  const Rect& page_rect, std::int32_t start, std::int32_t end,
                  const PageSetup& setup, const PageDecor& decor,
                  const std::vector<CHARRANGE>& headers) {
  const PageFrame frame = ArrangePage(surface, page_rect, setup, decor);
  const bool measurable = surface.SetMeasuring(false);
  const Job job{listing,    surface,
                page_rect,  frame,
                decor,      headers,
                start,      end,
                measurable, surface.TextHeight(decor.heading_format)};
  // "of M" needs the whole run laid out once before the first page.
  int total = 0;
  if (setup.page_numbers && measurable) total = LayOutPages(job, false, 0);
  return LayOutPages(job, true, total) >= 0;
}

}  // namespace tabulon
