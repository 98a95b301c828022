// The lines of a listing as the document writers read them: a line's text
// and cells (the text between its tabs, the name first), and which lines
// are folder headers.
#ifndef TABULON_FORMATS_LINE_CELLS_H_
#define TABULON_FORMATS_LINE_CELLS_H_

#include <string>
#include <string_view>
#include <vector>

#include "listing/listing_generator.h"
#include "platform/rich_text.h"

namespace tabulon {

inline std::vector<std::string_view> LineCells(std::string_view line) {
  std::vector<std::string_view> cells;
  for (std::size_t start = 0;;) {
    const std::size_t tab = line.find('\t', start);
    if (tab == std::string_view::npos) {
      cells.push_back(line.substr(start));
      return cells;
    }
    cells.push_back(line.substr(start, tab - start));
    start = tab + 1;
  }
}

inline std::string LineText(const Paragraph& paragraph) {
  std::string line;
  for (const TextRun& run : paragraph.runs) line += run.text;
  return line;
}

inline bool IsBlankLine(const Paragraph& paragraph) {
  for (const TextRun& run : paragraph.runs) {
    if (!run.text.empty()) return false;
  }
  return true;
}

// In the folders' style throughout and indented as the generator indents a
// folder's header.
inline bool IsFolderHeader(const Paragraph& paragraph,
                           const CHARFORMAT& folder_style) {
  if (paragraph.runs.empty()) return false;
  for (const TextRun& run : paragraph.runs) {
    if (!(run.format == folder_style)) return false;
  }
  return std::string_view(paragraph.runs.front().text)
      .starts_with(kHeaderIndent);
}

// Made with details: some line has tab stops.
inline bool HasTabStops(const RichDocument& document) {
  for (const Paragraph& paragraph : document.paragraphs) {
    if (!paragraph.tab_stops.empty()) return true;
  }
  return false;
}

}  // namespace tabulon

#endif  // TABULON_FORMATS_LINE_CELLS_H_
