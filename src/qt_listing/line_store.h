// A long listing kept compactly: its characters in one buffer, with
// U+2029 between paragraphs as in the text of a QTextDocument, so that a
// position here is the document's position; where each paragraph starts;
// and the character format of each run of characters, as an index into a
// table of the few formats a listing uses. A QTextDocument costs some 380
// bytes a line in blocks and fragments; this costs the characters and four
// bytes a line.
#ifndef TABULON_QT_LISTING_LINE_STORE_H_
#define TABULON_QT_LISTING_LINE_STORE_H_

#include <QList>
#include <QStringView>
#include <QTextCharFormat>
#include <QTextFormat>
#include <QTextLayout>
#include <QTextOption>
#include <cstdint>
#include <optional>
#include <vector>

class QTextCursor;

namespace tabulon::ui {

// A byte that is not text (not UTF-8, or a line end inside a name): shown
// as a replacement character, given back as the byte itself.
inline constexpr int kRawByteProperty = QTextFormat::UserProperty + 5;

class LineStore {
 public:
  // An empty listing whose one paragraph has `first_format`.
  explicit LineStore(const QTextCharFormat& first_format);

  // The index of a format in the table, added when new.
  int FormatIndex(const QTextCharFormat& format);
  const QTextCharFormat& Format(int index) const {
    return formats_[static_cast<std::size_t>(index)];
  }
  // Text in format `format`; each U+2029 ends a paragraph.
  void Append(QStringView text, int format);
  // Every paragraph's tab stops, those of the last call.
  void SetTabStops(const QList<QTextOption::Tab>& tabs) { tabs_ = tabs; }
  // The block format every paragraph has.
  QTextBlockFormat BlockFormat() const;

  // Characters, paragraph breaks included.
  int Length() const { return static_cast<int>(text_.size()); }
  int LineCount() const { return static_cast<int>(line_starts_.size()); }
  int LineStart(int line) const {
    return static_cast<int>(line_starts_[static_cast<std::size_t>(line)]);
  }
  // Where the line's text ends, before its break.
  int LineEnd(int line) const {
    return line + 1 < LineCount() ? LineStart(line + 1) - 1 : Length();
  }
  // The line that holds a position; the end of the text is in the last.
  int LineAt(int position) const;
  QStringView Text(int from, int to) const {
    return QStringView(text_.data() + from, to - from);
  }
  // The format at a position, and that of an empty paragraph there.
  int FormatAt(int position) const;

  // The runs of one format over [from, to): visit(start, end, format).
  template <typename Visit>
  void VisitRuns(int from, int to, Visit visit) const {
    std::size_t run = RunAt(from);
    while (from < to) {
      const int end =
          run + 1 < runs_.size()
              ? std::min<int>(to, static_cast<int>(runs_[run + 1].start))
              : to;
      if (end > from) visit(from, end, static_cast<int>(runs_[run].format));
      from = end;
      ++run;
    }
  }
  // The formats of a line for a QTextLayout, from its start.
  QList<QTextLayout::FormatRange> LineFormats(int line) const;

  // Puts [from, to) into a document at the cursor as the listing pane puts
  // the same text and formats in while it fills one, so that what comes out
  // is the same document: an empty paragraph takes the format of the text
  // that goes into it, as its own.
  void Write(QTextCursor& cursor, int from, int to) const;

  // Bytes held, the spare room of the buffers included.
  std::size_t Bytes() const;

 private:
  struct Run {
    std::uint32_t start;
    std::uint32_t format;
  };
  std::size_t RunAt(int position) const;

  std::vector<char16_t> text_;
  std::vector<std::uint32_t> line_starts_{0};
  std::vector<Run> runs_;
  std::vector<QTextCharFormat> formats_;
  std::optional<QList<QTextOption::Tab>> tabs_;
};

}  // namespace tabulon::ui

#endif  // TABULON_QT_LISTING_LINE_STORE_H_
