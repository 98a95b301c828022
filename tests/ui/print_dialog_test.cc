#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPrinter>
#include <QSpinBox>
#include <QTest>

#include "modal_driver.h"
#include "qt_listing/qt_print_surface.h"
#include "support/temp_tree.h"
#include "ui/platform_dialogs.h"

namespace tabulon {
namespace {

using testing::ModalDriver;

TEST(PrintDialog, ReportsTheSelectionChoiceAndPrintsEverythingOnce) {
  ASSERT_NE(qApp, nullptr);
  testing::TempTree dir;
  const QString pdf = QString::fromStdString(dir.Root() + "out.pdf");
  bool selection_offered = false;
  ModalDriver driver([&](QWidget* modal) {
    auto* selection = modal->findChild<QAbstractButton*>("printSelection");
    auto* copies = modal->findChild<QSpinBox*>("copies");
    auto* file = modal->findChild<QLineEdit*>("filename");
    // On a tab of its own, so not visible until that tab shows.
    selection_offered =
        selection && !selection->isHidden() && selection->isEnabled();
    // Clicks near the left edge, where the button's indicator is. The centre, which QTest would
    // use by default, can lie beyond the label, where a radio button takes no click.
    if (selection)
      QTest::mouseClick(selection, Qt::LeftButton, {},
                        QPoint(6, selection->height() / 2));
    // Asks for 3 copies so that the count of 1 checked below cannot be just the default.
    if (copies) copies->setValue(3);
    if (file) file->setText(pdf);
    testing::KeepPicture(modal, "print_dialog");
    qobject_cast<QDialog*>(modal)->accept();
  });
  std::optional<PrintChoice> choice = ui::RunPrintDialog(nullptr);
  ASSERT_TRUE(driver.Ran());
  EXPECT_TRUE(selection_offered);
  ASSERT_TRUE(choice.has_value());
  EXPECT_TRUE(choice->selection);
  auto* surface = dynamic_cast<ui::QtPrintSurface*>(choice->surface.get());
  ASSERT_NE(surface, nullptr);
  EXPECT_EQ(surface->Printer().copyCount(), 1) << "the text prints once";
  // The choice of the selection is carried by choice->selection alone; the printer's own range
  // stays at all pages.
  EXPECT_EQ(surface->Printer().printRange(), QPrinter::AllPages);
  EXPECT_GT(surface->GetDeviceCaps(LOGPIXELSX), 0);
  EXPECT_GT(surface->GetDeviceCaps(HORZRES), 0);
}

TEST(PrintDialog, TheOutputFileBoxShowsTheWholePath) {
  testing::TempTree dir;
  dir.Make({"Listings/"});
  const QString pdf =
      QString::fromStdString(dir.Root() + "Listings/Rock and Jazz.pdf");
  int shown_width = 0, text_width = 0;
  ModalDriver driver([&](QWidget* modal) {
    auto* file = modal->findChild<QLineEdit*>("filename");
    ASSERT_NE(file, nullptr);
    file->setText(pdf);
    // Lets the dialog act on the new text before the box is measured.
    QApplication::processEvents();
    shown_width = file->contentsRect().width();
    text_width = file->fontMetrics().horizontalAdvance(pdf);
    qobject_cast<QDialog*>(modal)->reject();
  });
  ui::RunPrintDialog(nullptr);
  ASSERT_TRUE(driver.Ran());
  EXPECT_GT(shown_width, text_width);
}

TEST(PrintDialog, AFileNameTypedInTheOutputBoxKeepsItsOrder) {
  std::string typed;
  ModalDriver driver([&](QWidget* modal) {
    auto* file = modal->findChild<QLineEdit*>("filename");
    ASSERT_NE(file, nullptr);
    file->setFocus();
    file->selectAll();
    QTest::keyClick(file, Qt::Key_Backspace);
    QTest::keyClicks(file, "/tmp/abc.pdf");
    typed = file->text().toStdString();
    qobject_cast<QDialog*>(modal)->reject();
  });
  ui::RunPrintDialog(nullptr);
  ASSERT_TRUE(driver.Ran());
  EXPECT_EQ(typed, "/tmp/abc.pdf");
}

TEST(PrintDialog, CancelGivesNoPrinter) {
  ModalDriver driver(
      [](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); });
  EXPECT_FALSE(ui::RunPrintDialog(nullptr).has_value());
  EXPECT_TRUE(driver.Ran());
}

}  // namespace
}  // namespace tabulon
