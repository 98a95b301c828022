// The cells of the listing's lines with details, the totals of each folder
// and of the whole listing, and the tab stops that align the cells.
#ifndef TABULON_DETAILS_DETAIL_TABLE_H_
#define TABULON_DETAILS_DETAIL_TABLE_H_

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "details/detail_options.h"
#include "details/file_details.h"
#include "platform/rich_text.h"

namespace tabulon {

// Space between one column's widest text and the next column.
inline constexpr std::int32_t kColumnGap = 288;  // twips, a fifth of an inch

// The count, size and playing time of some files.
struct DetailSums {
  std::uint64_t files = 0;
  std::uint64_t bytes = 0;
  double seconds = 0;
  bool any_duration = false;

  void Add(const FileDetails& details);
  void Add(const DetailSums& other);
};

class DetailTable {
 public:
  explicit DetailTable(const DetailOptions& options);

  // The cells after a file's name: one per column, empty where the file has
  // no such detail.
  std::vector<std::string> Cells(const FileDetails& details) const;
  // The tag title that takes the name's place, when asked for and present.
  std::optional<std::string> Title(const FileDetails& details) const;

  // Counts a file of the folder being listed.
  void Count(const FileDetails& details);
  // A whole line of the folder's totals: the count of files, then one cell
  // per column (the total size and playing time in theirs) and the totals
  // that have no column of their own. Starts the next folder. `below` adds
  // to the line alone (the sub-tree's totals): the grand totals count the
  // folder's own files, and the folder itself only when `counted`.
  std::vector<std::string> TakeFolderTotals(const DetailSums& below = {},
                                            bool counted = true);
  // The same for the whole listing; the first cell also counts the folders.
  std::vector<std::string> GrandTotals() const;
  std::uint64_t FoldersCounted() const { return folders_; }

  // The heading of each cell of a line, "Name" first, the totals that have
  // no column of their own last.
  std::vector<std::string> Headers() const;

  // Takes note of a line's cell, the name being cell 0.
  void Measure(std::size_t cell, std::int32_t width);
  // One stop per cell after the first, past the widest text before it.
  std::vector<TabStop> TabStops() const;

 private:
  using Sums = DetailSums;
  std::vector<std::string> TotalCells(const Sums& sums) const;

  DetailOptions options_;
  // The alignment of every cell after the name, extra totals included.
  std::vector<bool> right_aligned_;
  bool size_apart_ = false;      // the total size has no column
  bool duration_apart_ = false;  // nor the total playing time
  Sums folder_;
  Sums grand_;
  std::uint64_t folders_ = 0;
  std::vector<std::int32_t> widths_;
};

}  // namespace tabulon

#endif  // TABULON_DETAILS_DETAIL_TABLE_H_
