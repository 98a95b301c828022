// The fonts behind the folder and item styles.
#ifndef TABULON_OUTPUT_TEXT_STYLES_H_
#define TABULON_OUTPUT_TEXT_STYLES_H_

#include <cstdint>

#include "platform/dialogs.h"
#include "platform/rich_text.h"

namespace tabulon {

struct App;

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

// FolderStyle and ItemStyle before any font is chosen: the styles of the
// default fonts.
CHARFORMAT DefaultFolderStyle();
CHARFORMAT DefaultItemStyle();

void InitTextStyles(App& app);
void ApplyFontChoice(App& app, FontChoice& choice, CHARFORMAT& style);

}  // namespace tabulon

#endif  // TABULON_OUTPUT_TEXT_STYLES_H_
