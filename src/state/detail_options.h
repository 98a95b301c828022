// Which details the listing shows beside each name. All off by default,
// and then the listing is the bare names.
#ifndef TABULON_STATE_DETAIL_OPTIONS_H_
#define TABULON_STATE_DETAIL_OPTIONS_H_

#include <algorithm>
#include <vector>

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

struct DetailOptions {
  // The columns after the name, in the order shown, each at most once.
  std::vector<DetailColumn> columns;
  // A file's line shows its tag title, or its name where it has none.
  bool title_from_tags = false;
  // A line of totals after each folder's lines, and one at the end.
  bool totals = false;

  bool Any() const { return !columns.empty() || title_from_tags || totals; }
  bool Shows(DetailColumn column) const {
    return std::find(columns.begin(), columns.end(), column) != columns.end();
  }

  friend bool operator==(const DetailOptions&, const DetailOptions&) = default;
};

}  // namespace tabulon

#endif  // TABULON_STATE_DETAIL_OPTIONS_H_
