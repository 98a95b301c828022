/*
 * Maps detail columns to their names and back, and works out from the chosen options what has to
 * be read of each file.
 */
#include "details/detail_options.h"

#include <algorithm>

namespace tabulon {

std::string_view DetailColumnName(DetailColumn column) {
  // Without a default, a compiler can warn about an enumerator that has no name here. A new one
  // must also join kAllDetailColumns, or the search by name below won't find it.
  switch (column) {
    case DetailColumn::kSize:
      return "size";
    case DetailColumn::kDate:
      return "date";
    case DetailColumn::kDuration:
      return "duration";
    case DetailColumn::kBitrate:
      return "bitrate";
    case DetailColumn::kTitle:
      return "title";
    case DetailColumn::kArtist:
      return "artist";
    case DetailColumn::kAlbum:
      return "album";
    case DetailColumn::kTrack:
      return "track";
  }
  return "";
}

std::optional<DetailColumn> DetailColumnFromName(std::string_view name) {
  for (DetailColumn column : kAllDetailColumns) {
    // The match is exact, case included; an unknown name gives nullopt.
    if (DetailColumnName(column) == name) return column;
  }
  return std::nullopt;
}

bool AlignsRight(DetailColumn column) {
  return column == DetailColumn::kSize || column == DetailColumn::kDuration ||
         column == DetailColumn::kBitrate || column == DetailColumn::kTrack;
}

bool DetailOptions::Shows(DetailColumn column) const {
  return std::find(columns.begin(), columns.end(), column) != columns.end();
}

DetailsWanted DetailOptions::Wanted() const {
  DetailsWanted wanted;
  wanted.status =
      totals || Shows(DetailColumn::kSize) || Shows(DetailColumn::kDate);
  // Size and date come from the file's status, the other columns from its audio. With those two
  // alone, audio and timing stay false.
  wanted.audio =
      totals || title_from_tags ||
      std::any_of(columns.begin(), columns.end(), [](DetailColumn c) {
        return c != DetailColumn::kSize && c != DetailColumn::kDate;
      });
  // Totals sum the playing times.
  wanted.timing =
      totals || Shows(DetailColumn::kDuration) || Shows(DetailColumn::kBitrate);
  return wanted;
}

}  // namespace tabulon
