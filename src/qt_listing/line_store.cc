#include "qt_listing/line_store.h"

#include <QTextBlock>
#include <QTextCursor>
#include <algorithm>

namespace tabulon::ui {

LineStore::LineStore(const QTextCharFormat& first_format) {
  formats_.push_back(first_format);
  runs_.push_back({0, 0});
}

int LineStore::FormatIndex(const QTextCharFormat& format) {
  // A listing has a handful; the last one used is asked for most.
  const std::uint32_t last = runs_.back().format;
  if (formats_[last] == format) return static_cast<int>(last);
  const auto it = std::find(formats_.begin(), formats_.end(), format);
  if (it != formats_.end()) return static_cast<int>(it - formats_.begin());
  formats_.push_back(format);
  return static_cast<int>(formats_.size() - 1);
}

void LineStore::Append(QStringView text, int format) {
  if (text.isEmpty()) return;
  const auto at = static_cast<std::uint32_t>(text_.size());
  const auto index = static_cast<std::uint32_t>(format);
  if (at == 0 && !formats_[index].hasProperty(kRawByteProperty)) {
    // The first text gives the empty listing its format; a raw byte leaves
    // the paragraph its own.
    runs_.back().format = index;
  } else if (runs_.back().format != index) {
    runs_.push_back({at, index});
  }
  const auto* units = reinterpret_cast<const char16_t*>(text.utf16());
  text_.insert(text_.end(), units, units + text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (units[i] == u'\u2029') {
      line_starts_.push_back(at + static_cast<std::uint32_t>(i) + 1);
    }
  }
}

QTextBlockFormat LineStore::BlockFormat() const {
  QTextBlockFormat block;
  if (tabs_ && !tabs_->isEmpty()) block.setTabPositions(*tabs_);
  return block;
}

int LineStore::LineAt(int position) const {
  const auto it =
      std::upper_bound(line_starts_.begin(), line_starts_.end(),
                       static_cast<std::uint32_t>(std::max(0, position)));
  return static_cast<int>(it - line_starts_.begin()) - 1;
}

std::size_t LineStore::RunAt(int position) const {
  const auto it = std::upper_bound(
      runs_.begin(), runs_.end(), static_cast<std::uint32_t>(position),
      [](std::uint32_t at, const Run& run) { return at < run.start; });
  return static_cast<std::size_t>(
      std::max<std::ptrdiff_t>(0, it - runs_.begin() - 1));
}

int LineStore::FormatAt(int position) const {
  return static_cast<int>(runs_[RunAt(position)].format);
}

QList<QTextLayout::FormatRange> LineStore::LineFormats(int line) const {
  QList<QTextLayout::FormatRange> ranges;
  const int start = LineStart(line);
  VisitRuns(start, LineEnd(line), [&](int from, int to, int format) {
    ranges.append({from - start, to - from, Format(format)});
  });
  return ranges;
}

void LineStore::Write(QTextCursor& cursor, int from, int to) const {
  // The pane puts a raw byte in without touching the paragraph's format.
  const auto raw = [this](int index) {
    return Format(index).hasProperty(kRawByteProperty);
  };
  if (cursor.block().length() == 1) {
    // The format of the text that made or first went into the paragraph.
    std::size_t run = RunAt(from);
    while (run > 0 && raw(static_cast<int>(runs_[run].format))) --run;
    cursor.setBlockCharFormat(Format(static_cast<int>(runs_[run].format)));
  }
  VisitRuns(from, to, [&](int start, int end, int index) {
    const QTextCharFormat& format = Format(index);
    if (!raw(index) && cursor.block().length() == 1 &&
        cursor.blockCharFormat() != format) {
      cursor.setBlockCharFormat(format);
    }
    cursor.insertText(Text(start, end).toString(), format);
  });
}

std::size_t LineStore::Bytes() const {
  return text_.capacity() * sizeof(char16_t) +
         line_starts_.capacity() * sizeof(std::uint32_t) +
         runs_.capacity() * sizeof(Run) +
         formats_.capacity() * sizeof(QTextCharFormat);
}

}  // namespace tabulon::ui
