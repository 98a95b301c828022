#include "qt_listing/print_fit.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QPaintDevice>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <algorithm>

#include "qt_listing/line_store.h"

namespace tabulon::ui {
namespace {

// As the listing spaces its cells, between one cell's widest text and the
// next cell.
constexpr double kCellGapTwips = 288;
// The least a name keeps before the cells count as too wide for a column.
constexpr double kShortNameTwips = 1440;
constexpr char16_t kTab = u'\t';
const QString kDots = QStringLiteral("...");
// A folder's header begins with this, a name never does in a listing.
const QString kHeaderIndent = QStringLiteral("    ");

// The metrics of a document's character formats on the device.
class Fonts {
 public:
  Fonts(const QTextDocument& document, const QPaintDevice& device)
      : default_font_(document.defaultFont()), device_(device) {}

  const QFontMetricsF& Of(const QTextFragment& fragment) {
    return Of(fragment.charFormatIndex(), fragment.charFormat());
  }
  // By the index of the format in its document or store.
  const QFontMetricsF& Of(int key, const QTextCharFormat& format) {
    auto found = metrics_.find(key);
    if (found == metrics_.end()) {
      QFont font = format.font().resolve(default_font_);
      // Measured as the copy is laid out: letters, not ligatures.
      font.setStyleStrategy(QFont::PreferNoShaping);
      found = metrics_.insert(key, QFontMetricsF(font, &device_));
    }
    return *found;
  }

 private:
  QFont default_font_;
  const QPaintDevice& device_;
  QHash<int, QFontMetricsF> metrics_;
};

// Adds a run of a line to the widths of its cells, the name first.
void AddCellWidths(std::vector<double>& widths, QStringView text,
                   const QFontMetricsF& metrics) {
  qsizetype from = 0;
  for (;;) {
    const qsizetype tab = text.indexOf(kTab, from);
    const qsizetype stop = tab < 0 ? text.size() : tab;
    widths.back() +=
        metrics.horizontalAdvance(text.sliced(from, stop - from).toString());
    if (tab < 0) break;
    widths.push_back(0.0);
    from = tab + 1;
  }
}

std::vector<double> CellWidths(const QTextBlock& block, Fonts& fonts) {
  std::vector<double> widths(1, 0.0);
  for (auto it = block.begin(); !it.atEnd(); ++it) {
    const QTextFragment fragment = it.fragment();
    AddCellWidths(widths, fragment.text(), fonts.Of(fragment));
  }
  return widths;
}

// The column's widest cells: the fit of the lines that have them.
DetailFit FitWidths(const std::vector<double>& widths,
                    const QList<QTextOption::Tab>& stops,
                    const QPaintDevice& device, double width);

// The width of the first `length` characters of a block.
double PrefixWidth(const QTextBlock& block, int length, Fonts& fonts) {
  double width = 0;
  for (auto it = block.begin(); !it.atEnd(); ++it) {
    const QTextFragment fragment = it.fragment();
    const int from = fragment.position() - block.position();
    if (from >= length) break;
    const QString text = fragment.text();
    width += fonts.Of(fragment).horizontalAdvance(
        text.left(std::min<qsizetype>(text.size(), length - from)));
  }
  return width;
}

// The fragment that holds a character of a block.
QTextFragment FragmentAt(const QTextBlock& block, int in_block) {
  QTextFragment last;
  for (auto it = block.begin(); !it.atEnd(); ++it) {
    last = it.fragment();
    if (last.position() - block.position() + last.length() > in_block) break;
  }
  return last;
}

// A line of the listing's details: tab stops set, and a tab in its text. A
// tab typed into a listing without details changes nothing on paper.
bool HasCells(const QTextBlock& block) {
  return !block.blockFormat().tabPositions().isEmpty() &&
         block.text().contains(kTab);
}

// Shortens the name of a line with cells to `width`, with "..." in place of
// what it leaves out; false when it fits as it is.
bool ShortenName(QTextDocument& copy, const QTextBlock& block, double width,
                 Fonts& fonts) {
  const QString text = block.text();
  const int name_length = static_cast<int>(text.indexOf(kTab));
  if (name_length <= 0 || PrefixWidth(block, name_length, fonts) <= width) {
    return false;
  }
  const QTextFragment first = FragmentAt(block, 0);
  const double room = width - fonts.Of(first).horizontalAdvance(kDots);
  // The longest run of whole characters that leaves room for the dots.
  std::vector<int> cuts{0};
  QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme,
                                text.left(name_length));
  for (qsizetype at = graphemes.toNextBoundary(); at > 0 && at < name_length;
       at = graphemes.toNextBoundary()) {
    cuts.push_back(static_cast<int>(at));
  }
  std::size_t low = 0;
  std::size_t high = cuts.size();
  while (high - low > 1) {
    const std::size_t mid = low + (high - low) / 2;
    (PrefixWidth(block, cuts[mid], fonts) <= room ? low : high) = mid;
  }
  int cut = cuts[low];
  while (cut > 0 && text[cut - 1] == u' ') --cut;
  const QTextCharFormat format = FragmentAt(block, cut).charFormat();
  QTextCursor cursor(&copy);
  cursor.setPosition(block.position() + cut);
  cursor.setPosition(block.position() + name_length, QTextCursor::KeepAnchor);
  cursor.insertText(kDots, format);
  return true;
}

// Drops the cells after the first `shown` of a line; false when it has no
// more.
bool LeaveOutCells(QTextDocument& copy, const QTextBlock& block, int shown) {
  const QString text = block.text();
  qsizetype tab = -1;
  for (int i = 0; i <= shown; ++i) {
    tab = text.indexOf(kTab, tab + 1);
    if (tab < 0) return false;
  }
  QTextCursor cursor(&copy);
  cursor.setPosition(block.position() + static_cast<int>(tab));
  cursor.setPosition(block.position() + static_cast<int>(text.size()),
                     QTextCursor::KeepAnchor);
  cursor.removeSelectedText();
  return true;
}

// Continuation lines of a wrapped header start further in than its first.
void HangHeader(const QTextBlock& block, Fonts& fonts) {
  const QString text = block.text();
  if (!text.startsWith(kHeaderIndent) || text.contains(kTab)) return;
  qsizetype spaces = 0;
  while (spaces < text.size() && text[spaces] == u' ') ++spaces;
  const double hang =
      fonts.Of(FragmentAt(block, 0))
          .horizontalAdvance(QString(spaces, u' ') + kHeaderIndent);
  QTextBlockFormat format;
  format.setLeftMargin(hang);
  format.setTextIndent(-hang);
  QTextCursor(block).mergeBlockFormat(format);
}

}  // namespace

DetailFit FitDetails(const QTextDocument& source, int start, int end,
                     const QPaintDevice& device, double width) {
  DetailFit fit;
  Fonts fonts(source, device);
  std::vector<double> widths;
  QList<QTextOption::Tab> stops;
  for (QTextBlock block = source.findBlock(start);
       block.isValid() && block.position() < end; block = block.next()) {
    if (!HasCells(block)) continue;
    if (!fit.any) stops = block.blockFormat().tabPositions();
    fit.any = true;
    const std::vector<double> cells = CellWidths(block, fonts);
    if (widths.size() < cells.size()) widths.resize(cells.size(), 0.0);
    for (std::size_t i = 0; i < cells.size(); ++i) {
      widths[i] = std::max(widths[i], cells[i]);
    }
  }
  if (!fit.any) return fit;
  return FitWidths(widths, stops, device, width);
}

DetailFit FitDetails(const LineStore& store, const QTextDocument& like,
                     int start, int end, const QPaintDevice& device,
                     double width) {
  DetailFit fit;
  Fonts fonts(like, device);
  std::vector<double> widths;
  const QList<QTextOption::Tab> stops = store.BlockFormat().tabPositions();
  // As HasCells: without the listing's tab stops no line is one of details.
  if (stops.isEmpty()) return fit;
  for (int line = store.LineAt(start);
       line < store.LineCount() && store.LineStart(line) < end; ++line) {
    const int from = store.LineStart(line);
    const int to = store.LineEnd(line);
    if (!store.Text(from, to).contains(kTab)) continue;
    fit.any = true;
    std::vector<double> cells(1, 0.0);
    store.VisitRuns(from, to, [&](int run, int stop, int format) {
      AddCellWidths(cells, store.Text(run, stop),
                    fonts.Of(format, store.Format(format)));
    });
    if (widths.size() < cells.size()) widths.resize(cells.size(), 0.0);
    for (std::size_t i = 0; i < cells.size(); ++i) {
      widths[i] = std::max(widths[i], cells[i]);
    }
  }
  if (!fit.any) return fit;
  return FitWidths(widths, stops, device, width);
}

namespace {

DetailFit FitWidths(const std::vector<double>& widths,
                    const QList<QTextOption::Tab>& stops,
                    const QPaintDevice& device, double width) {
  DetailFit fit;
  fit.any = true;
  const double dpi = std::max(1, device.logicalDpiY());
  const double gap = kCellGapTwips * dpi / 1440.0;
  double cells = 0;
  for (std::size_t i = 1; i < widths.size(); ++i) cells += gap + widths[i];
  const double shortest = std::min(widths[0], kShortNameTwips * dpi / 1440.0);
  fit.too_wide = shortest + cells > width;
  fit.name_width = std::clamp(width - cells, shortest, widths[0]);

  // Tab stops are in pixels of 96 to the inch, which the layout scales to
  // the device.
  const double units = 96.0 / dpi;
  double x = fit.name_width + gap;
  for (std::size_t i = 1; i < widths.size(); ++i) {
    const bool right = i - 1 < static_cast<std::size_t>(stops.size()) &&
                       stops[i - 1].type == QTextOption::RightTab;
    fit.tabs.append(
        QTextOption::Tab((right ? x + widths[i] : x) * units,
                         right ? QTextOption::RightTab : QTextOption::LeftTab));
    if (x + widths[i] <= width) fit.cells_shown = static_cast<int>(i);
    x += widths[i] + gap;
  }
  return fit;
}

}  // namespace

std::vector<int> ApplyFit(QTextDocument& copy, const DetailFit& fit,
                          const QPaintDevice& device) {
  Fonts fonts(copy, device);
  std::vector<int> shortened;
  QTextBlockFormat cells;
  cells.setTabPositions(fit.tabs);
  // A cell never lands on a line of its own.
  cells.setNonBreakableLines(true);
  for (QTextBlock block = copy.begin(); block.isValid(); block = block.next()) {
    if (!fit.any || !HasCells(block)) {
      HangHeader(block, fonts);
      continue;
    }
    QTextCursor(block).mergeBlockFormat(cells);
    const bool cut = LeaveOutCells(copy, block, fit.cells_shown);
    if (ShortenName(copy, block, fit.name_width, fonts) || cut) {
      shortened.push_back(block.blockNumber());
    }
  }
  return shortened;
}

}  // namespace tabulon::ui
