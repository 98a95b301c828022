#include "text/name_order.h"

#include <cstring>

#include "text/letter_case.h"
#include "text/utf8.h"

#if !defined(_WIN32)
#include <langinfo.h>
#include <locale.h>
#include <string.h>
#endif

namespace tabulon {
namespace {

// Each piece of a key starts with its kind, so a number sorts before
// text at the same place and a stray byte after both.
constexpr char kNumberPiece = '\x01';
constexpr char kTextPiece = '\x02';
constexpr char kBytePiece = '\x03';
// Ends a text piece: below every byte of a collation key, so a shorter
// text sorts before a longer one that begins like it.
constexpr char kTextEnd = '\0';

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Whether a text piece begins at `pos`: a character that is not NUL.
bool StartsText(std::string_view name, std::size_t pos) {
  const auto byte = static_cast<unsigned char>(name[pos]);
  if (byte < 0x80) return byte != 0;
  const TextUnit unit = DecodeUnitAt(name, pos);
  return unit.valid && unit.code_point != 0;
}

}  // namespace

struct NameOrder::Collation {
#if !defined(_WIN32)
  locale_t locale = static_cast<locale_t>(0);
  ~Collation() {
    if (locale != static_cast<locale_t>(0)) freelocale(locale);
  }
#endif
};

NameOrder::NameOrder(const char* locale_name)
    : collation_(std::make_unique<Collation>()) {
#if !defined(_WIN32)
  locale_t locale = newlocale(LC_COLLATE_MASK | LC_CTYPE_MASK, locale_name,
                              static_cast<locale_t>(0));
  if (locale == static_cast<locale_t>(0)) return;
  // Names are UTF-8; a locale of another code set would read them wrong.
  const char* codeset = nl_langinfo_l(CODESET, locale);
  if (!codeset || std::strcmp(codeset, "UTF-8") != 0) {
    freelocale(locale);
    return;
  }
  collation_->locale = locale;
#else
  (void)locale_name;
#endif
}

NameOrder::~NameOrder() = default;

std::string NameOrder::Key(std::string_view name) const {
  std::string key;
  AppendKey(name, key);
  return key;
}

void NameOrder::AppendKey(std::string_view name, std::string& key) const {
  // Kept from name to name: most keys then cost no allocation of their own.
  thread_local std::string lowered;
  thread_local std::string collated;
  std::size_t pos = 0;
  while (pos < name.size()) {
    if (IsDigit(name[pos])) {
      // A number: its digits without leading zeros, after their count, so
      // a longer number is a larger one. The zeros are left to the tie.
      std::size_t end = pos;
      while (end < name.size() && IsDigit(name[end])) ++end;
      std::size_t first = pos;
      while (first + 1 < end && name[first] == '0') ++first;
      const std::size_t digits = end - first;
      key.push_back(kNumberPiece);
      for (int shift = 24; shift >= 0; shift -= 8) {
        key.push_back(static_cast<char>((digits >> shift) & 0xFF));
      }
      key.append(name.substr(first, digits));
      pos = end;
      continue;
    }
    if (!StartsText(name, pos)) {
      key.push_back(kBytePiece);
      key.push_back(name[pos]);
      ++pos;
      continue;
    }
    lowered.clear();
    while (pos < name.size() && !IsDigit(name[pos])) {
      const auto byte = static_cast<unsigned char>(name[pos]);
      if (byte != 0 && byte < 0x80) {
        // ASCII, most names: no decoding, no table.
        lowered.push_back(
            static_cast<char>(byte >= 'A' && byte <= 'Z' ? byte + 32 : byte));
        ++pos;
        continue;
      }
      const TextUnit unit = DecodeUnitAt(name, pos);
      if (!unit.valid || unit.code_point == 0) break;
      AppendUtf8(lowered, LowerCodePoint(unit.code_point));
      pos += unit.length;
    }
    key.push_back(kTextPiece);
#if !defined(_WIN32)
    if (collation_->locale != static_cast<locale_t>(0)) {
      if (collated.size() < lowered.size() * 4 + 16) {
        collated.resize(lowered.size() * 4 + 16);
      }
      std::size_t length = strxfrm_l(collated.data(), lowered.c_str(),
                                     collated.size(), collation_->locale);
      if (length >= collated.size()) {
        collated.resize(length + 1);
        length = strxfrm_l(collated.data(), lowered.c_str(), collated.size(),
                           collation_->locale);
      }
      key.append(collated.data(), length);
    } else {
      key.append(lowered);
    }
#else
    // Without a collation here: characters in code point order.
    key.append(lowered);
#endif
    key.push_back(kTextEnd);
  }
}

int CompareKeyed(std::string_view key_a, std::string_view name_a,
                 std::string_view key_b, std::string_view name_b) {
  int order = key_a.compare(key_b);
  if (order == 0) order = name_a.compare(name_b);
  return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

int NameOrder::Compare(std::string_view a, std::string_view b) const {
  return CompareKeyed(Key(a), a, Key(b), b);
}

const NameOrder& UserNameOrder() {
  static const NameOrder order("");
  return order;
}

}  // namespace tabulon
