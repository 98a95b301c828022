#include "text/messages.h"

#include <vector>

#if __has_include(<libintl.h>) && !defined(_WIN32)
#include <libintl.h>
#include <locale.h>
#include <string.h>
#include <unistd.h>

#include <clocale>
#define TABULON_WITH_GETTEXT 1
#endif

namespace tabulon {
namespace {

#ifdef TABULON_WITH_GETTEXT
constexpr char kDomain[] = "tabulon";

// share/locale beside the folder of the running program.
std::string CatalogFolder() {
  std::vector<char> path(4096);
  const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
  if (length <= 0 || static_cast<std::size_t>(length) >= path.size()) {
    return TABULON_LOCALE_DIR;
  }
  std::string program(path.data(), static_cast<std::size_t>(length));
  const std::size_t slash = program.rfind('/');
  const std::size_t parent = slash == 0 || slash == std::string::npos
                                 ? std::string::npos
                                 : program.rfind('/', slash - 1);
  if (parent == std::string::npos) return TABULON_LOCALE_DIR;
  return program.substr(0, parent) + "/share/locale";
}
#endif

}  // namespace

void UseMessageCatalog() {
#ifdef TABULON_WITH_GETTEXT
  std::setlocale(LC_ALL, "");
  bindtextdomain(kDomain, CatalogFolder().c_str());
  // The sources and the listing are UTF-8 whatever the locale's own set.
  bind_textdomain_codeset(kDomain, "UTF-8");
  textdomain(kDomain);
#endif
}

const char* Tr(const char* text) {
#ifdef TABULON_WITH_GETTEXT
  return gettext(text);
#else
  return text;
#endif
}

const char* TrN(const char* one, const char* many, std::uint64_t count) {
#ifdef TABULON_WITH_GETTEXT
  // Past what unsigned long holds every language takes its form for many.
  const unsigned long most = static_cast<unsigned long>(-1);
  return ngettext(one, many,
                  count > most ? most : static_cast<unsigned long>(count));
#else
  return count == 1 ? one : many;
#endif
}

std::string EnglishMessage(const std::error_code& error) {
#ifdef TABULON_WITH_GETTEXT
  if (error.category() == std::system_category() ||
      error.category() == std::generic_category()) {
    static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", locale_t{});
    if (c_locale != locale_t{}) return strerror_l(error.value(), c_locale);
  }
#endif
  return error.message();
}

std::string Fill(std::string_view pattern,
                 std::initializer_list<std::string_view> values) {
  std::string text;
  text.reserve(pattern.size());
  std::size_t next = 0;
  for (std::size_t at = 0; at < pattern.size(); ++at) {
    const char c = pattern[at];
    if (c != '%' || at + 1 == pattern.size()) {
      text += c;
      continue;
    }
    if (pattern[at + 1] == '%') {
      text += '%';
      ++at;
      continue;
    }
    std::size_t index = next;
    std::size_t end = at + 1;
    if (pattern[end] >= '1' && pattern[end] <= '9' &&
        end + 2 < pattern.size() && pattern[end + 1] == '$' &&
        pattern[end + 2] == 's') {
      index = static_cast<std::size_t>(pattern[end] - '1');
      end += 2;
    } else if (pattern[end] == 's') {
      ++next;
    } else {
      text += c;
      continue;
    }
    if (index < values.size()) text += values.begin()[index];
    at = end;
  }
  return text;
}

}  // namespace tabulon
