#include "details/detail_format.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "text/local_time.h"
#include "text/messages.h"
#include "text/reading_locale.h"
#include "text/utf8.h"

namespace tabulon {

std::string FormatSize(std::uint64_t bytes) {
  return FormatSize(bytes, SizeUnits::kDecimal);
}

std::string FormatSize(std::uint64_t bytes, SizeUnits units) {
  if (bytes == 1) return "1 byte";
  const double step = units == SizeUnits::kBinary ? 1024.0 : 1000.0;
  if (units == SizeUnits::kBytes || bytes < step) {
    return std::to_string(bytes) + " bytes";
  }
  static constexpr const char* kDecimalUnits[] = {"kB", "MB", "GB",
                                                  "TB", "PB", "EB"};
  static constexpr const char* kBinaryUnits[] = {"KiB", "MiB", "GiB",
                                                 "TiB", "PiB", "EiB"};
  const char* const* names =
      units == SizeUnits::kBinary ? kBinaryUnits : kDecimalUnits;
  // The unit is chosen after rounding, so 999,999 bytes read "1.0 MB", not
  // "1000.0 kB".
  double value = static_cast<double>(bytes) / step;
  std::size_t unit = 0;
  while (unit + 1 < std::size(kDecimalUnits) &&
         std::round(value * 10) >= step * 10) {
    value /= step;
    ++unit;
  }
  // to_chars, not printf: the C library's decimal sign may be any.
  char digits[32];
  const std::to_chars_result end = std::to_chars(
      digits, digits + sizeof digits, value, std::chars_format::fixed, 1);
  std::string text(digits, end.ptr);
  text.replace(text.size() - 2, 1, CurrentReadingLocale().decimal_point);
  return text + " " + names[unit];
}

std::string FormatDate(std::chrono::system_clock::time_point time) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(
      std::chrono::floor<std::chrono::seconds>(time));
  std::tm local{};
  if (!LocalTime(seconds, local)) return std::string();
  const std::string day = DayText(local);
  char clock[16];
  if (day.empty() || std::strftime(clock, sizeof clock, "%H:%M", &local) == 0) {
    return std::string();
  }
  return day + " " + clock;
}

std::string FormatDuration(double seconds) {
  if (!(seconds >= 0)) seconds = 0;  // NaN too
  // Past any real playing time; keeps the conversion defined.
  if (seconds > 1e12) seconds = 1e12;
  // Rounding the whole first lets it carry: 59.6 becomes 60 and reads "1:00", and 3599.5 reads
  // "1:00:00". A total of 3725 splits into 1, 2 and 5, or "1:02:05".
  const auto total = static_cast<std::uint64_t>(std::llround(seconds));
  const std::uint64_t hours = total / 3600;
  const std::uint64_t minutes = total / 60 % 60;
  const std::uint64_t secs = total % 60;
  char text[48];
  if (hours > 0) {
    std::snprintf(text, sizeof text, "%llu:%02llu:%02llu",
                  static_cast<unsigned long long>(hours),
                  static_cast<unsigned long long>(minutes),
                  static_cast<unsigned long long>(secs));
  } else {
    std::snprintf(text, sizeof text, "%llu:%02llu",
                  static_cast<unsigned long long>(minutes),
                  static_cast<unsigned long long>(secs));
  }
  return text;
}

std::string FormatBitrate(std::int32_t kbps) {
  return std::to_string(kbps) + " kb/s";
}

std::string CountFiles(std::uint64_t count) {
  return Fill(TrN("%s file", "%s files", count), {std::to_string(count)});
}

std::string CountFolders(std::uint64_t count) {
  return Fill(TrN("%s folder", "%s folders", count), {std::to_string(count)});
}

std::string DetailText(std::string_view tag) {
  std::string text;
  text.reserve(std::min(tag.size(), kTagTextLimit));
  std::size_t at = 0;
  while (at < tag.size()) {
    const TextUnit unit = DecodeUnitAt(tag, at);
    std::string piece;
    if (!unit.valid) {
      // The replacement takes three bytes in UTF-8, so the text can outgrow the tag; the limit
      // below therefore measures the text.
      AppendUtf8(piece, U'\uFFFD');
    } else if (unit.code_point < 0x20 || unit.code_point == 0x7F ||
               (unit.code_point >= 0x80 && unit.code_point < 0xA0) ||
               unit.code_point == 0x2028 || unit.code_point == 0x2029) {
      // The Unicode line and paragraph separators are replaced as well, since they too could break
      // the line.
      piece = " ";
    } else {
      piece.assign(tag.substr(at, unit.length));
    }
    // A piece goes in whole or not at all, so no character is split. The ellipsis comes on top of
    // the limit: the result can reach 1027 bytes, and a text of exactly 1024 is left uncut.
    if (text.size() + piece.size() > kTagTextLimit) {
      text += "\u2026";
      break;
    }
    text += piece;
    at += unit.length;
  }
  return text;
}

}  // namespace tabulon
