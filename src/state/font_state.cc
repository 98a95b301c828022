#include "state/font_state.h"

#include <cstdlib>

namespace tabulon {
namespace {

CHARFORMAT DefaultStyle(std::int32_t weight) {
  CHARFORMAT style;
  SetStyleFromFont(DefaultLogFont(weight), 0, style);
  return style;
}

}  // namespace

LOGFONT DefaultLogFont(std::int32_t weight) {
  LOGFONT font;
  font.lfHeight = -12;
  font.lfWeight = weight;
  font.lfCharSet = 0;            // ANSI_CHARSET
  font.lfOutPrecision = 1;       // OUT_STRING_PRECIS
  font.lfClipPrecision = 2;      // CLIP_STROKE_PRECIS
  font.lfQuality = 1;            // DRAFT_QUALITY
  font.lfPitchAndFamily = 0x22;  // VARIABLE_PITCH | FF_SWISS
  font.lfFaceName = "MS Sans Serif";
  return font;
}

void SetStyleFromFont(const LOGFONT& font, COLORREF color, CHARFORMAT& style) {
  style.dwMask = kStyleMask;
  style.dwEffects = 0;
  if (font.lfItalic != 0) style.dwEffects |= CFE_ITALIC;
  if (font.lfStrikeOut != 0) style.dwEffects |= CFE_STRIKEOUT;
  if (font.lfUnderline != 0) style.dwEffects |= CFE_UNDERLINE;
  // Only exactly FW_BOLD counts as bold; 600 or 900 do not.
  if (font.lfWeight == FW_BOLD) style.dwEffects |= CFE_BOLD;
  style.bCharSet = font.lfCharSet;
  style.bPitchAndFamily = font.lfPitchAndFamily;
  style.crTextColor = color;
  // The whole name: families longer than a LOGFONT's 31 bytes exist here,
  // and a cut name would match no font.
  style.szFaceName = font.lfFaceName;
  // 16 twips per unit of height, deliberately not the 15 of a 96 dpi screen.
  style.yHeight = static_cast<std::int32_t>(
      std::llabs(static_cast<long long>(font.lfHeight)) * 16);
}

CHARFORMAT DefaultFolderStyle() { return DefaultStyle(FW_BOLD); }
CHARFORMAT DefaultItemStyle() { return DefaultStyle(FW_NORMAL); }

}  // namespace tabulon
