#include <algorithm>
#include <string_view>
#include <vector>

#include "formats/document_writers.h"
#include "formats/line_cells.h"
#include "listing/listing_generator.h"
#include "text/display_width.h"

namespace tabulon {
namespace {

// Windows' own text files end their lines in CR LF (Notepad before
// Windows 10 showed one long line otherwise).
#ifdef _WIN32
constexpr std::string_view kLineEnd = "\r\n";
#else
constexpr std::string_view kLineEnd = "\n";
#endif

// Between two aligned cells.
constexpr std::size_t kCellGap = 2;

// One listing line, one text line: a line end inside a name is written as
// its picture. A tab is a cell's start where the line has tab stops (the
// names of a listing with details have theirs as pictures already), and
// stands for itself nowhere else.
void AppendLineText(std::string& out, std::string_view text, bool cells) {
  for (char c : text) {
    if (c == '\n') {
      out += "\u2424";
    } else if (c == '\r') {
      out += "\u240D";
    } else if (c == '\t' && !cells) {
      out += kTabPicture;
    } else {
      out += c;
    }
  }
}

std::string ShownLine(const Paragraph& paragraph) {
  std::string text;
  const bool cells = !paragraph.tab_stops.empty();
  for (const TextRun& run : paragraph.runs) {
    AppendLineText(text, run.text, cells);
  }
  return text;
}

}  // namespace

std::string WritePlainText(const RichDocument& document) {
  std::size_t size = 0;
  for (const Paragraph& paragraph : document.paragraphs) {
    for (const TextRun& run : paragraph.runs) size += run.text.size();
    size += kLineEnd.size();
  }
  std::string text;
  text.reserve(size);
  for (const Paragraph& paragraph : document.paragraphs) {
    const bool cells = !paragraph.tab_stops.empty();
    for (const TextRun& run : paragraph.runs) {
      AppendLineText(text, run.text, cells);
    }
    text += kLineEnd;
  }
  return text;
}

bool StreamPlainText(const RichText& source,
                     const std::function<bool(std::string_view)>& sink) {
  constexpr std::size_t kPiece = 1 << 20;
  std::string text;
  bool passed = true;
  source.VisitParagraphs([&](Paragraph& paragraph) {
    if (!passed) return;
    const bool cells = !paragraph.tab_stops.empty();
    for (const TextRun& run : paragraph.runs) {
      AppendLineText(text, run.text, cells);
    }
    text += kLineEnd;
    if (text.size() >= kPiece) {
      passed = sink(text);
      text.clear();
    }
  });
  return passed && sink(text);
}

std::string WriteAlignedText(const RichDocument& document) {
  PacedText out;
  WriteAlignedText(ParagraphSource(document), out);
  return out.Take();
}

void WriteAlignedText(const ParagraphSource& source, PacedText& paced) {
  // Every line of cells shares the columns; a line without a tab (a
  // folder's header) leaves them as they are.
  std::vector<std::size_t> widths;
  source.ForEach([&](const Paragraph& paragraph) {
    const std::string line = ShownLine(paragraph);
    if (line.find('\t') == std::string::npos) return;
    const std::vector<std::string_view> cells = LineCells(line);
    if (widths.size() < cells.size()) widths.resize(cells.size(), 0);
    for (std::size_t c = 0; c < cells.size(); ++c) {
      widths[c] = std::max(widths[c], DisplayWidth(cells[c]));
    }
  });
  std::string& out = paced.text();
  source.ForEach([&](const Paragraph& paragraph) {
    const std::string shown = ShownLine(paragraph);
    if (shown.find('\t') == std::string::npos) {
      out += shown;
      out += kLineEnd;
      paced.Pace();
      return;
    }
    const std::vector<std::string_view> cells = LineCells(shown);
    const std::vector<TabStop>& stops = paragraph.tab_stops;
    std::string line;
    std::size_t content_end = 0;  // padding after it goes
    for (std::size_t c = 0; c < cells.size(); ++c) {
      const std::string_view cell = cells[c];
      const std::size_t pad = widths[c] - DisplayWidth(cell);
      const bool right =
          c > 0 && c - 1 < stops.size() && stops[c - 1].align_right;
      if (c > 0) line.append(kCellGap, ' ');
      if (right) line.append(pad, ' ');
      line += cell;
      if (!cell.empty() || c == 0) content_end = line.size();
      if (!right) line.append(pad, ' ');
    }
    line.resize(content_end);
    out += line;
    out += kLineEnd;
    paced.Pace();
  });
}

}  // namespace tabulon
