#include "text/letter_case.h"

#include <cwctype>

#include "text/utf8.h"

#if defined(_WIN32)
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <locale.h>
#include <wctype.h>
#endif

namespace tabulon {
namespace {

#if !defined(_WIN32)
// The process locale may be "C", which maps ASCII only; a locale of our
// own gives the full Unicode tables whatever the environment says.
locale_t UnicodeLocale() {
  // Made once, on first use, and never freed. A null result is kept too, so a failed lookup is not
  // repeated.
  static const locale_t locale = [] {
    locale_t l = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    if (l == static_cast<locale_t>(0)) {
      l = newlocale(LC_CTYPE_MASK, "C.utf8", static_cast<locale_t>(0));
    }
    return l;
  }();
  return locale;
}
#endif

char32_t MapCodePoint(char32_t cp, bool upper) {
  if (cp < 0x80) {
    if (upper && cp >= 'a' && cp <= 'z') return cp - 'a' + 'A';
    if (!upper && cp >= 'A' && cp <= 'Z') return cp - 'A' + 'a';
    return cp;
  }
#if defined(_WIN32)
  if (cp > 0xFFFF) return cp;  // wchar_t holds one UTF-16 unit only
  // Not towlower: the C library's "C" locale maps ASCII alone there.
  const wchar_t in = static_cast<wchar_t>(cp);
  wchar_t out = in;
  if (LCMapStringW(LOCALE_INVARIANT, upper ? LCMAP_UPPERCASE : LCMAP_LOWERCASE,
                   &in, 1, &out, 1) != 1) {
    return cp;
  }
  return static_cast<char32_t>(out);
#else
  locale_t locale = UnicodeLocale();
  if (locale == static_cast<locale_t>(0)) return cp;
  auto wc = static_cast<wint_t>(cp);
  return static_cast<char32_t>(upper ? towupper_l(wc, locale)
                                     : towlower_l(wc, locale));
#endif
}

std::string MapText(std::string_view text, bool upper) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size();) {
    TextUnit unit = DecodeUnitAt(text, pos);
    if (unit.valid) {
      AppendUtf8(out, MapCodePoint(unit.code_point, upper));
    } else {
      out.push_back(text[pos]);
    }
    pos += unit.length;
  }
  return out;
}

}  // namespace

char32_t UpperCodePoint(char32_t code_point) {
  return MapCodePoint(code_point, true);
}

char32_t LowerCodePoint(char32_t code_point) {
  return MapCodePoint(code_point, false);
}

std::string UpperText(std::string_view text) { return MapText(text, true); }

std::string LowerText(std::string_view text) { return MapText(text, false); }

}  // namespace tabulon
