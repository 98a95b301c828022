// The cells of a listing line with details: the text between its tabs, the
// name first.
#ifndef TABULON_FORMATS_LINE_CELLS_H_
#define TABULON_FORMATS_LINE_CELLS_H_

#include <string_view>
#include <vector>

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

}  // namespace tabulon

#endif  // TABULON_FORMATS_LINE_CELLS_H_
