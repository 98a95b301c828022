#include "details/detail_table.h"

#include <algorithm>

#include "details/detail_format.h"
#include "text/messages.h"

namespace tabulon {

DetailTable::DetailTable(const DetailOptions& options) : options_(options) {
  // Entry i describes cell i + 1, since the name in cell 0 needs no stop.
  for (DetailColumn column : options_.columns) {
    right_aligned_.push_back(AlignsRight(column));
  }
  if (options_.totals) {
    size_apart_ = !options_.Shows(DetailColumn::kSize);
    duration_apart_ = !options_.Shows(DetailColumn::kDuration);
    // Size before duration, the order in which TotalCells appends them. With only a date column
    // and totals on, the alignments are left, right, right.
    if (size_apart_) right_aligned_.push_back(true);
    if (duration_apart_) right_aligned_.push_back(true);
  }
}

std::vector<std::string> DetailTable::Cells(const FileDetails& details) const {
  std::vector<std::string> cells;
  const AudioInfo* audio = details.audio ? &*details.audio : nullptr;
  for (DetailColumn column : options_.columns) {
    std::string cell;
    switch (column) {
      case DetailColumn::kSize:
        if (details.size_bytes)
          cell = FormatSize(*details.size_bytes, options_.units);
        break;
      case DetailColumn::kDate:
        if (details.modified) cell = FormatDate(*details.modified);
        break;
      case DetailColumn::kDuration:
        if (audio && audio->duration_seconds) {
          cell = FormatDuration(*audio->duration_seconds);
        }
        break;
      case DetailColumn::kBitrate:
        if (audio && audio->bitrate_kbps) {
          cell = FormatBitrate(*audio->bitrate_kbps);
        }
        break;
      case DetailColumn::kTitle:
        if (audio) cell = DetailText(audio->title);
        break;
      case DetailColumn::kArtist:
        if (audio) cell = DetailText(audio->artist);
        break;
      case DetailColumn::kAlbum:
        if (audio) cell = DetailText(audio->album);
        break;
      case DetailColumn::kTrack:
        if (audio && audio->track != 0) cell = std::to_string(audio->track);
        break;
    }
    cells.push_back(std::move(cell));
  }
  return cells;
}

std::optional<std::string> DetailTable::Title(
    const FileDetails& details) const {
  if (!options_.title_from_tags || !details.audio) return std::nullopt;
  // Tabs and line ends are spaces after this, so a title made only of them is refused below, as is
  // an empty one.
  std::string title = DetailText(details.audio->title);
  // A title of spaces alone would leave the line blank.
  if (title.find_first_not_of(' ') == std::string::npos) return std::nullopt;
  return title;
}

void DetailSums::Add(const FileDetails& details) {
  ++files;
  if (details.size_bytes) bytes += *details.size_bytes;
  if (details.audio && details.audio->duration_seconds) {
    seconds += *details.audio->duration_seconds;
    any_duration = true;
  }
}

void DetailSums::Add(const DetailSums& other) {
  files += other.files;
  bytes += other.bytes;
  seconds += other.seconds;
  any_duration = any_duration || other.any_duration;
}

void DetailTable::Count(const FileDetails& details) { folder_.Add(details); }

std::vector<std::string> DetailTable::TotalCells(const Sums& sums) const {
  std::vector<std::string> cells;
  const std::string size = FormatSize(sums.bytes, options_.units);
  const std::string duration =
      sums.any_duration ? FormatDuration(sums.seconds) : std::string();
  for (DetailColumn column : options_.columns) {
    if (column == DetailColumn::kSize) {
      cells.push_back(size);
    } else if (column == DetailColumn::kDuration) {
      cells.push_back(duration);
    } else {
      cells.emplace_back();
    }
  }
  if (size_apart_) cells.push_back(size);
  if (duration_apart_) cells.push_back(duration);
  return cells;
}

std::vector<std::string> DetailTable::TakeFolderTotals(const DetailSums& below,
                                                       bool counted) {
  Sums shown = folder_;
  shown.Add(below);
  std::vector<std::string> cells = TotalCells(shown);
  cells.insert(cells.begin(), CountFiles(shown.files));
  grand_.Add(folder_);
  if (counted) ++folders_;
  folder_ = Sums{};
  return cells;
}

std::vector<std::string> DetailTable::GrandTotals() const {
  std::vector<std::string> cells = TotalCells(grand_);
  // "12 files in 3 folders"
  cells.insert(cells.begin(), Fill(Tr("%s in %s"), {CountFiles(grand_.files),
                                                    CountFolders(folders_)}));
  return cells;
}

std::vector<std::string> DetailTable::Headers() const {
  // The captions are literals, ended by a NUL.
  const auto caption = [](DetailColumn column) {
    return std::string(Tr(DetailColumnCaption(column).data()));
  };
  std::vector<std::string> headers = {Tr("Name")};
  for (DetailColumn column : options_.columns) {
    headers.push_back(caption(column));
  }
  if (size_apart_) headers.push_back(caption(DetailColumn::kSize));
  if (duration_apart_) headers.push_back(caption(DetailColumn::kDuration));
  return headers;
}

void DetailTable::Measure(std::size_t cell, std::int32_t width) {
  // Cells may be measured in any order; those skipped hold width 0.
  if (widths_.size() <= cell) widths_.resize(cell + 1, 0);
  widths_[cell] = std::max(widths_[cell], width);
}

std::vector<TabStop> DetailTable::TabStops() const {
  std::vector<TabStop> stops;
  auto width = [&](std::size_t cell) {
    return cell < widths_.size() ? widths_[cell] : 0;
  };
  // Widened: a few hundred columns of long names must not wrap around.
  long long x = width(0) + kColumnGap;
  constexpr long long kLimit = 0x7FFFFFFF;
  for (std::size_t i = 0; i < right_aligned_.size(); ++i) {
    const long long cell_width = width(i + 1);
    // A right-aligned stop sits at the cell's right edge, a left-aligned one at its start. With
    // widths 1000, 500 and 400 and only the first column right-aligned, x starts at 1288, the
    // first stop is 1788, and the second is 1288 + 500 + 288 = 2076.
    const long long position = right_aligned_[i] ? x + cell_width : x;
    // Stops beyond the 32-bit range all land on its largest value.
    stops.push_back({static_cast<std::int32_t>(std::min(position, kLimit)),
                     static_cast<bool>(right_aligned_[i])});
    x += cell_width + kColumnGap;
  }
  return stops;
}

}  // namespace tabulon
