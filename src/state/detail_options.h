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

// What a folder's files are ordered by; ties keep the order of names.
enum class SortKey {
  kName,
  kSize,
  kDate,
  kDuration,
  kTrack,
  kTitle,
  kArtist,
  kAlbum,
  kExtension,
};

inline constexpr SortKey kAllSortKeys[] = {
    SortKey::kName,     SortKey::kSize,  SortKey::kDate,
    SortKey::kDuration, SortKey::kTrack, SortKey::kTitle,
    SortKey::kArtist,   SortKey::kAlbum, SortKey::kExtension,
};

struct FileSort {
  SortKey key = SortKey::kName;
  bool descending = false;

  bool ByName() const { return key == SortKey::kName && !descending; }
  friend bool operator==(const FileSort&, const FileSort&) = default;
};

// How sizes read: decimal units ("8.4 MB"), binary ones ("8.0 MiB"), or
// the bytes themselves ("8388608 bytes").
enum class SizeUnits { kDecimal, kBinary, kBytes };

struct DetailOptions {
  // The columns after the name, in the order shown, each at most once.
  std::vector<DetailColumn> columns;
  // A file's line shows its tag title, or its name where it has none.
  bool title_from_tags = false;
  // A line of totals after each folder's lines, and one at the end.
  bool totals = false;
  // Each folder's totals also count the listed folders below it; the
  // totals at the end stay those of the files listed.
  bool tree_totals = false;
  FileSort sort;
  SizeUnits units = SizeUnits::kDecimal;

  bool Any() const {
    return !columns.empty() || title_from_tags || totals || !sort.ByName();
  }
  bool Shows(DetailColumn column) const {
    return std::find(columns.begin(), columns.end(), column) != columns.end();
  }

  friend bool operator==(const DetailOptions&, const DetailOptions&) = default;
};

}  // namespace tabulon

#endif  // TABULON_STATE_DETAIL_OPTIONS_H_
