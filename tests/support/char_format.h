// A run format from its parts, for tests that build listings by hand.
#ifndef TABULON_TESTS_SUPPORT_CHAR_FORMAT_H_
#define TABULON_TESTS_SUPPORT_CHAR_FORMAT_H_

#include <cstdint>
#include <string>
#include <utility>

#include "platform/rich_text.h"

namespace tabulon::testing {

inline CHARFORMAT Format(std::string face, std::int32_t twips,
                         std::uint32_t effects, COLORREF color,
                         std::uint8_t charset = 0,
                         std::uint8_t pitch_and_family = 0x22) {
  CHARFORMAT format;
  format.dwMask = kStyleMask;
  format.szFaceName = std::move(face);
  format.yHeight = twips;
  format.dwEffects = effects;
  format.crTextColor = color;
  format.bCharSet = charset;
  format.bPitchAndFamily = pitch_and_family;
  return format;
}

}  // namespace tabulon::testing

#endif  // TABULON_TESTS_SUPPORT_CHAR_FORMAT_H_
