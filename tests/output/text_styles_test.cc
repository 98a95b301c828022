/*
 * Checks how font choices become the character styles used for the listing's folder and item text.
 * InitTextStyles sets both fonts and both styles without a dialog, so each test that needs them
 * calls it first. ApplyFontChoice then shows a font to the scripted choose_font callback, which
 * edits the record in place and returns true to accept or false to cancel; on acceptance the font
 * is kept and its style is rebuilt from it. The tests also check that the other style and a
 * cancelled choice stay untouched.
 */
#include "output/text_styles.h"

#include <gtest/gtest.h>

#include "support/app_fixture.h"

namespace tabulon {
namespace {

using testing::MemoryApp;

TEST(ListingStylesTest, DefaultsAreBoldAndPlainNinePointSansSerif) {
  for (bool folder : {true, false}) {
    CHARFORMAT style = folder ? DefaultFolderStyle() : DefaultItemStyle();
    EXPECT_EQ(style.cbSize, 60u);
    EXPECT_EQ(style.dwMask, 0xF800000Fu);
    EXPECT_EQ(style.dwEffects, folder ? CFE_BOLD : 0u);
    EXPECT_EQ(style.yHeight, 192);
    EXPECT_EQ(style.yOffset, 0);
    EXPECT_EQ(style.crTextColor, 0u);
    EXPECT_EQ(style.bCharSet, 0);
    EXPECT_EQ(style.bPitchAndFamily, 0x22);
    EXPECT_EQ(style.szFaceName, "MS Sans Serif");
  }
}

TEST(InitTextStyles, SetsDefaultFontsAndStylesWithoutADialog) {
  MemoryApp o;
  int dialogs = 0;
  // Counts the calls and would accept the font, so an unwanted dialog shows up in the count.
  o.dialogs.choose_font = [&](LOGFONT&, COLORREF&) { return ++dialogs, true; };
  InitTextStyles(o.app);

  EXPECT_EQ(dialogs, 0);
  EXPECT_EQ(o.app.fonts.FontsReady, 1);
  const CHOOSEFONT& setup = o.app.fonts.FontDialogSetup;
  EXPECT_EQ(setup.lStructSize, 60u);
  EXPECT_EQ(setup.Flags, 0x141u);

  LOGFONT folder = o.app.fonts.FolderFont.font;
  EXPECT_EQ(folder.lfHeight, -12);
  EXPECT_EQ(folder.lfWeight, 700);
  EXPECT_EQ(folder.lfOutPrecision, 1);
  EXPECT_EQ(folder.lfClipPrecision, 2);
  EXPECT_EQ(folder.lfQuality, 1);
  EXPECT_EQ(folder.lfPitchAndFamily, 0x22);
  EXPECT_EQ(folder.lfFaceName, "MS Sans Serif");
  // A copy, so its weight can be set to the folder's 700 and the whole records compared without
  // changing the application's font.
  LOGFONT item = o.app.fonts.ItemFont.font;
  EXPECT_EQ(item.lfWeight, 400);
  item.lfWeight = 700;
  EXPECT_EQ(item, folder) << "the two fonts differ only in weight";

  // The styles the listing starts with.
  EXPECT_EQ(o.app.FolderStyle, DefaultFolderStyle());
  EXPECT_EQ(o.app.ItemStyle, DefaultItemStyle());
  EXPECT_EQ(o.app.FolderStyle.dwEffects, CFE_BOLD);
  EXPECT_EQ(o.app.FolderStyle.yHeight, 192);
  EXPECT_EQ(o.app.FolderStyle.szFaceName, "MS Sans Serif");
  EXPECT_EQ(o.app.ItemStyle.dwEffects, 0u);
  EXPECT_EQ(o.app.ItemStyle.dwMask, kStyleMask);
}

// One font chosen in the dialog and the style that must come of it.
struct Conversion {
  const char* name;
  // The style's height is 16 twips for each unit, whatever the sign: -16 and 16 both give 256, and
  // -9 gives 144.
  std::int32_t height;
  std::int32_t weight;
  // Any value other than 0 turns the effect on; one case uses 255, 2 and 3.
  std::uint8_t italic, underline, strikeout;
  std::uint32_t effects;
  std::int32_t twips;
};

class ApplyFontChoiceTest : public ::testing::TestWithParam<Conversion> {};

TEST_P(ApplyFontChoiceTest, ConvertsTheChosenFont) {
  const Conversion& c = GetParam();
  MemoryApp o;
  InitTextStyles(o.app);
  // Sets fields that differ from the defaults, so a field that was not carried over to the style
  // shows up below.
  o.dialogs.choose_font = [&](LOGFONT& font, COLORREF& color) {
    font.lfHeight = c.height;
    font.lfWeight = c.weight;
    font.lfItalic = c.italic;
    font.lfUnderline = c.underline;
    font.lfStrikeOut = c.strikeout;
    font.lfCharSet = 204;
    font.lfPitchAndFamily = 0x31;
    font.lfFaceName = "DejaVu Sans Mono";
    color = 0x00336699;
    return true;
  };
  ApplyFontChoice(o.app, o.app.fonts.ItemFont, o.app.ItemStyle);

  const CHARFORMAT& style = o.app.ItemStyle;
  EXPECT_EQ(style.dwEffects, c.effects);
  EXPECT_EQ(style.yHeight, c.twips);
  EXPECT_EQ(style.dwMask, kStyleMask);
  EXPECT_EQ(style.bCharSet, 204);
  EXPECT_EQ(style.bPitchAndFamily, 0x31);
  EXPECT_EQ(style.szFaceName, "DejaVu Sans Mono");
  EXPECT_EQ(style.crTextColor, 0x00336699u);
  EXPECT_EQ(style.cbSize, 60u);
  EXPECT_EQ(style.yOffset, 0);
  EXPECT_EQ(o.app.fonts.ItemFont.color, 0x00336699u);
  // The font keeps the weight as chosen, even 600 or 900, which the style has no way to express.
  EXPECT_EQ(o.app.fonts.ItemFont.font.lfWeight, c.weight)
      << "the choice is kept for the next dialog";
}

// Only a weight of exactly 700 makes the style bold: 600 and 900 both come out without CFE_BOLD.
INSTANTIATE_TEST_SUITE_P(
    Fonts, ApplyFontChoiceTest,
    ::testing::Values(
        Conversion{"Bold700", -16, 700, 0, 0, 0, CFE_BOLD, 256},
        Conversion{"Semibold600NotBold", -16, 600, 0, 0, 0, 0, 256},
        Conversion{"Black900NotBold", -16, 900, 0, 0, 0, 0, 256},
        Conversion{"PositiveHeight", 16, 400, 0, 0, 0, 0, 256},
        Conversion{"Italic", -12, 400, 1, 0, 0, CFE_ITALIC, 192},
        Conversion{"UnderlineStrikeout", -20, 400, 0, 1, 1,
                   CFE_UNDERLINE | CFE_STRIKEOUT, 320},
        Conversion{"AllEffects", -9, 700, 255, 2, 3,
                   CFE_BOLD | CFE_ITALIC | CFE_UNDERLINE | CFE_STRIKEOUT, 144}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ApplyFontChoice, OpensOnThePresentChoiceAndTouchesOnlyItsOwnStyle) {
  MemoryApp o;
  InitTextStyles(o.app);
  LOGFONT seen;
  // Starts at 1, not 0, so the check for the default colour 0 fails if the callback never runs.
  COLORREF seen_color = 1;
  o.dialogs.choose_font = [&](LOGFONT& font, COLORREF& color) {
    // Taken before the edits below, so it records what the dialog opened with and not what was
    // chosen.
    seen = font;
    seen_color = color;
    font.lfWeight = 400;
    font.lfItalic = 1;
    color = 0x0000FF;
    return true;
  };
  const CHARFORMAT item_before = o.app.ItemStyle;
  ApplyFontChoice(o.app, o.app.fonts.FolderFont, o.app.FolderStyle);
  EXPECT_EQ(seen.lfWeight, 700);
  EXPECT_EQ(seen_color, 0u);
  EXPECT_EQ(o.app.FolderStyle.dwEffects, CFE_ITALIC);
  EXPECT_EQ(o.app.FolderStyle.crTextColor, 0x0000FFu);
  EXPECT_EQ(o.app.ItemStyle, item_before);

  // The next dialog for the folder font opens on that choice.
  ApplyFontChoice(o.app, o.app.fonts.FolderFont, o.app.FolderStyle);
  EXPECT_EQ(seen.lfWeight, 400);
  EXPECT_EQ(seen.lfItalic, 1);
  EXPECT_EQ(seen_color, 0x0000FFu);

  // And the item font's dialog opens on its own font.
  const CHARFORMAT folder_before = o.app.FolderStyle;
  ApplyFontChoice(o.app, o.app.fonts.ItemFont, o.app.ItemStyle);
  EXPECT_EQ(seen.lfWeight, 400);
  // Both weights are 400 by now, so the italic flag and the colour are what tell the item font
  // from the folder font.
  EXPECT_EQ(seen.lfItalic, 0);
  EXPECT_EQ(seen_color, 0u);
  EXPECT_EQ(o.app.FolderStyle, folder_before);
}

TEST(ApplyFontChoice, CancelLeavesFontsAndStylesEvenWhenTheDialogEditedThem) {
  MemoryApp o;
  InitTextStyles(o.app);
  // A dialog that scribbles on its record and then reports a cancel.
  o.dialogs.choose_font = [](LOGFONT& font, COLORREF& color) {
    font.lfWeight = 900;
    color = 0xFFFFFF;
    return false;
  };
  // Copied before the calls, so the checks compare with the state from before either dialog.
  const FontState fonts_before = o.app.fonts;
  const CHARFORMAT folder_before = o.app.FolderStyle;
  const CHARFORMAT item_before = o.app.ItemStyle;
  // Both fonts are tried, because each has its own record and its own style that a cancel must
  // leave alone.
  ApplyFontChoice(o.app, o.app.fonts.ItemFont, o.app.ItemStyle);
  ApplyFontChoice(o.app, o.app.fonts.FolderFont, o.app.FolderStyle);
  EXPECT_EQ(o.app.FolderStyle, folder_before);
  EXPECT_EQ(o.app.ItemStyle, item_before);
  EXPECT_EQ(o.app.fonts.ItemFont.font, fonts_before.ItemFont.font);
  EXPECT_EQ(o.app.fonts.ItemFont.color, fonts_before.ItemFont.color);
  EXPECT_EQ(o.app.fonts.FolderFont.font, fonts_before.FolderFont.font);
  EXPECT_EQ(o.app.fonts.FolderFont.color, fonts_before.FolderFont.color);
}

}  // namespace
}  // namespace tabulon
