// How details read on screen and on paper.
#ifndef TABULON_DETAILS_DETAIL_FORMAT_H_
#define TABULON_DETAILS_DETAIL_FORMAT_H_

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "state/detail_options.h"

namespace tabulon {

// Decimal units, as desktop file managers show sizes: "0 bytes", "1 byte",
// "999 bytes", "1.0 kB", "8.4 MB", "4.3 GB", up to "EB"; the decimal sign
// the reading locale's ("8,4 MB").
std::string FormatSize(std::uint64_t bytes);
// The same in the units chosen: binary ones read "1.0 KiB", "8.0 MiB" up to
// "EiB" (steps of 1024); kBytes the whole count, "8388608 bytes".
std::string FormatSize(std::uint64_t bytes, SizeUnits units);

// Local time to the minute, date and time apart: "2024-05-01 14:03" (ISO
// 8601), or the day in the reading locale's order, "01.05.2024 14:03".
std::string FormatDate(std::chrono::system_clock::time_point time);

// Whole seconds, rounded: "0:07", "3:45", "59:59", "1:00:00", "12:03:09".
std::string FormatDuration(double seconds);

// "320 kb/s".
std::string FormatBitrate(std::int32_t kbps);

// A count of files: "1 file", "12 files".
std::string CountFiles(std::uint64_t count);
std::string CountFolders(std::uint64_t count);

// Tag text made fit for one cell of a line: control characters (tabs and
// line ends among them) become spaces, bytes that are not UTF-8 become
// U+FFFD, and a text past kTagTextLimit bytes is cut at a character and
// ends in an ellipsis.
inline constexpr std::size_t kTagTextLimit = 1024;
std::string DetailText(std::string_view tag);

}  // namespace tabulon

#endif  // TABULON_DETAILS_DETAIL_FORMAT_H_
