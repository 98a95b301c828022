/*
 * Keeps a document as paragraphs of formatted runs and edits, measures and prints it by character
 * position. A position counts decoded characters, not bytes, and a paragraph break takes one
 * position. Text added at the very end goes straight into the last paragraph; an edit elsewhere
 * flattens the document into one Unit per position, changes that list and rebuilds the paragraphs
 * from it. Both ways must keep units_ parallel to paragraphs_ and length_ equal to the sum of
 * units_ plus the breaks, since selection, slicing and page layout rely on them.
 */
#include "platform/memory/memory_rich_text.h"

#include <algorithm>
#include <utility>

#include "platform/memory/memory_print_surface.h"
#include "text/utf8.h"

namespace tabulon {
namespace {

std::int32_t Units(std::string_view text) {
  return static_cast<std::int32_t>(CountUnits(text));
}

// Gives equal formats the same index, so Rebuild can tell by comparing two numbers whether
// neighbouring characters belong in one run.
int InternFormat(std::vector<CHARFORMAT>& formats, const CHARFORMAT& format) {
  for (std::size_t i = 0; i < formats.size(); ++i) {
    if (formats[i] == format) return static_cast<int>(i);
  }
  formats.push_back(format);
  return static_cast<int>(formats.size() - 1);
}

}  // namespace

// Even an empty document has one paragraph with a count of 0, so back() on either list is valid.
MemoryRichText::MemoryRichText() : paragraphs_(1), units_(1, 0) {}
MemoryRichText::~MemoryRichText() = default;

// The insertion format survives, so text inserted next still has the last format set; the tab
// stops do not.
void MemoryRichText::Clear() {
  ++clear_calls_;
  paragraphs_.assign(1, Paragraph{});
  units_.assign(1, 0);
  length_ = 0;
  sel_min_ = sel_max_ = 0;
  tab_stops_.clear();
}

// Adds up a share of the font height per character. At yHeight 200, "A1 " gives 152 + 128 + 64 =
// 344.
std::int32_t MemoryRichText::MeasureText(std::string_view text,
                                         const CHARFORMAT& format) const {
  const double em = format.yHeight > 0 ? format.yHeight : kDefaultLineHeight;
  double width = 0;
  for (std::size_t at = 0; at < text.size();) {
    const TextUnit unit = DecodeUnitAt(text, at);
    at += unit.length;
    const char32_t c = unit.code_point;
    double share = 0.6;
    if (!unit.valid) {
      share = 1.0;  // shown as a replacement character
    } else if (c == ' ') {
      share = 0.32;
    } else if (c >= '0' && c <= '9') {
      share = 0.64;
    } else if (c < 0x80 &&
               std::string_view("iljtfrI.,:;!|'()[]")
                       .find(static_cast<char>(c)) != std::string_view::npos) {
      // The test for c < 0x80 comes before the cast to char, which could otherwise turn a larger
      // code point into one of these letters.
      share = 0.4;
    } else if (c == 'm' || c == 'w' || c == 'M' || c == 'W') {
      share = 0.98;
    } else if (c >= 'A' && c <= 'Z') {
      share = 0.76;
    } else if (c >= 0x1100 &&
               ((c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) ||
                (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
                (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
                (c >= 0x1F300 && c <= 0x1FAFF) ||
                (c >= 0x20000 && c <= 0x3FFFD))) {
      share = 1.0;
    }
    width += share * em;
  }
  // Adding 0.999 rounds a fraction up, and the cap keeps the cast within 32 bits for very long
  // text.
  return static_cast<std::int32_t>(std::min(width + 0.999, 2.0e9));
}

void MemoryRichText::BeginRebuild() { ++rebuild_depth_; }

void MemoryRichText::EndRebuild() {
  // An end without a begin leaves the depth at 0 but is still counted below.
  if (rebuild_depth_ > 0) --rebuild_depth_;
  ++rebuilds_ended_;
}

void MemoryRichText::SetInsertionFormat(const CHARFORMAT& format) {
  insertion_format_ = format;
  if (sel_min_ == sel_max_) return;
  std::vector<CHARFORMAT> formats;
  std::vector<Unit> units = Flatten(formats);
  int id = InternFormat(formats, format);
  // Flatten yields one unit per position, so the selection's bounds serve as indexes here. Breaks
  // keep -1, by which Rebuild recognises them.
  for (auto i = sel_min_; i < sel_max_; ++i) {
    if (units[i].format >= 0) units[i].format = id;
  }
  Rebuild(units, formats);
}

void MemoryRichText::AppendToLast(std::string_view piece) {
  if (piece.empty()) return;
  Paragraph& paragraph = paragraphs_.back();
  std::int32_t& count = units_.back();
  // The paragraph's old count comes off the total here and its new count goes back on at the end,
  // whichever branch runs.
  length_ -= count;
  if (!paragraph.runs.empty() &&
      paragraph.runs.back().format == insertion_format_) {
    TextRun& run = paragraph.runs.back();
    std::int32_t before = Units(run.text);
    run.text.append(piece);
    // Bytes of a split sequence may join up, so recount the run then.
    count += IsContinuationByte(piece.front()) ? Units(run.text) - before
                                               : Units(piece);
  } else {
    paragraph.runs.push_back({std::string(piece), insertion_format_});
    count += Units(piece);
  }
  length_ += count;
}

// Each break closes the last paragraph and opens an empty one: "a\rb\r" added to an empty document
// leaves three paragraphs, the last one empty, and a length of 4.
void MemoryRichText::AppendAtEnd(std::string_view text, bool breaks) {
  std::size_t start = 0;
  for (;;) {
    std::size_t brk = breaks ? text.find('\r', start) : std::string_view::npos;
    // Without a further break the count is far too large, and substr cuts it to the rest of the
    // text.
    AppendToLast(text.substr(start, brk - start));
    if (brk == std::string_view::npos) break;
    paragraphs_.emplace_back();
    units_.push_back(0);
    ++length_;
    start = brk + 1;
  }
}

void MemoryRichText::Insert(std::string_view text) { InsertText(text, true); }

void MemoryRichText::InsertName(std::string_view name) {
  InsertText(name, false);
}

void MemoryRichText::InsertText(std::string_view text, bool breaks) {
  ++insert_calls_;
  // The usual case when a document is filled from top to bottom: it leaves the existing text
  // alone, where the way below costs a pass over the whole document.
  if (sel_min_ == length_ && sel_max_ == length_) {
    AppendAtEnd(text, breaks);
    sel_min_ = sel_max_ = length_;
    return;
  }
  std::vector<CHARFORMAT> formats;
  std::vector<Unit> units = Flatten(formats);
  int id = InternFormat(formats, insertion_format_);
  std::vector<Unit> inserted;
  for (std::size_t pos = 0; pos < text.size();) {
    if (breaks && text[pos] == '\r') {
      inserted.push_back({"\r", -1});
      ++pos;
      continue;
    }
    std::size_t length = DecodeUnitAt(text, pos).length;
    inserted.push_back({std::string(text.substr(pos, length)), id});
    pos += length;
  }
  // Erasing first leaves the units before sel_min_ in place, so the same index serves for the
  // insertion. With "abcd" and 1 to 3 selected, inserting "X" gives "aXd" and the caret at 2.
  units.erase(units.begin() + sel_min_, units.begin() + sel_max_);
  units.insert(units.begin() + sel_min_, inserted.begin(), inserted.end());
  std::int32_t caret = sel_min_ + static_cast<std::int32_t>(inserted.size());
  Rebuild(units, formats);
  // Rebuilding may join bytes of a split sequence into one character, so the length can come out
  // smaller than the number of units.
  sel_min_ = sel_max_ = std::min(caret, length_);
}

// Walks the runs in order and cuts them into characters, with a break unit between paragraphs but
// none after the last. The formats met are collected in `formats`, which the units index.
std::vector<MemoryRichText::Unit> MemoryRichText::Flatten(
    std::vector<CHARFORMAT>& formats) const {
  std::vector<Unit> units;
  units.reserve(static_cast<std::size_t>(length_));
  for (std::size_t p = 0; p < paragraphs_.size(); ++p) {
    if (p > 0) units.push_back({"\r", -1});
    for (const TextRun& run : paragraphs_[p].runs) {
      int id = InternFormat(formats, run.format);
      for (std::size_t pos = 0; pos < run.text.size();) {
        std::size_t length = DecodeUnitAt(run.text, pos).length;
        units.push_back({run.text.substr(pos, length), id});
        pos += length;
      }
    }
  }
  return units;
}

void MemoryRichText::Rebuild(const std::vector<Unit>& units,
                             const std::vector<CHARFORMAT>& formats) {
  paragraphs_.assign(1, Paragraph{});
  std::vector<int> last_format(1, -1);
  for (const Unit& unit : units) {
    // Decided by the format, not the bytes: a "\r" put in by InsertName carries a real format and
    // stays a character within its run.
    if (unit.format < 0) {
      paragraphs_.emplace_back();
      last_format.push_back(-1);
      continue;
    }
    Paragraph& paragraph = paragraphs_.back();
    // A new paragraph starts with -1 here, which no character has, so its first character opens a
    // run.
    if (last_format.back() == unit.format) {
      paragraph.runs.back().text += unit.bytes;
    } else {
      paragraph.runs.push_back({unit.bytes, formats[unit.format]});
      last_format.back() = unit.format;
    }
  }
  units_.clear();
  // Starts with the breaks, one fewer than the paragraphs. The counts are taken from the merged
  // runs, where split sequences may have joined.
  length_ = static_cast<std::int32_t>(paragraphs_.size()) - 1;
  for (const Paragraph& paragraph : paragraphs_) {
    std::int32_t count = 0;
    for (const TextRun& run : paragraph.runs) count += Units(run.text);
    units_.push_back(count);
    length_ += count;
  }
}

CHARRANGE MemoryRichText::GetSelection() const { return {sel_min_, sel_max_}; }

void MemoryRichText::SetSelection(CHARRANGE range) {
  // A position outside the text means its end, so {0, -1} selects a text of length 5 from 0 to 5.
  auto clamp = [this](std::int32_t pos) {
    return pos < 0 || pos > length_ ? length_ : pos;
  };
  if (range.cpMin < 0) {
    // Drops the selection, leaving the caret at its end.
    sel_min_ = sel_max_;
    return;
  }
  std::int32_t a = clamp(range.cpMin);
  std::int32_t b = clamp(range.cpMax);
  sel_min_ = std::min(a, b);
  sel_max_ = std::max(a, b);
  // An empty document has no text to take a format from, so the insertion format stays as it was.
  if (length_ == 0) return;
  std::size_t paragraph;
  std::int32_t offset;
  Locate(sel_min_, paragraph, offset);
  // The last run that reaches up to the selection's start holds the character before it. At the
  // start of a paragraph its first run is used, and in an empty paragraph the nearest earlier
  // text, if there is some.
  std::vector<TextRun> before = Slice(paragraph, 0, offset);
  if (!before.empty()) {
    insertion_format_ = before.back().format;
  } else if (!paragraphs_[paragraph].runs.empty()) {
    insertion_format_ = paragraphs_[paragraph].runs.front().format;
  } else {
    for (std::size_t p = paragraph; p-- > 0;) {
      if (!paragraphs_[p].runs.empty()) {
        insertion_format_ = paragraphs_[p].runs.back().format;
        break;
      }
    }
  }
}

RichDocument MemoryRichText::Content() const {
  RichDocument document;
  document.paragraphs = paragraphs_;
  if (!tab_stops_.empty()) {
    for (Paragraph& paragraph : document.paragraphs) {
      paragraph.tab_stops = tab_stops_;
    }
  }
  document.default_format = insertion_format_;
  return document;
}

std::string MemoryRichText::PlainText() const {
  std::string text;
  for (std::size_t p = 0; p < paragraphs_.size(); ++p) {
    if (p > 0) text += '\r';
    for (const TextRun& run : paragraphs_[p].runs) text += run.text;
  }
  return text;
}

// A position right at a break belongs to the paragraph before it. With counts 3 and 2, position 3
// is paragraph 0, offset 3, and position 4 is paragraph 1, offset 0.
void MemoryRichText::Locate(std::int32_t pos, std::size_t& paragraph,
                            std::int32_t& offset) const {
  paragraph = 0;
  while (paragraph + 1 < paragraphs_.size() && pos > units_[paragraph]) {
    pos -= units_[paragraph] + 1;
    ++paragraph;
  }
  offset = std::min(pos, units_[paragraph]);
}

std::int32_t MemoryRichText::ParagraphStart(std::size_t paragraph) const {
  std::int32_t start = 0;
  for (std::size_t p = 0; p < paragraph; ++p) start += units_[p] + 1;
  return start;
}

// Cuts the part of each run that lies between two offsets in the paragraph, keeping its format. Of
// the runs "abc" and "de", 2 to 4 gives "c" and "d"; runs outside the range leave a >= b and are
// skipped.
std::vector<TextRun> MemoryRichText::Slice(std::size_t paragraph,
                                           std::int32_t from,
                                           std::int32_t to) const {
  std::vector<TextRun> slice;
  std::int32_t run_start = 0;
  for (const TextRun& run : paragraphs_[paragraph].runs) {
    std::int32_t run_units = Units(run.text);
    std::int32_t a = std::max(from, run_start) - run_start;
    std::int32_t b = std::min(to, run_start + run_units) - run_start;
    if (a < b) {
      // The bounds count characters, while substr needs bytes.
      std::size_t begin = OffsetOfUnit(run.text, static_cast<std::size_t>(a));
      std::size_t end = OffsetOfUnit(run.text, static_cast<std::size_t>(b));
      slice.push_back({run.text.substr(begin, end - begin), run.format});
    }
    run_start += run_units;
  }
  return slice;
}

std::int32_t MemoryRichText::LineHeight(std::size_t paragraph) const {
  std::int32_t height = 0;
  for (const TextRun& run : paragraphs_[paragraph].runs) {
    height = std::max(height, run.format.yHeight);
  }
  if (height <= 0) height = insertion_format_.yHeight;
  return height > 0 ? height : kDefaultLineHeight;
}

// Puts each paragraph on one line without wrapping, and returns the position where the next page
// should begin. With room for 500 and lines of 240, two paragraphs fit, since a third would end at
// 720. An empty range returns its start.
std::int32_t MemoryRichText::RenderRange(PrintSurface& surface, const Rect& rc,
                                         CHARRANGE range) {
  std::int32_t start = std::clamp(range.cpMin, 0, length_);
  std::int32_t end =
      range.cpMax < 0 || range.cpMax > length_ ? length_ : range.cpMax;
  // Null for another kind of surface; the layout still runs, so the result is the same without
  // drawing.
  auto* target = dynamic_cast<MemoryPrintSurface*>(&surface);
  std::int32_t next = start;
  if (start < end) {
    std::size_t paragraph;
    std::int32_t offset;
    Locate(start, paragraph, offset);
    // The range may begin inside a paragraph, whose own start is needed to turn positions into
    // offsets.
    std::int32_t paragraph_start = start - offset;
    std::int32_t y = rc.top;
    while (next < end && paragraph < paragraphs_.size()) {
      std::int32_t height = LineHeight(paragraph);
      // The first line always goes down, so every page makes progress.
      if (next != start && y + height > rc.bottom) break;
      std::int32_t line_end =
          std::min(paragraph_start + units_[paragraph], end);
      if (target) {
        DrawnLine line;
        line.runs = Slice(paragraph, next - paragraph_start,
                          line_end - paragraph_start);
        for (const TextRun& run : line.runs) line.text += run.text;
        line.bounds = {rc.left, y, rc.right, y + height};
        target->DrawLine(std::move(line));
      }
      y += height;
      // Past the paragraph's break, unless the range stops inside it.
      next = std::min(paragraph_start + units_[paragraph] + 1, end);
      paragraph_start += units_[paragraph] + 1;
      ++paragraph;
    }
  }
  // Keeps the range as the caller gave it, before its ends were fitted to the text.
  render_calls_.push_back({rc, range, next});
  return next;
}

}  // namespace tabulon
