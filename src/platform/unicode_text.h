// UTF-8 text handling shared by the controls and the file systems. Bytes
// that are not UTF-8 stand for themselves, so a file name survives every
// step unchanged. All inline, so every library can use it without linking
// another.
#ifndef TABULON_PLATFORM_UNICODE_TEXT_H_
#define TABULON_PLATFORM_UNICODE_TEXT_H_

#include <cstddef>
#include <cwctype>
#include <string>
#include <string_view>

#if !defined(_WIN32)
#include <locale.h>
#include <wctype.h>
#endif

namespace tabulon {

// One character of UTF-8 text: a well-formed sequence, or a single byte
// that does not start one.
struct TextUnit {
  char32_t code_point = 0;  // the byte's value when not valid
  std::size_t length = 1;   // bytes taken
  bool valid = false;
};

// The unit at `pos`, which must lie inside `text`.
inline TextUnit DecodeUnitAt(std::string_view text, std::size_t pos);

// Characters in the text, an invalid byte counting as one.
inline std::size_t CountUnits(std::string_view text);

// The byte offset of the `units`-th character, or text.size() past the end.
inline std::size_t OffsetOfUnit(std::string_view text, std::size_t units);

inline void AppendUtf8(std::string& out, char32_t code_point);

// Unicode simple case mapping of one code point.
inline char32_t UpperCodePoint(char32_t code_point);
inline char32_t LowerCodePoint(char32_t code_point);

// The whole text mapped; invalid bytes pass unchanged.
inline std::string UpperText(std::string_view text);
inline std::string LowerText(std::string_view text);

// Orders names without regard to letter case: <0, 0 or >0.
inline int CompareIgnoringCase(std::string_view a, std::string_view b);

namespace unicode_text_internal {

inline bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

#if !defined(_WIN32)
// The process locale may be "C", which maps ASCII only; a locale of our
// own gives the full Unicode tables whatever the environment says.
inline locale_t UnicodeLocale() {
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

inline char32_t MapCodePoint(char32_t cp, bool upper) {
  if (cp < 0x80) {
    if (upper && cp >= 'a' && cp <= 'z') return cp - 'a' + 'A';
    if (!upper && cp >= 'A' && cp <= 'Z') return cp - 'A' + 'a';
    return cp;
  }
#if defined(_WIN32)
  if (cp > 0xFFFF) return cp;  // wchar_t holds one UTF-16 unit only
  auto wc = static_cast<wint_t>(cp);
  return static_cast<char32_t>(upper ? std::towupper(wc) : std::towlower(wc));
#else
  locale_t locale = UnicodeLocale();
  if (locale == static_cast<locale_t>(0)) return cp;
  auto wc = static_cast<wint_t>(cp);
  return static_cast<char32_t>(upper ? towupper_l(wc, locale)
                                     : towlower_l(wc, locale));
#endif
}

inline std::string MapText(std::string_view text, bool upper) {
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

}  // namespace unicode_text_internal

inline TextUnit DecodeUnitAt(std::string_view text, std::size_t pos) {
  auto byte = [&](std::size_t i) {
    return static_cast<unsigned char>(text[pos + i]);
  };
  unsigned char lead = byte(0);
  TextUnit invalid{lead, 1, false};
  if (lead < 0x80) return {lead, 1, true};
  std::size_t length;
  char32_t cp;
  char32_t minimum;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    cp = lead & 0x1F;
    minimum = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    cp = lead & 0x0F;
    minimum = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    cp = lead & 0x07;
    minimum = 0x10000;
  } else {
    return invalid;
  }
  if (text.size() - pos < length) return invalid;
  for (std::size_t i = 1; i < length; ++i) {
    if (!unicode_text_internal::IsContinuation(byte(i))) return invalid;
    cp = (cp << 6) | (byte(i) & 0x3F);
  }
  // Overlong forms, surrogates and values past Unicode are not UTF-8.
  if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    return invalid;
  }
  return {cp, length, true};
}

inline std::size_t CountUnits(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t pos = 0; pos < text.size(); ++count) {
    pos += DecodeUnitAt(text, pos).length;
  }
  return count;
}

inline std::size_t OffsetOfUnit(std::string_view text, std::size_t units) {
  std::size_t pos = 0;
  for (; units > 0 && pos < text.size(); --units) {
    pos += DecodeUnitAt(text, pos).length;
  }
  return pos;
}

inline void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

inline char32_t UpperCodePoint(char32_t code_point) {
  return unicode_text_internal::MapCodePoint(code_point, true);
}

inline char32_t LowerCodePoint(char32_t code_point) {
  return unicode_text_internal::MapCodePoint(code_point, false);
}

inline std::string UpperText(std::string_view text) {
  return unicode_text_internal::MapText(text, true);
}
inline std::string LowerText(std::string_view text) {
  return unicode_text_internal::MapText(text, false);
}

inline int CompareIgnoringCase(std::string_view a, std::string_view b) {
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < a.size() && j < b.size()) {
    TextUnit ua = DecodeUnitAt(a, i);
    TextUnit ub = DecodeUnitAt(b, j);
    // Invalid bytes sort after every character, among themselves by value.
    char32_t ka =
        ua.valid ? LowerCodePoint(ua.code_point) : 0x110000 + ua.code_point;
    char32_t kb =
        ub.valid ? LowerCodePoint(ub.code_point) : 0x110000 + ub.code_point;
    if (ka != kb) return ka < kb ? -1 : 1;
    i += ua.length;
    j += ub.length;
  }
  if (i < a.size()) return 1;
  if (j < b.size()) return -1;
  return 0;
}

}  // namespace tabulon

#endif  // TABULON_PLATFORM_UNICODE_TEXT_H_
