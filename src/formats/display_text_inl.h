// Inline part of display_text.h.
#ifndef TABULON_FORMATS_DISPLAY_TEXT_INL_H_
#define TABULON_FORMATS_DISPLAY_TEXT_INL_H_

#include "text/utf8.h"

namespace tabulon {

namespace display_text_internal {

inline char32_t Shown(const TextUnit& unit) {
  if (!unit.valid) return kReplacementCharacter;
  const char32_t cp = unit.code_point;
  if (cp == '\t') return cp;
  if (cp < 0x20) return 0x2400 + cp;
  if (cp == 0x7F) return 0x2421;
  if (cp >= 0x80 && cp < 0xA0) return kReplacementCharacter;
  if ((cp >= 0xFDD0 && cp <= 0xFDEF) || (cp & 0xFFFE) == 0xFFFE) {
    return kReplacementCharacter;
  }
  return cp;
}

}  // namespace display_text_internal

template <typename Emit>
void ForEachDisplayCharacter(std::string_view text, Emit&& emit) {
  for (std::size_t pos = 0; pos < text.size();) {
    const TextUnit unit = DecodeUnitAt(text, pos);
    emit(display_text_internal::Shown(unit));
    pos += unit.length;
  }
}

}  // namespace tabulon

#endif  // TABULON_FORMATS_DISPLAY_TEXT_INL_H_
