// How sizes, dates, playing times and tag texts read in the listing.
#include "details/detail_format.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <regex>
#include <string>

#include "text/reading_locale.h"

namespace tabulon {
namespace {

// Pins the exact texts of the formatting functions, mostly through tables of input and expected
// output. The date test compares with the C library's local time and then with two fixed zones;
// for that it changes TZ for the whole process and has to put it back. DetailText gets control
// characters, broken UTF-8 and a tag of several megabytes.
TEST(FormatSize, DecimalUnitsAsFileManagersShowThem) {
  const struct {
    std::uint64_t bytes;
    const char* text;
  } cases[] = {
      {0, "0 bytes"},
      {1, "1 byte"},
      {999, "999 bytes"},
      {1000, "1.0 kB"},
      {1049, "1.0 kB"},
      {1050, "1.1 kB"},
      {8'400'000, "8.4 MB"},
      {999'949, "999.9 kB"},
      // Rounds up into the next unit rather than "1000.0 kB".
      {999'999, "1.0 MB"},
      {4'294'967'296, "4.3 GB"},  // 4 GiB
      {1'500'000'000'000, "1.5 TB"},
      {std::numeric_limits<std::uint64_t>::max(), "18.4 EB"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatSize(c.bytes), c.text) << c.bytes;
  }
}

TEST(FormatSize, BinaryUnitsAndWholeBytes) {
  const struct {
    std::uint64_t bytes;
    SizeUnits units;
    const char* text;
  } cases[] = {
      {1, SizeUnits::kBinary, "1 byte"},
      {1023, SizeUnits::kBinary, "1023 bytes"},
      {1024, SizeUnits::kBinary, "1.0 KiB"},
      {8'388'608, SizeUnits::kBinary, "8.0 MiB"},
      // Rounds up into the next unit rather than "1024.0 KiB".
      {1'048'570, SizeUnits::kBinary, "1.0 MiB"},
      {1'048'063, SizeUnits::kBinary, "1023.5 KiB"},
      {std::numeric_limits<std::uint64_t>::max(), SizeUnits::kBinary,
       "16.0 EiB"},
      {1, SizeUnits::kBytes, "1 byte"},
      {8'388'608, SizeUnits::kBytes, "8388608 bytes"},
      {std::numeric_limits<std::uint64_t>::max(), SizeUnits::kBytes,
       "18446744073709551615 bytes"},
      {8'400'000, SizeUnits::kDecimal, "8.4 MB"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatSize(c.bytes, c.units), c.text) << c.bytes;
  }
}

TEST(FormatDuration, MinutesAndSecondsThenHours) {
  // Rounding to whole seconds comes before the split into fields: 3599.6 becomes 3600 and so
  // 1:00:00, not 59:60. Negative and NaN input counts as 0, while infinity is held at 10^12
  // seconds, which is 277777777:46:40.
  const struct {
    double seconds;
    const char* text;
  } cases[] = {
      {0, "0:00"},
      {7.4, "0:07"},
      {7.5, "0:08"},  // rounded, not cut
      {225, "3:45"},
      {3599.4, "59:59"},
      {3599.6, "1:00:00"},
      {43389, "12:03:09"},
      {360000, "100:00:00"},
      {-3, "0:00"},
      {std::nan(""), "0:00"},
      {std::numeric_limits<double>::infinity(), "277777777:46:40"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatDuration(c.seconds), c.text) << c.seconds;
  }
}

TEST(FormatDate, LocalTimeToTheMinute) {
  using std::chrono::system_clock;
  // 2024-02-29 23:59:59 UTC, and a moment before 1970.
  const system_clock::time_point leap =
      system_clock::from_time_t(1709251199) + std::chrono::milliseconds(999);
  const system_clock::time_point old = system_clock::from_time_t(-86400);
  for (system_clock::time_point time : {leap, old}) {
    // Rounding down first keeps the 999 ms from carrying 23:59:59 into the next day.
    const std::time_t seconds =
        system_clock::to_time_t(std::chrono::floor<std::chrono::seconds>(time));
    std::tm local{};
#ifdef _WIN32
    if (localtime_s(&local, &seconds) != 0) continue;  // no dates before 1970
#else
    ASSERT_NE(localtime_r(&seconds, &local), nullptr);
#endif
    char expected[64];
    std::snprintf(expected, sizeof expected, "%04d-%02d-%02d %02d:%02d",
                  local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                  local.tm_hour, local.tm_min);
    EXPECT_EQ(FormatDate(time), expected);
  }
#ifndef _WIN32
  // The same moment in a zone of its own, read without our code's help.
  const char* zone = std::getenv("TZ");
  // Copied at once, because setenv may invalidate the text getenv points to. Later zone is only
  // tested for null.
  const std::string saved = zone ? zone : "";
  setenv("TZ", "UTC0", 1);
  tzset();
  EXPECT_EQ(FormatDate(leap), "2024-02-29 23:59");
  // POSIX zone strings count hours west of UTC, so EST5 is five hours behind and 23:59 becomes
  // 18:59.
  setenv("TZ", "EST5", 1);
  // localtime_r need not look at TZ again by itself, hence tzset after each change.
  tzset();
  EXPECT_EQ(FormatDate(leap), "2024-02-29 18:59");
  // An unset TZ differs from an empty one, so it is unset again. The checks above are EXPECTs, so
  // a mismatch does not skip this.
  if (zone) {
    setenv("TZ", saved.c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  tzset();
#endif
}

// A German or French reader's forms, set the way both programs set them at
// start; the English ones come back after.
TEST(ReadingLocale, SizesAndDaysInTheReadersForms) {
  struct Restore {
    ~Restore() { UseReadingLocale(ReadingLocale{}); }
  } restore;
  using Language = ReadingLocale::Language;
  const ReadingLocale german{",", "%d.%m.%Y", Language::kGerman};
  const ReadingLocale french{",", "%d/%m/%Y", Language::kFrench};
  std::tm first{};
  first.tm_year = 2027 - 1900;
  first.tm_mon = 2;  // March: a month with a letter past ASCII in German
  first.tm_mday = 1;
  std::tm later = first;
  later.tm_mon = 7;
  later.tm_mday = 23;

  UseReadingLocale(german);
  EXPECT_EQ(FormatSize(1050), "1,1 kB");
  EXPECT_EQ(FormatSize(999'999), "1,0 MB");
  EXPECT_EQ(FormatSize(8'388'608, SizeUnits::kBinary), "8,0 MiB");
  EXPECT_EQ(FormatSize(999), "999 bytes");
  EXPECT_EQ(DayText(later), "23.08.2027");
  EXPECT_EQ(LongDayText(first), "1. M\u00e4rz 2027");

  UseReadingLocale(french);
  EXPECT_EQ(FormatSize(12'500'000), "12,5 MB");
  EXPECT_EQ(DayText(later), "23/08/2027");
  EXPECT_EQ(LongDayText(first), "1er mars 2027");
  EXPECT_EQ(LongDayText(later), "23 ao\u00fbt 2027");

  UseReadingLocale(ReadingLocale{});
  EXPECT_EQ(FormatSize(12'500'000), "12.5 MB");
  EXPECT_EQ(DayText(later), "2027-08-23");
  EXPECT_EQ(LongDayText(first), "1 March 2027");
}

TEST(CountFiles, OneAndMany) {
  EXPECT_EQ(CountFiles(0), "0 files");
  // Only 1 takes the singular; 0 is plural.
  EXPECT_EQ(CountFiles(1), "1 file");
  EXPECT_EQ(CountFiles(12), "12 files");
  EXPECT_EQ(CountFolders(1), "1 folder");
  EXPECT_EQ(CountFolders(3), "3 folders");
}

TEST(DetailText, FitsOneCellOfOneLine) {
  // Both fields are std::string because one tag holds a null, which would end a C string early.
  const struct {
    std::string tag;
    std::string text;
  } cases[] = {
      {"Plain Title", "Plain Title"},
      {"Zwei \xC3\x84rger \xE6\x97\xA5\xE6\x9C\xAC",
       "Zwei \xC3\x84rger \xE6\x97\xA5\xE6\x9C\xAC"},
      // Tabs and line ends would split the columns or the line.
      {"a\tb\rc\nd", "a b c d"},
      {std::string("nul\0inside", 10), "nul inside"},
      {"\xC2\x85next line\xE2\x80\xA8sep", " next line sep"},
      // Bytes that are not UTF-8.
      {"caf\xE9", "caf\xEF\xBF\xBD"},
      {"\xF0\x9F\x8E\xB5 note", "\xF0\x9F\x8E\xB5 note"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DetailText(c.tag), c.text) << c.tag;
  }
}

TEST(DetailText, AHugeTagIsCutAtACharacter) {
  // Each character takes two bytes, so a cut in the middle of one would leave a lone \xC3, which
  // the pattern below does not match.
  std::string huge;
  for (int i = 0; i < 3'000'000; ++i) huge += "\xC3\x84";  // 6 MB of text
  const std::string text = DetailText(huge);
  // The ellipsis takes three bytes of UTF-8 on top of the limit.
  EXPECT_LE(text.size(), kTagTextLimit + 3);
  // Stops here on a shorter text, for which size() - 3 would wrap around and substr would throw.
  ASSERT_GE(text.size(), 3u);
  EXPECT_EQ(text.substr(text.size() - 3), "\xE2\x80\xA6");
  // Whole characters only before the ellipsis.
  EXPECT_TRUE(std::regex_match(text.substr(0, text.size() - 3),
                               std::regex("(\xC3\x84)+")));
}

}  // namespace
}  // namespace tabulon
