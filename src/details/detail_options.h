// Which details the listing shows beside each name. All off by default,
// and then the listing is the bare names.
#ifndef TABULON_DETAILS_DETAIL_OPTIONS_H_
#define TABULON_DETAILS_DETAIL_OPTIONS_H_

#include <optional>
#include <string_view>
#include <vector>

#include "details/file_details.h"

namespace tabulon {

enum class DetailColumn {
  kSize,
  kDate,
  kDuration,
  kBitrate,
  kTitle,
  kArtist,
  kAlbum,
  kTrack,
};

inline constexpr DetailColumn kAllDetailColumns[] = {
    DetailColumn::kSize,    DetailColumn::kDate,  DetailColumn::kDuration,
    DetailColumn::kBitrate, DetailColumn::kTitle, DetailColumn::kArtist,
    DetailColumn::kAlbum,   DetailColumn::kTrack,
};

// The column's name on the command line: "size", "date", "duration",
// "bitrate", "title", "artist", "album", "track".
std::string_view DetailColumnName(DetailColumn column);
std::optional<DetailColumn> DetailColumnFromName(std::string_view name);

// Numbers align on their right edge, texts on their left.
bool AlignsRight(DetailColumn column);

struct DetailOptions {
  // The columns after the name, in the order shown, each at most once.
  std::vector<DetailColumn> columns;
  // A file's line shows its tag title, or its name where it has none.
  bool title_from_tags = false;
  // A line of totals after each folder's lines, and one at the end.
  bool totals = false;

  bool Any() const { return !columns.empty() || title_from_tags || totals; }
  bool Shows(DetailColumn column) const;
  // What must be read of each file for these options.
  DetailsWanted Wanted() const;

  friend bool operator==(const DetailOptions&, const DetailOptions&) = default;
};

}  // namespace tabulon

#endif  // TABULON_DETAILS_DETAIL_OPTIONS_H_
