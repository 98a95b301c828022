#include "details/detail_options.h"

#include <algorithm>

#include "text/messages.h"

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

std::string_view DetailColumnCaption(DetailColumn column) {
  switch (column) {
    case DetailColumn::kSize:
      return N_("Size");
    case DetailColumn::kDate:
      return N_("Date");
    case DetailColumn::kDuration:
      return N_("Playing Time");
    case DetailColumn::kBitrate:
      return N_("Bit Rate");
    case DetailColumn::kTitle:
      return N_("Title");
    case DetailColumn::kArtist:
      return N_("Artist");
    case DetailColumn::kAlbum:
      return N_("Album");
    case DetailColumn::kTrack:
      return N_("Track");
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

std::string_view SortKeyName(SortKey key) {
  switch (key) {
    case SortKey::kName:
      return "name";
    case SortKey::kSize:
      return "size";
    case SortKey::kDate:
      return "date";
    case SortKey::kDuration:
      return "duration";
    case SortKey::kTrack:
      return "track";
    case SortKey::kTitle:
      return "title";
    case SortKey::kArtist:
      return "artist";
    case SortKey::kAlbum:
      return "album";
    case SortKey::kExtension:
      return "extension";
  }
  return "";
}

std::optional<SortKey> SortKeyFromName(std::string_view name) {
  for (SortKey key : kAllSortKeys) {
    if (SortKeyName(key) == name) return key;
  }
  return std::nullopt;
}

std::string_view SizeUnitsName(SizeUnits units) {
  switch (units) {
    case SizeUnits::kDecimal:
      return "si";
    case SizeUnits::kBinary:
      return "iec";
    case SizeUnits::kBytes:
      return "bytes";
  }
  return "";
}

std::optional<SizeUnits> SizeUnitsFromName(std::string_view name) {
  for (SizeUnits units :
       {SizeUnits::kDecimal, SizeUnits::kBinary, SizeUnits::kBytes}) {
    if (SizeUnitsName(units) == name) return units;
  }
  return std::nullopt;
}

bool AlignsRight(DetailColumn column) {
  return column == DetailColumn::kSize || column == DetailColumn::kDuration ||
         column == DetailColumn::kBitrate || column == DetailColumn::kTrack;
}

DetailsWanted Wanted(const DetailOptions& options) {
  DetailsWanted wanted;
  wanted.status = options.totals || options.Shows(DetailColumn::kSize) ||
                  options.Shows(DetailColumn::kDate);
  wanted.audio =
      options.totals || options.title_from_tags ||
      std::any_of(options.columns.begin(), options.columns.end(),
                  [](DetailColumn c) {
                    return c != DetailColumn::kSize && c != DetailColumn::kDate;
                  });
  // Totals sum the playing times.
  wanted.timing = options.totals || options.Shows(DetailColumn::kDuration) ||
                  options.Shows(DetailColumn::kBitrate);
  // The sort key is read with the rest, once.
  switch (options.sort.key) {
    case SortKey::kSize:
    case SortKey::kDate:
      wanted.status = true;
      break;
    case SortKey::kDuration:
      wanted.timing = true;
      [[fallthrough]];
    case SortKey::kTrack:
    case SortKey::kTitle:
    case SortKey::kArtist:
    case SortKey::kAlbum:
      wanted.audio = true;
      break;
    case SortKey::kName:
    case SortKey::kExtension:
      break;
  }
  return wanted;
}

}  // namespace tabulon
