/*
 * Works the font dialog with real keys and clicks and checks what it writes back to the caller's
 * LOGFONT and COLORREF. RunFontDialog does not return until the dialog closes, so each test first
 * sets up a ModalDriver whose callback acts while the dialog is open. What the dialog showed is
 * copied into locals there and checked afterwards, together with the returned font and colour. The
 * tests cover both directions: values the user changes must arrive, and values left alone must
 * come back exactly as they went in.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "modal_driver.h"
#include "ui/platform_dialogs.h"

namespace tabulon {
namespace {

using testing::ModalDriver;

// Finds the parts of an open dialog. The pointers belong to the dialog, so a Chooser is made
// inside the driver's callback and must not outlive it. The font chooser and the colour box are
// null if not found.
struct Chooser {
  QWidget* dialog = nullptr;
  QFontDialog* fonts = nullptr;
  QComboBox* color = nullptr;

  explicit Chooser(QWidget* modal)
      : dialog(modal),
        fonts(modal->findChild<QFontDialog*>()),
        color(modal->findChild<QComboBox*>("FontChooserColor")) {}

  QCheckBox* Effect(const QString& text) const {
    for (QCheckBox* box : fonts->findChildren<QCheckBox*>()) {
      // The & that marks a shortcut is dropped before comparing, so "&Underline" matches
      // "Underline". It is removed from a copy, and the box keeps its text.
      if (box->text().remove('&') == text) return box;
    }
    return nullptr;
  }
  // The family, style and size lists, in that order.
  QListView* List(int index) const {
    auto lists = fonts->findChildren<QListView*>();
    return index < lists.size() ? lists[index] : nullptr;
  }
  QLineEdit* SizeEdit() const {
    for (QLineEdit* edit : fonts->findChildren<QLineEdit*>()) {
      // The chooser holds several line edits; the size is the first one that can be typed in and
      // has no object name.
      if (!edit->isReadOnly() && edit->objectName().isEmpty()) return edit;
    }
    return nullptr;
  }
  void Press(QDialogButtonBox::StandardButton which) const {
    for (QDialogButtonBox* box : dialog->findChildren<QDialogButtonBox*>()) {
      // The embedded font chooser is a dialog too and can have a button box of its own. Only a box
      // sitting directly in the outer dialog counts, so the press ends the whole dialog.
      if (box->parent() != dialog) continue;
      if (QPushButton* button = box->button(which)) {
        QTest::mouseClick(button, Qt::LeftButton);
        return;
      }
    }
    ADD_FAILURE() << "no such button";
  }
};

// Clicks the row of a list that reads `text`.
void ClickRow(QListView* list, const QString& text) {
  for (int row = 0; row < list->model()->rowCount(); ++row) {
    const QModelIndex index = list->model()->index(row, 0);
    if (index.data().toString() != text) continue;
    // A row scrolled out of sight has its rectangle outside the viewport, where the click would
    // miss it.
    list->scrollTo(index);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(index).center());
    return;
  }
  ADD_FAILURE() << "no row " << text.toStdString();
}

// Clicks a check box on its box, where a click toggles it.
void Tick(QCheckBox* box) {
  ASSERT_NE(box, nullptr);
  QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
}

// Fills the fields the dialog does not offer with values other than zero, so that a test can see
// whether they survive. Italic, underline and strikeout are left for the test to set.
LOGFONT Font(const char* face, std::int32_t height, std::int32_t weight) {
  LOGFONT font;
  font.lfFaceName = face;
  font.lfHeight = height;
  font.lfWeight = weight;
  font.lfOutPrecision = 1;
  font.lfClipPrecision = 2;
  font.lfQuality = 1;
  font.lfPitchAndFamily = 0x22;
  return font;
}

TEST(FontDialog, OpensOnThePresentChoiceAndCancelChangesNothing) {
  ASSERT_NE(qApp, nullptr);
  LOGFONT font = Font("DejaVu Serif", -16, 700);
  font.lfItalic = 1;
  font.lfUnderline = 1;
  // A COLORREF keeps red in its lowest byte, so this is pure red.
  COLORREF color = 0x0000FF;
  const LOGFONT before = font;

  QFont shown;
  QString color_shown;
  // Both start as the opposite of what is expected, so the checks fail if the callback never gets
  // to set them.
  bool underline_ticked = false, strikeout_ticked = true;
  ModalDriver driver([&](QWidget* modal) {
    Chooser chooser(modal);
    ASSERT_NE(chooser.fonts, nullptr);
    ASSERT_NE(chooser.color, nullptr);
    shown = chooser.fonts->currentFont();
    color_shown = chooser.color->currentText();
    underline_ticked = chooser.Effect("Underline")->isChecked();
    strikeout_ticked = chooser.Effect("Strikeout")->isChecked();
    EXPECT_TRUE(modal->isModal());
    testing::KeepPicture(modal, "font_dialog");
    QTest::keyClick(modal, Qt::Key_Escape);
  });
  EXPECT_FALSE(ui::RunFontDialog(nullptr, font, color));
  EXPECT_TRUE(driver.Ran());
  EXPECT_EQ(shown.family(), "DejaVu Serif");
  // The height of 16 pixels at 96 pixels per inch is 16 * 72 / 96 = 12 points.
  EXPECT_EQ(shown.pointSizeF(), 12);
  EXPECT_EQ(shown.weight(), QFont::Bold);
  EXPECT_TRUE(shown.italic());
  EXPECT_TRUE(underline_ticked);
  EXPECT_FALSE(strikeout_ticked);
  EXPECT_EQ(color_shown, "Red");
  EXPECT_EQ(font, before);
  EXPECT_EQ(color, 0x0000FFu);
}

// Pressing OK without touching anything must not round or replace what the dialog could only show
// approximately. The height of 13 pixels, for one, is 9.75 points.
TEST(FontDialog, WhatTheUserLeavesAloneKeepsItsExactValue) {
  // A face this machine lacks, a weight the dialog cannot show and a height
  // between its sizes.
  LOGFONT font = Font("MS Sans Serif", -13, 600);
  font.lfCharSet = 238;
  COLORREF color = 0x00563412;
  const LOGFONT before = font;
  QString color_shown;
  ModalDriver driver([&](QWidget* modal) {
    Chooser chooser(modal);
    color_shown = chooser.color->currentText();
    chooser.Press(QDialogButtonBox::Ok);
  });
  EXPECT_TRUE(ui::RunFontDialog(nullptr, font, color));
  // The colour matches none of the named ones, so it gets an entry of its own instead of the
  // nearest name.
  EXPECT_EQ(color_shown, "Custom");
  EXPECT_EQ(font, before);
  EXPECT_EQ(color, 0x00563412u);
}

TEST(FontDialog, EditsFaceSizeWeightEffectsAndColour) {
  LOGFONT font = Font("MS Sans Serif", -12, 400);
  COLORREF color = 0;
  ModalDriver driver([&](QWidget* modal) {
    Chooser chooser(modal);
    QListView* families = chooser.List(0);
    QListView* styles = chooser.List(1);
    ASSERT_TRUE(families && styles && chooser.SizeEdit());
    families->setFocus();
    // Typing into the list selects the family by keyboard search. This comes before the style,
    // because the list of styles depends on the family.
    QTest::keyClicks(families, "DejaVu Sans Mono");
    ClickRow(styles, "Bold");
    QLineEdit* size = chooser.SizeEdit();
    size->setFocus();
    size->selectAll();
    QTest::keyClicks(size, "14");
    Tick(chooser.Effect("Underline"));
    Tick(chooser.Effect("Strikeout"));
    chooser.color->setFocus();
    // From the starting colour 0, four steps down reach the entry that gives 0x800000, with blue
    // in the highest of the three bytes.
    for (int i = 0; i < 4; ++i) QTest::keyClick(chooser.color, Qt::Key_Down);
    testing::KeepPicture(modal, "font_dialog_edited");
    chooser.Press(QDialogButtonBox::Ok);
  });
  EXPECT_TRUE(ui::RunFontDialog(nullptr, font, color));
  EXPECT_EQ(font.lfFaceName, "DejaVu Sans Mono");
  EXPECT_EQ(font.lfPitchAndFamily, 0x31) << "fixed pitch, modern";
  // 14 * 96 / 72 is 18.67, rounded to 19; the minus sign is kept from the height passed in.
  EXPECT_EQ(font.lfHeight, -19) << "14 points at 96 pixels per inch";
  EXPECT_EQ(font.lfWeight, 700);
  EXPECT_EQ(font.lfItalic, 0);
  EXPECT_EQ(font.lfUnderline, 1);
  EXPECT_EQ(font.lfStrikeOut, 1);
  EXPECT_EQ(color, 0x800000u) << "navy";
  EXPECT_EQ(font.lfOutPrecision, 1) << "fields the dialog has no say in";
}

TEST(FontDialog, OtherColoursComeFromTheColourDialog) {
  LOGFONT font = Font("DejaVu Sans", -12, 400);
  COLORREF color = 0;
  QString shown_after;
  ModalDriver driver([&](QWidget* modal) {
    Chooser chooser(modal);
    // The colour dialog opens from inside the combo box; answer it then.
    QTimer::singleShot(50, modal, [] {
      // Runs while the key press below is still waiting for the colour dialog. If that dialog is
      // not the active one, the cast gives null and nothing is accepted.
      auto* colors =
          qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
      if (colors == nullptr) return;
      colors->setCurrentColor(QColor(0x12, 0x34, 0x56));
      colors->accept();
    });
    chooser.color->setFocus();
    QTest::keyClick(chooser.color, Qt::Key_End);  // "Other..."
    shown_after = chooser.color->currentText();
    chooser.Press(QDialogButtonBox::Ok);
  });
  EXPECT_TRUE(ui::RunFontDialog(nullptr, font, color));
  EXPECT_EQ(shown_after, "Custom");
  // Red 0x12, green 0x34 and blue 0x56 come back in reverse order, as red is the lowest byte.
  EXPECT_EQ(color, 0x00563412u);
}

// The regular style of a family, whatever the family calls it.
QString RegularStyle(QListView* styles) {
  // Gives an empty string if none of these names is in the list; ClickRow then reports a missing
  // row.
  for (int row = 0; row < styles->model()->rowCount(); ++row) {
    const QString text = styles->model()->index(row, 0).data().toString();
    if (text == "Normal" || text == "Regular" || text == "Book" ||
        text == "Roman") {
      return text;
    }
  }
  return {};
}

// The first case changes only the style: the weight drops from 700 to 400 while the missing face
// keeps its name. The other two choose a family that exists, and the face has to follow.
TEST(FontDialog, AFaceThisMachineLacksOpensOnItsWeightAndTakesTheChoice) {
  // The folder style's default: bold in a face no Linux machine has.
  struct Case {
    const char* family;  // chosen in the list, or null to keep the face
    const char* style;   // null: the family's regular style
    std::int32_t weight;
    std::uint8_t italic;
    const char* face;
  };
  const Case cases[] = {
      {nullptr, nullptr, 400, 0, "MS Sans Serif"},
      {"DejaVu Serif", "Italic", 400, 1, "DejaVu Serif"},
      {"DejaVu Serif", "Bold", 700, 0, "DejaVu Serif"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.family ? c.family : "kept");
    LOGFONT font = Font("MS Sans Serif", -13, 700);
    COLORREF color = 0;
    QFont shown;
    ModalDriver driver([&](QWidget* modal) {
      Chooser chooser(modal);
      shown = chooser.fonts->currentFont();
      if (c.family != nullptr) ClickRow(chooser.List(0), c.family);
      // Looked up after the family has been clicked, so the styles read here are those of the new
      // family.
      const QString style =
          c.style != nullptr ? QString(c.style) : RegularStyle(chooser.List(1));
      ClickRow(chooser.List(1), style);
      chooser.Press(QDialogButtonBox::Ok);
    });
    EXPECT_TRUE(ui::RunFontDialog(nullptr, font, color));
    EXPECT_EQ(shown.weight(), QFont::Bold) << "opens showing the bold style";
    EXPECT_EQ(font.lfWeight, c.weight);
    EXPECT_EQ(font.lfItalic, c.italic);
    EXPECT_EQ(font.lfFaceName, c.face);
  }
}

// The key goes to a list inside the embedded chooser, which is itself a dialog and could close
// alone, leaving an empty frame around it. The family is changed first, to show that cancelling
// drops the edit too.
TEST(FontDialog, EscInsideTheChooserCancelsTheWholeDialog) {
  LOGFONT font = Font("DejaVu Sans", -12, 400);
  const LOGFONT before = font;
  COLORREF color = 0;
  bool still_shown = true;
  ModalDriver driver([&](QWidget* modal) {
    Chooser chooser(modal);
    QListView* families = chooser.List(0);
    families->setFocus();
    QTest::keyClicks(families, "DejaVu Serif");
    QTest::keyClick(families, Qt::Key_Escape);
    // Lets events still queued by the key press be handled before the dialog's visibility is read.
    QApplication::processEvents();
    still_shown = modal->isVisible();
  });
  EXPECT_FALSE(ui::RunFontDialog(nullptr, font, color));
  EXPECT_FALSE(still_shown);
  EXPECT_EQ(font, before);
}

TEST(FontDialog, StoresTheFamilyWithoutItsFoundry) {
  QString listed;
  // Qt adds the foundry in brackets, as in "Name [Foundry]", when several foundries supply one
  // family. Whether there is such a family depends on the machine, hence the skip.
  for (const QString& family : QFontDatabase::families()) {
    if (family.endsWith(']')) {
      listed = family;
      break;
    }
  }
  if (listed.isEmpty()) GTEST_SKIP() << "no family here comes in two foundries";
  LOGFONT font = Font("DejaVu Sans", -12, 400);
  COLORREF color = 0;
  bool writing_systems_offered = true;
  ModalDriver driver([&](QWidget* modal) {
    Chooser chooser(modal);
    // Starts as true outside, so the check fails if the callback never runs, and is cleared here
    // before the visible boxes are gathered. A box that exists but is hidden does not count.
    writing_systems_offered = false;
    for (QComboBox* box : chooser.fonts->findChildren<QComboBox*>()) {
      writing_systems_offered |= box->isVisible();
    }
    ClickRow(chooser.List(0), listed);
    chooser.Press(QDialogButtonBox::Ok);
  });
  EXPECT_TRUE(ui::RunFontDialog(nullptr, font, color));
  // Cut at the last " [", so a bracket earlier in the family's own name would stay.
  EXPECT_EQ(QString::fromStdString(font.lfFaceName),
            listed.left(listed.lastIndexOf(" [")));
  EXPECT_FALSE(writing_systems_offered)
      << "a writing system chosen there would not reach the character set";
}

}  // namespace
}  // namespace tabulon
