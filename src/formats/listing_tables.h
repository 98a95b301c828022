// The tables of a listing made with details, as the writers that make a
// table per folder see them: read in a first pass, so the tables can be
// written in a second a row at a time.
#ifndef TABULON_FORMATS_LISTING_TABLES_H_
#define TABULON_FORMATS_LISTING_TABLES_H_

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "formats/line_cells.h"
#include "formats/paragraph_source.h"
#include "platform/rich_text.h"

namespace tabulon {

// The lines between two folders' headers or notes, which make one table:
// how many, and how many cells the widest has, the last left out.
struct TableRows {
  std::size_t count = 0;
  std::size_t width_but_last = 0;
  std::size_t last_width = 0;
  // Still open at the end of the listing, so its last line may be the
  // listing's totals.
  bool at_end = false;
};

enum class LineKind { kBlank, kHeader, kNote, kRow };

inline LineKind KindOf(const Paragraph& paragraph, const std::string& line,
                       const CHARFORMAT& folder_style) {
  if (IsBlankLine(paragraph)) return LineKind::kBlank;
  if (IsFolderHeader(paragraph, folder_style)) return LineKind::kHeader;
  // A note in the folders' style, such as that of a listing cut short.
  if (line.find('\t') == std::string::npos &&
      paragraph.runs.front().format == folder_style) {
    return LineKind::kNote;
  }
  return LineKind::kRow;
}

// The tables in order; nothing when no line has tab stops.
inline std::optional<std::vector<TableRows>> ReadTables(
    const ParagraphSource& source, const CHARFORMAT& folder_style) {
  std::vector<TableRows> tables;
  bool details = false;
  TableRows open;
  const auto close = [&](bool at_end) {
    if (open.count == 0) return;
    open.at_end = at_end;
    tables.push_back(open);
    open = TableRows();
  };
  source.ForEach([&](const Paragraph& paragraph) {
    details = details || !paragraph.tab_stops.empty();
    const std::string line = LineText(paragraph);
    const LineKind kind = KindOf(paragraph, line, folder_style);
    if (kind == LineKind::kBlank) return;
    if (kind != LineKind::kRow) {
      close(false);
      return;
    }
    open.width_but_last = std::max(open.width_but_last, open.last_width);
    open.last_width = LineCells(line).size();
    ++open.count;
  });
  close(true);
  if (!details) return std::nullopt;
  return tables;
}

}  // namespace tabulon

#endif  // TABULON_FORMATS_LISTING_TABLES_H_
