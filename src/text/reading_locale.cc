#include "text/reading_locale.h"

#include <cstdlib>
#include <string_view>

#if !defined(_WIN32) && __has_include(<langinfo.h>)
#include <langinfo.h>
#include <locale.h>
#define TABULON_WITH_LOCALE_DATA 1
#endif

namespace tabulon {
namespace {

ReadingLocale& Current() {
  static ReadingLocale locale;
  return locale;
}

#ifdef TABULON_WITH_LOCALE_DATA
// The locale's name for one category, as setlocale(category, "") finds it.
std::string_view LocaleName(const char* category) {
  for (const char* name : {"LC_ALL", category, "LANG"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return value;
  }
  return "C";
}

// English and C keep the forms they always had.
bool KeepsOwnForms(std::string_view name) {
  return name == "C" || name == "POSIX" || name.starts_with("C.") ||
         name.starts_with("en_") || name == "en" || name.starts_with("en.") ||
         name.starts_with("en@");
}

bool IsUtf8(locale_t locale) {
  const std::string_view codeset = nl_langinfo_l(CODESET, locale);
  return codeset == "UTF-8" || codeset == "utf8";
}

// A day of digits alone: day, month and year in some order, between
// punctuation. Anything else (names of months) keeps the ISO form.
bool IsNumericDay(std::string_view format) {
  if (format.empty()) return false;
  for (std::size_t at = 0; at < format.size(); ++at) {
    const char c = format[at];
    if (c == '%') {
      if (++at == format.size()) return false;
      if (std::string_view("dmYye").find(format[at]) == std::string_view::npos)
        return false;
    } else if (std::string_view("./- ").find(c) == std::string_view::npos) {
      return false;
    }
  }
  return true;
}
#endif

constexpr const char* kEnglishMonths[] = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};
constexpr const char* kGermanMonths[] = {
    "Januar", "Februar", "M\u00e4rz", "April",   "Mai",      "Juni",
    "Juli",   "August",  "September", "Oktober", "November", "Dezember"};
constexpr const char* kFrenchMonths[] = {
    "janvier",   "f\u00e9vrier", "mars",     "avril",
    "mai",       "juin",         "juillet",  "ao\u00fbt",
    "septembre", "octobre",      "novembre", "d\u00e9cembre"};

}  // namespace

ReadingLocale ReadingLocaleFromEnvironment() {
  ReadingLocale reading;
#ifdef TABULON_WITH_LOCALE_DATA
  const std::string_view numeric_name = LocaleName("LC_NUMERIC");
  if (!KeepsOwnForms(numeric_name)) {
    if (locale_t numeric =
            newlocale(LC_NUMERIC_MASK | LC_CTYPE_MASK, "", locale_t{})) {
      const std::string_view point = nl_langinfo_l(RADIXCHAR, numeric);
      const bool ascii =
          point.size() == 1 && static_cast<unsigned char>(point[0]) < 0x80;
      if (!point.empty() && (ascii || IsUtf8(numeric))) {
        reading.decimal_point = point;
      }
      freelocale(numeric);
    }
  }
  const std::string_view time_name = LocaleName("LC_TIME");
  if (!KeepsOwnForms(time_name)) {
    if (locale_t time = newlocale(LC_TIME_MASK, "", locale_t{})) {
      const std::string_view day = nl_langinfo_l(D_FMT, time);
      if (IsNumericDay(day)) reading.date_format = day;
      freelocale(time);
      if (time_name.starts_with("de")) {
        reading.language = ReadingLocale::Language::kGerman;
      } else if (time_name.starts_with("fr")) {
        reading.language = ReadingLocale::Language::kFrench;
      }
    }
  }
#endif
  return reading;
}

const ReadingLocale& CurrentReadingLocale() { return Current(); }

void UseReadingLocale(const ReadingLocale& locale) { Current() = locale; }

std::string DayText(const std::tm& local) {
  char text[64];
  if (std::strftime(text, sizeof text, Current().date_format.c_str(), &local) ==
      0) {
    return std::string();
  }
  return text;
}

std::string LongDayText(const std::tm& local) {
  const int month = local.tm_mon >= 0 && local.tm_mon < 12 ? local.tm_mon : 0;
  const std::string day = std::to_string(local.tm_mday);
  const std::string year = std::to_string(local.tm_year + 1900);
  switch (Current().language) {
    case ReadingLocale::Language::kGerman:
      return day + ". " + kGermanMonths[month] + " " + year;
    case ReadingLocale::Language::kFrench:
      return (local.tm_mday == 1 ? std::string("1er") : day) + " " +
             kFrenchMonths[month] + " " + year;
    case ReadingLocale::Language::kEnglish:
      break;
  }
  return day + " " + kEnglishMonths[month] + " " + year;
}

}  // namespace tabulon
