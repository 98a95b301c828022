// The detail columns by name, and what each set of details must read.
#ifndef TABULON_DETAILS_DETAIL_OPTIONS_H_
#define TABULON_DETAILS_DETAIL_OPTIONS_H_

#include <optional>
#include <string_view>

#include "details/file_details.h"
#include "state/detail_options.h"

namespace tabulon {

// The column's name on the command line: "size", "date", "duration",
// "bitrate", "title", "artist", "album", "track".
std::string_view DetailColumnName(DetailColumn column);
std::optional<DetailColumn> DetailColumnFromName(std::string_view name);

// The column's heading where a format has one, as the Details dialog
// names it: "Size", "Date", "Playing Time", "Bit Rate", "Title", ...
std::string_view DetailColumnCaption(DetailColumn column);

// The sort key's name on the command line: "name", "size", "date",
// "duration", "track", "title", "artist", "album", "extension".
std::string_view SortKeyName(SortKey key);
std::optional<SortKey> SortKeyFromName(std::string_view name);

// The units' name on the command line: "si", "iec", "bytes".
std::string_view SizeUnitsName(SizeUnits units);
std::optional<SizeUnits> SizeUnitsFromName(std::string_view name);

// Numbers align on their right edge, texts on their left.
bool AlignsRight(DetailColumn column);

// What must be read of each file for these options.
DetailsWanted Wanted(const DetailOptions& options);

}  // namespace tabulon

#endif  // TABULON_DETAILS_DETAIL_OPTIONS_H_
