// The fonts behind the folder and item styles, and the styles they start
// from.
#ifndef TABULON_STATE_FONT_STATE_H_
#define TABULON_STATE_FONT_STATE_H_

#include <cstdint>

#include "platform/dialogs.h"
#include "platform/rich_text.h"

namespace tabulon {

struct FontChoice {
  LOGFONT font;
  COLORREF color = 0;
};

// CHOOSEFONT, as far as the logic fills it.
struct CHOOSEFONT {
  std::uint32_t lStructSize = 0;
  std::uint32_t Flags = 0;  // 0x141
  LOGFONT* lpLogFont = nullptr;
  COLORREF rgbColors = 0;
};

struct FontState {
  FontChoice FolderFont;
  FontChoice ItemFont;
  CHOOSEFONT FontDialogSetup;
  std::int32_t FontsReady = 0;
};

// The font of a style before any font is chosen, of the weight given.
LOGFONT DefaultLogFont(std::int32_t weight);
// Rebuilds a style from a font and its colour; cbSize and yOffset stay.
void SetStyleFromFont(const LOGFONT& font, COLORREF color, CHARFORMAT& style);

// FolderStyle and ItemStyle before any font is chosen: the styles of the
// default fonts.
CHARFORMAT DefaultFolderStyle();
CHARFORMAT DefaultItemStyle();

}  // namespace tabulon

#endif  // TABULON_STATE_FONT_STATE_H_
