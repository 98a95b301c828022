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

#include "ui/listing_pane.h"
#include "ui/qt_print_surface.h"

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

// The slice of the range being printed, copied out of the document and laid
// out at the printer's resolution and page width; kept from page to page.
struct RenderCache {
  const QTextDocument* source = nullptr;
  int revision = 0;
  int source_length = 0;
  int base = 0;  // the position in the pane of the copy's position 0
  int stop = 0;  // where the copy ends in the pane: `end`, or a block start
  int end = 0;   // the end of the range, in the pane
  const QPaintDevice* device = nullptr;
  int dpi_x = 0;
  int dpi_y = 0;
  int width = 0;
  std::unique_ptr<QTextDocument> copy;
};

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

std::unique_ptr<RenderCache> LayOut(const QTextDocument& source, int start,
                                    int end, QPaintDevice* device, int width,
                                    int blocks) {
  auto cache = std::make_unique<RenderCache>();
  cache->source = &source;
  cache->revision = source.revision();
  cache->source_length = source.characterCount();
  cache->base = start;
  cache->end = end;
  cache->device = device;
  cache->dpi_x = device->logicalDpiX();
  cache->dpi_y = device->logicalDpiY();
  cache->width = width;

  const QTextBlock first = source.findBlock(start);
  const QTextBlock after =
      source.findBlockByNumber(first.blockNumber() + blocks);
  cache->stop =
      after.isValid() && after.position() < end ? after.position() : end;

  // What QTextDocument::clone() copies, for the slice alone.
  cache->copy = std::make_unique<SliceDocument>(source);
  QTextDocument& copy = *cache->copy;
  copy.setDefaultFont(source.defaultFont());
  copy.setDefaultTextOption(source.defaultTextOption());
  copy.setIndentWidth(source.indentWidth());
  copy.setDefaultStyleSheet(source.defaultStyleSheet());
  copy.rootFrame()->setFrameFormat(source.rootFrame()->frameFormat());
  QTextCursor range(const_cast<QTextDocument*>(&source));
  range.setPosition(start);
  range.setPosition(cache->stop, QTextCursor::KeepAnchor);
  QTextCursor cursor(&copy);
  cursor.setBlockFormat(first.blockFormat());
  cursor.insertFragment(range.selection());

  copy.setDocumentMargin(0);
  // On paper a long name wraps at the margin instead of running off it.
  QTextOption option = copy.defaultTextOption();
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  copy.setDefaultTextOption(option);
  copy.documentLayout()->setPaintDevice(device);
  copy.setTextWidth(width);
  copy.documentLayout()->documentSize();  // lays the whole copy out
  return cache;
}

}  // namespace

std::int32_t ListingPane::RenderRange(PrintSurface& surface, const Rect& rc,
                                      CHARRANGE range) {
  const QTextDocument& source = *document();
  const int length = source.characterCount() - 1;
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
  const int dpi_x = device->logicalDpiX();
  const int dpi_y = device->logicalDpiY();
  const double left = ToPixels(rc.left, dpi_x);
  const double top = ToPixels(rc.top, dpi_y);
  const int width =
      std::max(1, static_cast<int>(ToPixels(rc.right, dpi_x) - left));
  const double height = ToPixels(rc.bottom, dpi_y) - top;

  auto cache = std::static_pointer_cast<RenderCache>(render_cache_);
  const bool same_job = cache && cache->source == &source &&
                        cache->revision == source.revision() &&
                        cache->source_length == source.characterCount() &&
                        cache->end == end && cache->device == device &&
                        cache->dpi_x == dpi_x && cache->dpi_y == dpi_y &&
                        cache->width == width && start >= cache->base;
  // With less than a page of the slice left, the next one is laid out. It
  // begins where the page's block does, so that the block wraps as it did
  // on the page before, and it grows until it holds a page.
  bool reusable = same_job && AtLineStart(*cache->copy, start - cache->base) &&
                  HoldsAPage(*cache, start - cache->base, height);
  const int from =
      same_job ? std::max(cache->base, source.findBlock(start).position())
               : start;
  for (int blocks = kSliceBlocks; !reusable; blocks *= 2) {
    cache = LayOut(source, from, end, device, width, blocks);
    render_cache_ = cache;
    reusable = HoldsAPage(*cache, start - from, height);
  }
  const QTextDocument& copy = *cache->copy;
  const int copy_end = copy.characterCount() - 1;

  // The lines from `start` down that fit into the height; the first one
  // always goes, clipped when it is taller than the page.
  const QTextBlock first_block = copy.findBlock(start - cache->base);
  const QTextLine first_line = first_block.layout()->lineForTextPosition(
      start - cache->base - first_block.position());
  const double y0 = LineTop(copy, start - cache->base);
  double y_end = y0;
  QTextBlock last_block = first_block;
  int next = cache->stop;
  bool drew = false;
  bool full = false;
  for (QTextBlock block = first_block; block.isValid() && !full;
       block = block.next()) {
    const QTextLayout* layout = block.layout();
    const int from = block == first_block && first_line.isValid()
                         ? first_line.lineNumber()
                         : 0;
    for (int i = from; i < layout->lineCount(); ++i) {
      const QTextLine line = layout->lineAt(i);
      const int line_start = block.position() + line.textStart();
      if (drew && line_start >= copy_end) break;
      const double bottom = layout->position().y() + line.y() + line.height();
      if (drew && bottom - y0 > height) {
        next = cache->base + line_start;
        full = true;
        break;
      }
      drew = true;
      y_end = bottom;
      last_block = block;
    }
  }

  // Only the lines chosen go onto the page: a clip that stops half a pixel
  // inside them keeps the neighbouring lines out of the printer's output,
  // not just out of sight.
  const QRectF lines(0, y0 + 0.5, width, std::max(0.0, y_end - y0 - 1.0));
  painter.save();
  painter.translate(left, top - y0);
  painter.setClipRect(
      QRectF(0, y0, width, std::min(y_end - y0, std::max(height, 0.0))),
      Qt::IntersectClip);
  painter.setPen(Qt::black);
  for (QTextBlock block = first_block; block.isValid(); block = block.next()) {
    QTextLayout* layout = block.layout();
    // The layout adds its own position to the offset given.
    layout->draw(&painter, QPointF(0, 0), {}, lines);
    if (block == last_block) break;
  }
  painter.restore();
  return next;
}

void ListingPane::FreeRenderCache() { render_cache_.reset(); }

}  // namespace tabulon::ui
