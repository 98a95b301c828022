// Printing the listing pane: the text of a range laid out for the printer's
// page and drawn line by line onto its QPainter.
#include <QAbstractTextDocumentLayout>
#include <QPaintDevice>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextLayout>
#include <QUrl>
#include <QVariant>
#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "qt_listing/listing_pane.h"
#include "qt_listing/print_fit.h"
#include "qt_listing/qt_print_surface.h"

namespace tabulon::ui {
namespace {

// At a printer's resolution a long listing runs past the coordinates a text
// layout can hold (2^25 pixels, some 170,000 lines), and laying it out
// slows to a crawl well before; so the range is copied and laid out a slice
// of this many paragraphs at a time.
constexpr int kSliceBlocks = 2000;

// A slice of the document. Images and other resources come from the
// document it was cut from.
class SliceDocument : public QTextDocument {
 public:
  explicit SliceDocument(const QTextDocument& source) : source_(source) {}

 protected:
  QVariant loadResource(int type, const QUrl& name) override {
    return source_.resource(type, name);
  }

 private:
  const QTextDocument& source_;
};

// What is printed: the pane's document, or the store of a long listing,
// whose text is the same with the same positions.
struct Source {
  const QTextDocument& document;  // its fonts and options in either case
  const LineStore* store = nullptr;

  const void* Identity() const {
    return store != nullptr ? static_cast<const void*>(store) : &document;
  }
  // A store does not change while it is shown.
  int Revision() const { return store != nullptr ? 0 : document.revision(); }
  // As QTextDocument::characterCount: the text and one more.
  int CharacterCount() const {
    return store != nullptr ? store->Length() + 1 : document.characterCount();
  }
  int BlockStart(int position) const {
    return store != nullptr ? store->LineStart(store->LineAt(position))
                            : document.findBlock(position).position();
  }
  // Where the paragraph `blocks` after the one at `position` begins, or -1.
  int BlockAfter(int position, int blocks) const {
    if (store != nullptr) {
      const int line = store->LineAt(position) + blocks;
      return line < store->LineCount() ? store->LineStart(line) : -1;
    }
    const QTextBlock after = document.findBlockByNumber(
        document.findBlock(position).blockNumber() + blocks);
    return after.isValid() ? after.position() : -1;
  }
  // [start, stop) into the empty `copy`, formats and paragraphs as well.
  void Copy(QTextDocument& copy, int start, int stop) const {
    QTextCursor cursor(&copy);
    if (store != nullptr) {
      cursor.setBlockFormat(store->BlockFormat());
      store->Write(cursor, start, stop);
      return;
    }
    QTextCursor range(const_cast<QTextDocument*>(&document));
    range.setPosition(start);
    range.setPosition(stop, QTextCursor::KeepAnchor);
    cursor.setBlockFormat(document.findBlock(start).blockFormat());
    cursor.insertFragment(range.selection());
  }
  DetailFit Fit(int start, int end, const QPaintDevice& device,
                double width) const {
    return store != nullptr
               ? FitDetails(*store, document, start, end, device, width)
               : FitDetails(document, start, end, device, width);
  }
};

// The slice of the range being printed, copied out of the document and laid
// out at the printer's resolution and page width; kept from page to page.
struct RenderCache {
  const void* source = nullptr;
  int revision = 0;
  int source_length = 0;
  int base = 0;  // the position in the pane of the copy's position 0
  int stop = 0;  // where the copy ends in the pane: `end`, or a block start
  int end = 0;   // the end of the range, in the pane
  const QPaintDevice* device = nullptr;
  int dpi_x = 0;
  int dpi_y = 0;
  int width = 0;
  // The job's cells fitted to the column, the same for every slice.
  std::shared_ptr<const DetailFit> fit;
  std::unique_ptr<QTextDocument> copy;
  // Where each block of the copy begins in the pane, once names were
  // shortened in the copy; empty while the copy's positions are the
  // pane's less `base`.
  std::vector<int> pane_blocks;
  std::vector<bool> shortened;  // by block of the copy
};

// A position of the pane in the copy. A shortened line is one line, so
// only its start is ever asked for.
int ToCopy(const RenderCache& cache, int position) {
  if (cache.pane_blocks.empty()) return position - cache.base;
  const auto after = std::upper_bound(cache.pane_blocks.begin(),
                                      cache.pane_blocks.end(), position);
  const int number = static_cast<int>(
      std::max<std::ptrdiff_t>(0, after - cache.pane_blocks.begin() - 1));
  const QTextBlock block = cache.copy->findBlockByNumber(number);
  const int in_block = position - cache.pane_blocks[number];
  const int last = block.length() - 1;
  return block.position() + (cache.shortened[number]
                                 ? (in_block > 0 ? last : 0)
                                 : std::min(in_block, last));
}

// A position of the copy in the pane.
int ToPane(const RenderCache& cache, int position) {
  if (cache.pane_blocks.empty()) return cache.base + position;
  const QTextBlock block = cache.copy->findBlock(position);
  const int number = std::max(0, block.blockNumber());
  const int in_block = position - block.position();
  if (!cache.shortened[number] || in_block == 0) {
    return cache.pane_blocks[number] + in_block;
  }
  const auto next = static_cast<std::size_t>(number) + 1;
  return next < cache.pane_blocks.size() ? cache.pane_blocks[next] - 1
                                         : cache.stop;
}

double ToPixels(std::int32_t twips, int dpi) {
  return static_cast<double>(twips) * dpi / 1440.0;
}

// Whether a position of the copy begins one of its lines.
bool AtLineStart(const QTextDocument& copy, int position) {
  const QTextBlock block = copy.findBlock(position);
  if (!block.isValid() || block.layout() == nullptr) return false;
  const int in_block = position - block.position();
  const QTextLine line = block.layout()->lineForTextPosition(in_block);
  return line.isValid() ? line.textStart() == in_block : in_block == 0;
}

// The top of the line that begins at a position of the copy.
double LineTop(const QTextDocument& copy, int position) {
  const QTextBlock block = copy.findBlock(position);
  const QTextLine line =
      block.layout()->lineForTextPosition(position - block.position());
  return block.layout()->position().y() + (line.isValid() ? line.y() : 0);
}

// Whether a page that begins at a position of the copy ends inside it: so
// that no page runs over the end of a slice. A slice that stops at a block
// start ends in an empty block that is never printed; the text above it
// must reach past the page.
bool HoldsAPage(const RenderCache& cache, int position, double height) {
  if (cache.stop == cache.end) return true;
  const QTextDocument& copy = *cache.copy;
  const QTextBlock last = copy.lastBlock().previous();
  if (!last.isValid()) return false;
  const QTextLayout* layout = last.layout();
  if (layout->lineCount() == 0) return false;
  const QTextLine line = layout->lineAt(layout->lineCount() - 1);
  const double bottom = layout->position().y() + line.y() + line.height();
  return bottom - LineTop(copy, position) > height;
}

std::unique_ptr<RenderCache> LayOut(const Source& from, int start, int end,
                                    QPaintDevice* device, int width, int blocks,
                                    std::shared_ptr<const DetailFit> fit) {
  const QTextDocument& source = from.document;
  auto cache = std::make_unique<RenderCache>();
  cache->source = from.Identity();
  cache->revision = from.Revision();
  cache->source_length = from.CharacterCount();
  cache->base = start;
  cache->end = end;
  cache->device = device;
  cache->dpi_x = device->logicalDpiX();
  cache->dpi_y = device->logicalDpiY();
  cache->width = width;
  cache->fit = std::move(fit);

  const int after = from.BlockAfter(start, blocks);
  cache->stop = after >= 0 && after < end ? after : end;

  // What QTextDocument::clone() copies, for the slice alone.
  cache->copy = std::make_unique<SliceDocument>(source);
  QTextDocument& copy = *cache->copy;
  copy.setDefaultFont(source.defaultFont());
  copy.setDefaultTextOption(source.defaultTextOption());
  copy.setIndentWidth(source.indentWidth());
  copy.setDefaultStyleSheet(source.defaultStyleSheet());
  copy.rootFrame()->setFrameFormat(source.rootFrame()->frameFormat());
  from.Copy(copy, start, cache->stop);

  // Letters, not ligatures, so that a PDF's text is found and copied as
  // typed ("files", not "ﬁles").
  QTextCursor whole(&copy);
  whole.select(QTextCursor::Document);
  QTextCharFormat unshaped;
  unshaped.setFontStyleStrategy(QFont::PreferNoShaping);
  whole.mergeCharFormat(unshaped);
  copy.setDocumentMargin(0);
  // On paper a long name wraps at the margin instead of running off it.
  QTextOption option = copy.defaultTextOption();
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  // The view's tab stops are in screen pixels; the blocks' own, which the
  // layout scales to the printer, decide on paper.
  option.setTabs({});
  copy.setDefaultTextOption(option);
  const std::vector<int> shortened = ApplyFit(copy, *cache->fit, *device);
  if (!shortened.empty()) {
    cache->shortened.assign(static_cast<std::size_t>(copy.blockCount()), false);
    for (const int number : shortened) {
      cache->shortened[static_cast<std::size_t>(number)] = true;
    }
    cache->pane_blocks.push_back(start);
    for (int number = 1; number < copy.blockCount(); ++number) {
      const int block = from.BlockAfter(start, number);
      cache->pane_blocks.push_back(block >= 0 ? block : cache->stop);
    }
  }
  copy.documentLayout()->setPaintDevice(device);
  copy.setTextWidth(width);
  copy.documentLayout()->documentSize();  // lays the whole copy out
  return cache;
}

// Where the range is drawn on the page, in the device's pixels.
struct PageArea {
  int dpi_x = 0;
  int dpi_y = 0;
  double left = 0;
  double top = 0;
  int width = 1;
  double height = 0;
};

PageArea AreaOf(const QPaintDevice& device, const Rect& rc) {
  PageArea area;
  area.dpi_x = device.logicalDpiX();
  area.dpi_y = device.logicalDpiY();
  area.left = ToPixels(rc.left, area.dpi_x);
  area.top = ToPixels(rc.top, area.dpi_y);
  area.width =
      std::max(1, static_cast<int>(ToPixels(rc.right, area.dpi_x) - area.left));
  area.height = ToPixels(rc.bottom, area.dpi_y) - area.top;
  return area;
}

// Whether the slice was laid out for this job: the same document
// unchanged, the same end, device and width, and `start` inside it.
bool SameJob(const RenderCache& cache, const Source& source, int start, int end,
             const QPaintDevice* device, const PageArea& area) {
  return cache.source == source.Identity() &&
         cache.revision == source.Revision() &&
         cache.source_length == source.CharacterCount() && cache.end == end &&
         cache.device == device && cache.dpi_x == area.dpi_x &&
         cache.dpi_y == area.dpi_y && cache.width == area.width &&
         start >= cache.base;
}

// The slice that holds the page beginning at `start`: the one kept, while
// a page of it is left, else the next one laid out. That begins where the
// page's paragraph does, so that the paragraph wraps as it did on the page
// before, and it grows until it holds a page.
std::shared_ptr<RenderCache> SliceFor(std::shared_ptr<RenderCache> cache,
                                      const Source& source, int start, int end,
                                      QPaintDevice* device,
                                      const PageArea& area) {
  const bool same_job =
      cache && SameJob(*cache, source, start, end, device, area);
  if (same_job && AtLineStart(*cache->copy, ToCopy(*cache, start)) &&
      HoldsAPage(*cache, ToCopy(*cache, start), area.height)) {
    return cache;
  }
  // The cells are measured once a job, over its whole range.
  std::shared_ptr<const DetailFit> fit;
  if (cache && cache->source == source.Identity() &&
      cache->revision == source.Revision() && cache->end == end &&
      cache->device == device && cache->width == area.width) {
    fit = cache->fit;
  } else {
    fit = std::make_shared<const DetailFit>(
        source.Fit(start, end, *device, area.width));
  }
  const int from =
      same_job ? std::max(cache->base, source.BlockStart(start)) : start;
  for (int blocks = kSliceBlocks;; blocks *= 2) {
    cache = LayOut(source, from, end, device, area.width, blocks, fit);
    if (HoldsAPage(*cache, ToCopy(*cache, start), area.height)) return cache;
  }
}

// The lines of a page, in the slice's coordinates: from the line at the
// page's start down to the last one that fits.
struct PageLines {
  QTextBlock first_block;
  QTextBlock last_block;
  double top = 0;
  double bottom = 0;
  int next = 0;  // the first position not drawn, in the pane
};

// The first line always goes, clipped when it is taller than the page.
PageLines LinesThatFit(const RenderCache& cache, int start, double height) {
  const QTextDocument& copy = *cache.copy;
  const int copy_end = copy.characterCount() - 1;
  const int at = ToCopy(cache, start);
  PageLines page;
  page.first_block = copy.findBlock(at);
  page.last_block = page.first_block;
  page.top = LineTop(copy, at);
  page.bottom = page.top;
  page.next = cache.stop;
  const QTextLine first_line = page.first_block.layout()->lineForTextPosition(
      at - page.first_block.position());
  bool drew = false;
  for (QTextBlock block = page.first_block; block.isValid();
       block = block.next()) {
    const QTextLayout* layout = block.layout();
    const int from = block == page.first_block && first_line.isValid()
                         ? first_line.lineNumber()
                         : 0;
    for (int i = from; i < layout->lineCount(); ++i) {
      const QTextLine line = layout->lineAt(i);
      const int line_start = block.position() + line.textStart();
      if (drew && line_start >= copy_end) return page;
      const double bottom = layout->position().y() + line.y() + line.height();
      if (drew && bottom - page.top > height) {
        page.next = ToPane(cache, line_start);
        return page;
      }
      drew = true;
      page.bottom = bottom;
      page.last_block = block;
    }
  }
  return page;
}

// Only the lines chosen go onto the page: a clip that stops half a pixel
// inside them keeps the neighbouring lines out of the printer's output,
// not just out of sight.
void DrawLines(QPainter& painter, const PageLines& page, const PageArea& area) {
  const double drawn = page.bottom - page.top;
  const QRectF lines(0, page.top + 0.5, area.width, std::max(0.0, drawn - 1.0));
  painter.save();
  painter.translate(area.left, area.top - page.top);
  painter.setClipRect(QRectF(0, page.top, area.width,
                             std::min(drawn, std::max(area.height, 0.0))),
                      Qt::IntersectClip);
  painter.setPen(Qt::black);
  for (QTextBlock block = page.first_block; block.isValid();
       block = block.next()) {
    // The layout adds its own position to the offset given.
    block.layout()->draw(&painter, QPointF(0, 0), {}, lines);
    if (block == page.last_block) break;
  }
  painter.restore();
}

}  // namespace

std::int32_t ListingPane::RenderRange(PrintSurface& surface, const Rect& rc,
                                      CHARRANGE range) {
  FlushPending();
  const Source source{*document(), compact_ ? store_.get() : nullptr};
  const int length = source.CharacterCount() - 1;
  const int start = std::clamp<int>(range.cpMin, 0, length);
  const int end =
      range.cpMax < 0 || range.cpMax > length ? length : range.cpMax;
  if (start >= end) return start;

  // Only a Qt printer can be drawn on; on anything else nothing is drawn
  // and no progress made, which ends the job.
  auto* printer = dynamic_cast<QtPrintSurface*>(&surface);
  if (printer == nullptr || !printer->Painter().isActive()) return start;
  QPainter& painter = printer->Painter();
  QPaintDevice* device = painter.device();
  const PageArea area = AreaOf(*device, rc);

  auto cache = SliceFor(std::static_pointer_cast<RenderCache>(render_cache_),
                        source, start, end, device, area);
  render_cache_ = cache;
  if (cache->fit->too_wide) printer->NoteDetailsTooWide();
  const PageLines page = LinesThatFit(*cache, start, area.height);
  DrawLines(painter, page, area);
  return page.next;
}

void ListingPane::FreeRenderCache() { render_cache_.reset(); }

}  // namespace tabulon::ui
