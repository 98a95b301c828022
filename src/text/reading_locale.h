// How numbers and dates read in a listing meant for people: the decimal
// sign and the order of a date as the user's locale has them. Chosen once
// at start, before any thread reads it; the data formats (CSV, JSON) never
// use it.
#ifndef TABULON_TEXT_READING_LOCALE_H_
#define TABULON_TEXT_READING_LOCALE_H_

#include <ctime>
#include <string>

namespace tabulon {

struct ReadingLocale {
  // "8.4 MB" or "8,4 MB".
  std::string decimal_point = ".";
  // strftime's form of a day: "%Y-%m-%d", or the locale's "%d.%m.%Y".
  std::string date_format = "%Y-%m-%d";
  // The language of the long date on printed pages: "3 January 2027",
  // "3. Januar 2027", "3 janvier 2027".
  enum class Language {
    kEnglish,
    kGerman,
    kFrench
  } language = Language::kEnglish;

  bool operator==(const ReadingLocale&) const = default;
};

// From LC_ALL, LC_NUMERIC, LC_TIME and LANG as the C library reads them.
// English and the C locale keep the forms above, ISO dates among them; so
// does any platform without locale data to ask (Windows).
ReadingLocale ReadingLocaleFromEnvironment();

// The one every listing reads; the C locale's until set.
const ReadingLocale& CurrentReadingLocale();
void UseReadingLocale(const ReadingLocale& locale);

// "2024-05-01", "01.05.2024", "01/05/2024".
std::string DayText(const std::tm& local);
// "3 January 2027", "3. Januar 2027", "1er janvier 2027".
std::string LongDayText(const std::tm& local);

}  // namespace tabulon

#endif  // TABULON_TEXT_READING_LOCALE_H_
