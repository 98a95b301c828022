#include "output/text_styles.h"

namespace tabulon {
namespace {

constexpr std::uint32_t kChooseFontSize = 60;
// CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT | CF_EFFECTS
constexpr std::uint32_t kChooseFontFlags = 0x141;

}  // namespace

void InitTextStyles(const StyleContext& ctx) {
  ctx.FolderStyle.cbSize = kCharFormatSize;
  ctx.FolderStyle.dwMask = kStyleMask;
  ctx.ItemStyle.cbSize = kCharFormatSize;
  ctx.ItemStyle.dwMask = kStyleMask;

  FontState& fonts = ctx.fonts;
  fonts.FontDialogSetup = CHOOSEFONT{};
  fonts.FontDialogSetup.lStructSize = kChooseFontSize;
  fonts.FontDialogSetup.Flags = kChooseFontFlags;
  fonts.FolderFont = FontChoice{DefaultLogFont(FW_BOLD), 0};
  fonts.ItemFont = FontChoice{DefaultLogFont(FW_NORMAL), 0};

  ApplyFontChoice(ctx, fonts.FolderFont, ctx.FolderStyle);
  ApplyFontChoice(ctx, fonts.ItemFont, ctx.ItemStyle);
  fonts.FontsReady = 1;
}

void ApplyFontChoice(const StyleContext& ctx, FontChoice& choice,
                     CHARFORMAT& style) {
  CHOOSEFONT& setup = ctx.fonts.FontDialogSetup;
  setup.rgbColors = choice.color;
  setup.lpLogFont = &choice.font;
  if (ctx.fonts.FontsReady != 0) {
    // The dialog edits copies, so a cancel cannot leave half a choice.
    LOGFONT font = *setup.lpLogFont;
    COLORREF color = setup.rgbColors;
    if (!ctx.dialogs.ChooseFont(font, color)) return;
    *setup.lpLogFont = font;
    setup.rgbColors = color;
  }
  choice.color = setup.rgbColors;

  SetStyleFromFont(choice.font, choice.color, style);
}

}  // namespace tabulon
