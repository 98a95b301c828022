#include "output/text_styles.h"

#include "state/app.h"

namespace tabulon {
namespace {

constexpr std::uint32_t kChooseFontSize = 60;
// CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT | CF_EFFECTS
constexpr std::uint32_t kChooseFontFlags = 0x141;

}  // namespace

void InitTextStyles(App& app) {
  app.FolderStyle.cbSize = kCharFormatSize;
  app.FolderStyle.dwMask = kStyleMask;
  app.ItemStyle.cbSize = kCharFormatSize;
  app.ItemStyle.dwMask = kStyleMask;

  FontState& fonts = app.fonts;
  fonts.FontDialogSetup = CHOOSEFONT{};
  fonts.FontDialogSetup.lStructSize = kChooseFontSize;
  fonts.FontDialogSetup.Flags = kChooseFontFlags;
  fonts.FolderFont = FontChoice{DefaultLogFont(FW_BOLD), 0};
  fonts.ItemFont = FontChoice{DefaultLogFont(FW_NORMAL), 0};

  ApplyFontChoice(app, fonts.FolderFont, app.FolderStyle);
  ApplyFontChoice(app, fonts.ItemFont, app.ItemStyle);
  fonts.FontsReady = 1;
}

void ApplyFontChoice(App& app, FontChoice& choice, CHARFORMAT& style) {
  CHOOSEFONT& setup = app.fonts.FontDialogSetup;
  setup.rgbColors = choice.color;
  setup.lpLogFont = &choice.font;
  if (app.fonts.FontsReady != 0) {
    // The dialog edits copies, so a cancel cannot leave half a choice.
    LOGFONT font = *setup.lpLogFont;
    COLORREF color = setup.rgbColors;
    if (!app.dialogs.ChooseFont(font, color)) return;
    *setup.lpLogFont = font;
    setup.rgbColors = color;
  }
  choice.color = setup.rgbColors;

  SetStyleFromFont(choice.font, choice.color, style);
}

}  // namespace tabulon
