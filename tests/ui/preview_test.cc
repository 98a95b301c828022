// File, Print Preview and File, Page Setup in the main window, driven by
// keys: the preview shows as many pages as the printed PDF holds, and the
// page setup is kept for the run.
// Only on POSIX: the Qt window's tests, built where the window is, on Linux.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPageLayout>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <memory>
#include <string>
#include <utility>

#include "app/commands.h"
#include "app/window_layout.h"
#include "listing/listing_generator.h"
#include "modal_driver.h"
#include "output/print_listing.h"
#include "platform/memory/memory_tree_view.h"
#include "platform/memory/null_key_store.h"
#include "platform/memory/scripted_dialogs.h"
#include "platform/posix/posix_key_store.h"
#include "qt_listing/qt_print_surface.h"
#include "support/temp_drive.h"
#include "ui/main_window.h"

namespace tabulon::ui {
namespace {

using testing::ModalDriver;
using testing::TempDrive;

// Runs pdfinfo and reads the number after "Pages:" in its output. Gives -1 when no such line comes
// back, as when the tool cannot start or the file is missing.
int PdfPages(const QString& pdf) {
  QProcess process;
  process.start("pdfinfo", {pdf});
  process.waitForFinished(30000);
  const auto match = QRegularExpression("Pages:\\s+(\\d+)")
                         .match(QString::fromUtf8(process.readAll()));
  return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// SetUp indexes this table and kWords modulo 12, so both must keep 12 entries: with fewer it would
// read past the end, and extra ones would never be used.
constexpr const char* kAlbums[] = {
    "Abbey Road", "Blue Train", "Kind of Blue",
    "Rumours",    "Blue Lines", "Songs in A Minor",
    "Harvest",    "Hunky Dory", "Pet Sounds",
    "Low",        "Horses",     "Remain in Light"};
constexpr const char* kWords[] = {"Morning", "River", "Blue",  "Night",
                                  "Train",   "Song",  "Light", "Home",
                                  "Rain",    "Road",  "Heart", "Summer"};

class PreviewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window_ = std::make_unique<MainWindow>(*fs_, store_);
    window_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    // A listing as the generator writes it, so headers can be told.
    ListingPane& pane = *window_->listing_pane();
    App& app = window_->app();
    for (int a = 0; a < 36; ++a) {
      pane.SetInsertionFormat(app.FolderStyle);
      // The 12 names come round three times, numbered from the second round on: a = 0 gives "Abbey
      // Road", 12 gives "Abbey Road 2" and 24 gives "Abbey Road 3".
      pane.Insert(std::string("\r") + kHeaderIndent + kAlbums[a % 12] +
                  (a < 12 ? "" : " " + std::to_string(a / 12 + 1)));
      pane.SetInsertionFormat(app.ItemStyle);
      for (int t = 0; t < 8 + a % 9; ++t) {
        // For a = 1, t = 2 the words are entries 3 and (7 + 10) % 12 = 5, so the line reads "3
        // Night Song".
        pane.Insert("\r" + std::to_string(t + 1) + " " + kWords[(a + t) % 12] +
                    " " + kWords[(a * 7 + t * 5) % 12]);
      }
    }
  }

  // Chooses a File item by its letter, as a user does.
  void FileItem(Qt::Key key) {
    window_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    QTest::keyClick(window_.get(), Qt::Key_F, Qt::AltModifier);
    QWidget* menu = QApplication::activePopupWidget();
    ASSERT_NE(menu, nullptr);
    testing::KeepPicture(menu, "file_menu");
    // The key goes to the open menu, where the bare letter picks the item. The dialog it opens is
    // modal, so the caller's ModalDriver must be in place before FileItem is called.
    QTest::keyClick(menu, key);
  }

  // The pages the preview shows once it opens.
  int PreviewPages(const QString& picture = {}) {
    // Stays -1 if the callback stops at one of its ASSERTs, which no printed count of 1 or more
    // can equal.
    int pages = -1;
    ModalDriver driver([&](QWidget* modal) {
      auto* dialog = qobject_cast<QPrintPreviewDialog*>(modal);
      ASSERT_NE(dialog, nullptr) << "not the preview";
      auto* preview = dialog->findChild<QPrintPreviewWidget*>();
      ASSERT_NE(preview, nullptr);
      dialog->resize(900, 760);
      preview->fitInView();
      QApplication::processEvents();
      pages = preview->pageCount();
      if (!picture.isEmpty()) testing::KeepPicture(dialog, picture);
      dialog->reject();
    });
    FileItem(Qt::Key_V);
    EXPECT_TRUE(driver.Ran());
    return pages;
  }

  // What Print puts into a PDF on the paper the preview starts with, drawn
  // by the window's own listing pane; pdfinfo's account of it in `info`.
  int PrintedPages(QString* info = nullptr) {
    const QString pdf = QString::fromStdString(
        (disk_.ConfigHome() / ("printed" + std::to_string(++prints_) + ".pdf"))
            .string());
    MemoryTreeView tree;
    NullKeyStore store;
    ScriptedDialogs dialogs;
    App& shown = window_->app();
    App printing(tree, *window_->listing_pane(), *fs_, store, dialogs);
    printing.FolderStyle = shown.FolderStyle;
    printing.ItemStyle = shown.ItemStyle;
    printing.page_setup = shown.page_setup;
    dialogs.print_dialog = [&pdf]() -> std::optional<PrintChoice> {
      auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
      printer->setOutputFormat(QPrinter::PdfFormat);
      printer->setOutputFileName(pdf);
      return PrintChoice{std::make_unique<QtPrintSurface>(std::move(printer)),
                         false};
    };
    PrintListing(printing);
    if (info != nullptr) {
      QProcess process;
      process.start("pdfinfo", {pdf});
      process.waitForFinished(30000);
      *info = QString::fromUtf8(process.readAll());
    }
    return PdfPages(pdf);
  }

  // A listing with `cells` details of a date's width after each name.
  void FillDetails(int cells) {
    ListingPane& pane = *window_->listing_pane();
    App& app = window_->app();
    pane.Clear();
    for (int a = 0; a < 3; ++a) {
      pane.SetInsertionFormat(app.FolderStyle);
      pane.Insert(std::string("\r") + kHeaderIndent + kAlbums[a]);
      pane.SetInsertionFormat(app.ItemStyle);
      for (int t = 0; t < 12; ++t) {
        std::string line = "\r" + std::to_string(t + 1) + " " + kWords[t];
        for (int c = 0; c < cells; ++c)
          line += "\t2024-05-01 12:0" + std::to_string(c);
        pane.Insert(line);
      }
    }
    std::vector<TabStop> stops;
    for (int c = 0; c < cells; ++c) stops.push_back({2000 + 1800 * c, false});
    pane.SetTabStops(stops);
  }

  // The order matters: fs_ and store_ are made from disk_, and window_ is built on both, so it has
  // to be destroyed before them.
  TempDrive disk_;
  std::unique_ptr<FileSystem> fs_ = disk_.MakeFileSystem();
  PosixKeyStore store_{(disk_.ConfigHome() / "qzl").string()};
  std::unique_ptr<MainWindow> window_;
  int prints_ = 0;
};

TEST_F(PreviewTest, ShowsAsManyPagesAsPrintPrintsInEveryLayout) {
  const PageSetup layouts[] = {
      {}, {2, true, "My records", true}, {3, false, "", true}};
  int one_column = 0;
  for (const PageSetup& layout : layouts) {
    SCOPED_TRACE(layout.columns);
    window_->app().page_setup = layout;
    const int printed = PrintedPages();
    // Needed before the comparison: if pdfinfo and the preview both failed, they would both give
    // -1 and compare equal.
    ASSERT_GE(printed, 1);
    EXPECT_EQ(PreviewPages(layout.columns == 2 ? "preview_two_columns" : ""),
              printed);
    if (layout.columns == 1) one_column = printed;
  }
  EXPECT_GE(one_column, 4) << "enough pages for columns to matter";
  // The preview leaves the caret where it was.
  window_->listing_pane()->SetSelection({40, 52});
  // The selection is set only after the loop, because printing the whole listing through this pane
  // collapses it to {0, 0}. From there on only the preview runs.
  PreviewPages();
  EXPECT_EQ(window_->listing_pane()->GetSelection(), (CHARRANGE{40, 52}));
}

// The listing kept compactly previews and prints the pages of the same
// listing held as a document, in one column and in two.
TEST_F(PreviewTest, AListingKeptCompactlyHasThePagesOfTheSameDocument) {
  ListingPane& pane = *window_->listing_pane();
  const RichDocument content = pane.Content();
  std::vector<std::vector<int>> pages;
  for (const int compact_lines : {100, ListingPane::kCompactLines}) {
    pane.SetCompactLines(compact_lines);
    pane.BeginRebuild();
    pane.Clear();
    for (std::size_t i = 0; i < content.paragraphs.size(); ++i) {
      if (i > 0) pane.Insert("\r");
      for (const TextRun& run : content.paragraphs[i].runs) {
        pane.SetInsertionFormat(run.format);
        pane.InsertName(run.text);
      }
    }
    pane.EndRebuild();
    ASSERT_EQ(pane.IsCompact(), compact_lines == 100);
    pages.emplace_back();
    for (const int columns : {1, 2}) {
      window_->app().page_setup = PageSetup{columns, columns == 2, "", false};
      pages.back().push_back(PreviewPages());
      pages.back().push_back(PrintedPages());
    }
    // The preview leaves the selection where it was.
    pane.SetSelection({40, 52});
    PreviewPages();
    EXPECT_EQ(pane.GetSelection(), (CHARRANGE{40, 52}));
  }
  EXPECT_EQ(pages[0], pages[1]);
  EXPECT_GE(pages[1][0], 4);
  EXPECT_EQ(pages[1][0], pages[1][1]);
}

// As the main window sizes itself: Qt's own size is small, and hides the
// print and page setup buttons behind the tool bar's extension on a small
// screen (here one of 800 pixels).
TEST_F(PreviewTest, OpensAtTheMainWindowsSizeWithEveryButtonShown) {
  QSize shown;
  bool extension_shown = true;
  ModalDriver driver([&](QWidget* modal) {
    QApplication::processEvents();
    shown = modal->size();
    extension_shown = false;
    for (QToolButton* button : modal->findChildren<QToolButton*>()) {
      if (button->objectName() == "qt_toolbar_ext_button" &&
          button->isVisible()) {
        extension_shown = true;
      }
    }
    testing::KeepPicture(modal, "preview_opened");
    qobject_cast<QDialog*>(modal)->reject();
  });
  FileItem(Qt::Key_V);
  ASSERT_TRUE(driver.Ran());
  const QRect screen = window_->screen()->geometry();
  const WindowGeometry expected =
      ComputeWindowGeometry(static_cast<std::uint32_t>(screen.width()),
                            static_cast<std::uint32_t>(screen.height()));
  // Wider only where the tool bar needs it.
  EXPECT_EQ(shown.height(), static_cast<int>(expected.height));
  EXPECT_GE(shown.width(), static_cast<int>(expected.width));
  EXPECT_LE(shown.width(), screen.width());
  EXPECT_FALSE(extension_shown) << "a button is left out of the tool bar";
}

// Details too wide for the columns: the preview says so above the pages and
// offers fewer columns and landscape, each of which draws the pages anew.
TEST_F(PreviewTest, SaysWhenTheDetailsDoNotFitAndOffersTheWaysOut) {
  FillDetails(3);
  window_->app().page_setup.columns = 3;
  struct Seen {
    bool bar = false, landscape = false, fewer = false;
    QString text;
  };
  const auto bar_of = [](QWidget* dialog) {
    Seen seen;
    QApplication::processEvents();
    auto* bar = dialog->findChild<QWidget*>("detailsTooWide");
    if (bar == nullptr) return seen;
    seen.bar = bar->isVisible();
    seen.landscape = bar->findChild<QPushButton*>("landscape")->isVisible();
    seen.fewer = bar->findChild<QPushButton*>("fewerColumns")->isVisible();
    seen.text = bar->findChild<QLabel*>("detailsTooWideText")->text();
    return seen;
  };
  Seen first, fewer, landscape;
  QPageLayout::Orientation turned = QPageLayout::Portrait;
  ModalDriver driver([&](QWidget* modal) {
    auto* dialog = qobject_cast<QPrintPreviewDialog*>(modal);
    ASSERT_NE(dialog, nullptr) << "not the preview";
    first = bar_of(dialog);
    testing::KeepPicture(dialog, "preview_details_too_wide");
    if (first.bar) {
      dialog->findChild<QPushButton*>("fewerColumns")->click();
      fewer = bar_of(dialog);
      dialog->findChild<QPushButton*>("landscape")->click();
      landscape = bar_of(dialog);
      turned = dialog->printer()->pageLayout().orientation();
    }
    dialog->reject();
  });
  FileItem(Qt::Key_V);
  ASSERT_TRUE(driver.Ran());
  EXPECT_TRUE(first.bar) << "no word of the details that do not fit";
  EXPECT_TRUE(first.text.contains("do not fit")) << first.text.toStdString();
  EXPECT_TRUE(first.landscape && first.fewer);
  EXPECT_EQ(window_->app().page_setup.columns, 2) << "one column fewer";
  EXPECT_TRUE(fewer.bar) << "three dates fit no column of two either";
  EXPECT_EQ(turned, QPageLayout::Landscape);
  EXPECT_FALSE(landscape.bar) << "landscape holds two such columns";

  // Details that fit say nothing.
  FillDetails(2);
  bool bar_shown = true;
  ModalDriver fits([&](QWidget* modal) {
    bar_shown = bar_of(modal).bar;
    qobject_cast<QDialog*>(modal)->reject();
  });
  FileItem(Qt::Key_V);
  ASSERT_TRUE(fits.Ran());
  EXPECT_FALSE(bar_shown);
}

// The paper chosen in Page Setup is the one printed on; none chosen, the
// printer's own.
TEST_F(PreviewTest, PrintsOnThePaperOfPageSetup) {
  QString info;
  for (const auto& [paper, size] :
       {std::pair<std::string, QString>{"letter", "(letter)"},
        {"a4", "(A4)"}}) {
    window_->app().page_setup.paper = paper;
    ASSERT_GE(PrintedPages(&info), 1);
    EXPECT_TRUE(info.contains(size)) << paper << ": " << info.toStdString();
  }
}

TEST_F(PreviewTest, PageSetupOpensOnTheLastChoiceAndKeepsItForTheRun) {
  const auto answer = [&](int columns, bool heading, const QString& title,
                          bool numbers, bool ok, const char* paper = "") {
    PageSetup shown;
    ModalDriver driver([&](QWidget* dialog) {
      auto* column_box = dialog->findChild<QSpinBox*>("columns");
      auto* heading_box = dialog->findChild<QCheckBox*>("heading");
      auto* title_box = dialog->findChild<QLineEdit*>("title");
      auto* numbers_box = dialog->findChild<QCheckBox*>("pageNumbers");
      auto* paper_box = dialog->findChild<QComboBox*>("paper");
      ASSERT_TRUE(column_box && heading_box && title_box && numbers_box &&
                  paper_box);
      shown = {column_box->value(), heading_box->isChecked(),
               title_box->text().toStdString(), numbers_box->isChecked(),
               paper_box->currentData().toString().toStdString()};
      // The printer's own, A4 and Letter.
      EXPECT_EQ(paper_box->count(), 3);
      paper_box->setCurrentIndex(paper_box->findData(QString(paper)));
      EXPECT_EQ(title_box->isEnabled(), heading_box->isChecked());
      testing::KeepPicture(dialog, "page_setup");
      column_box->setValue(columns);
      if (heading_box->isChecked() != heading) heading_box->click();
      title_box->setText(title);
      if (numbers_box->isChecked() != numbers) numbers_box->click();
      auto* buttons = dialog->findChild<QDialogButtonBox*>();
      buttons->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)
          ->click();
    });
    FileItem(Qt::Key_U);
    EXPECT_TRUE(driver.Ran());
    return shown;
  };

  EXPECT_EQ(answer(2, true, "Tapes", true, true), PageSetup{});
  EXPECT_EQ(window_->app().page_setup, (PageSetup{2, true, "Tapes", true}));
  EXPECT_EQ(answer(3, false, "", false, false),
            (PageSetup{2, true, "Tapes", true}));
  EXPECT_EQ(window_->app().page_setup, (PageSetup{2, true, "Tapes", true}))
      << "Cancel keeps the choice";
  answer(1, false, "", false, true, "letter");
  EXPECT_EQ(window_->app().page_setup,
            (PageSetup{1, false, "", false, "letter"}));
  EXPECT_EQ(answer(1, false, "", false, true).paper, "letter");
  EXPECT_EQ(window_->app().page_setup, PageSetup{}) << "back to the default";
}

}  // namespace
}  // namespace tabulon::ui
