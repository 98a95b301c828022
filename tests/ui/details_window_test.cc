// The window with details and totals on: the Details dialog driven by real
// clicks, and the listing's columns laid out at the tab stops.
// Only on POSIX: the Qt window's tests, built where the window is, on Linux.
// Only with TagLib: the details shown are read from real audio.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/commands.h"
#include "details/audio_fixture.h"
#include "options/details_dialog.h"
#include "platform/posix/posix_key_store.h"
#include "platform/taglib/taglib_audio_reader.h"
#include "support/temp_drive.h"
#include "tree/open_folders.h"
#include "ui/main_window.h"
#include "ui/modal_driver.h"

namespace tabulon::ui {
namespace {

using testing::TempDrive;

class DetailsWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    disk_.Make({"Album/"});
    album_ = disk_.Root() + "Album";
    ASSERT_TRUE(testing::MakeAudio(album_ + "/01 Overture.mp3", 62.2,
                                   {"Overture", "The Testers", "Light", 1}));
    ASSERT_TRUE(testing::MakeAudio(album_ + "/02 Waltz.flac", 3.4,
                                   {"Waltz", "The Testers", "Light", 2}));
    ASSERT_TRUE(testing::MakeAudio(album_ + "/03 Finale.ogg", 125.6,
                                   {"Finale", "The Testers", "Light", 3}));
    window_ = std::make_unique<MainWindow>(*fs_, store_);
    // The reader and the pattern are set before the folder is opened, because opening it already
    // builds the listing. The pattern lets the mp3, flac and ogg files all in.
    window_->app().audio_tags = &reader_;
    window_->app().options.CurrentPattern = "*.*";
    window_->show();
    // The test sends clicks and measures text on screen, so the window has to be really shown
    // first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    ASSERT_TRUE(OpenFolders(window_->app(), {album_}).empty());
  }

  // Looks through the menus for the exact text, with its & and dots; a renamed item gives null,
  // which Choose reports.
  QAction* DetailsAction() {
    for (QAction* menu : window_->menuBar()->actions()) {
      if (!menu->menu()) continue;
      for (QAction* item : menu->menu()->actions()) {
        if (item->text() == "&Details...") return item;
      }
    }
    return nullptr;
  }

  // Opens the dialog, clicks these boxes, then the button; `before` acts on
  // the dialog first.
  void Choose(const std::vector<int>& boxes, int button,
              const std::function<void(QWidget*)>& before = {}) {
    testing::ModalDriver driver([&](QWidget* dialog) {
      EXPECT_EQ(dialog->windowTitle(), "Details");
      if (before) before(dialog);
      for (int id : boxes) {
        auto* box = dialog->findChild<QCheckBox*>(QString::number(id));
        ASSERT_NE(box, nullptr) << id;
        QTest::mouseClick(box, Qt::LeftButton, {},
                          QPoint(8, box->height() / 2));
      }
      testing::KeepPicture(dialog, "details-dialog");
      auto* push = dialog->findChild<QPushButton*>(QString::number(button));
      ASSERT_NE(push, nullptr);
      QTest::mouseClick(push, Qt::LeftButton);
    });
    QAction* action = DetailsAction();
    ASSERT_NE(action, nullptr);
    action->trigger();
    EXPECT_TRUE(driver.Ran());
  }

  // Joins the runs of each paragraph, so a change of style within a line does not matter; the tabs
  // between columns stay in the text.
  std::vector<std::string> Lines() {
    std::vector<std::string> lines;
    for (const Paragraph& p : window_->listing_pane()->Content().paragraphs) {
      std::string text;
      for (const TextRun& run : p.runs) text += run.text;
      lines.push_back(text);
    }
    return lines;
  }

  // The order of the members matters: the file system and key store are made from disk_, and
  // window_ comes last so that it is destroyed first, before the things it was given.
  TempDrive disk_;
  std::unique_ptr<PosixFileSystem> fs_ = disk_.MakeFileSystem();
  PosixKeyStore store_{disk_.ConfigHome() / "Velmont" / "qzl"};
  TagLibAudioReader reader_;
  std::string album_;
  std::unique_ptr<MainWindow> window_;
};

TEST_F(DetailsWindowTest, TrackTimesAndTotalsInColumns) {
  const std::vector<std::string> before = Lines();
  // Cancel changes nothing.
  Choose({kDurationBox, kTotalsBox}, kDetailsCancelButton);
  EXPECT_EQ(Lines(), before);
  EXPECT_FALSE(window_->app().details.Any());

  Choose({kTrackBox, kDurationBox, kTitleFromTagsBox, kTotalsBox},
         kDetailsOkButton);
  const DetailOptions& details = window_->app().details;
  EXPECT_EQ(details.columns,
            (std::vector<DetailColumn>{DetailColumn::kTrack,
                                       DetailColumn::kDuration}));
  EXPECT_TRUE(details.title_from_tags);
  EXPECT_TRUE(details.totals);

  std::vector<std::string> lines = Lines();
  // The first line, the album, three files, the album's totals and the totals of everything.
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[1], "    Album");
  // Only the three file lines are sorted, as their order is not the point here. The times are
  // rounded to whole seconds: 125.6 becomes 126, shown as 2:06, and 3.4 becomes 0:03.
  std::sort(lines.begin() + 2, lines.begin() + 5);
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 2, lines.begin() + 5),
            (std::vector<std::string>{"Finale\t3\t2:06", "Overture\t1\t1:02",
                                      "Waltz\t2\t0:03"}));
  // 62.2 + 3.4 + 125.6 seconds, with the size that has no column.
  EXPECT_TRUE(lines[5].starts_with("3 files\t\t3:11\t")) << lines[5];
  EXPECT_TRUE(lines[6].starts_with("3 files in 1 folder\t\t3:11\t"))
      << lines[6];
  testing::KeepPicture(window_.get(), "details-window");

  // On screen the playing times end at one x, right of every title.
  QTextDocument* document = window_->listing_pane()->document();
  std::vector<double> ends;
  double widest_title = 0;
  for (QTextBlock block = document->begin(); block.isValid();
       block = block.next()) {
    const QString text = block.text();
    const int tab = text.indexOf('\t');
    // The first line and the album's have no tabs and are skipped, which leaves three files and
    // two totals: the five ends expected below.
    if (tab < 0) continue;
    QTextLine line = block.layout()->lineAt(0);
    widest_title = std::max(widest_title, line.cursorToX(tab));
    const int second = text.indexOf('\t', tab + 1);
    const int third = text.indexOf('\t', second + 1);
    // In a file's line the playing time is last and ends with the text. A line of totals has a
    // third tab before the size, so there the time ends at that tab.
    ends.push_back(line.cursorToX(third < 0 ? text.size() : third));
  }
  ASSERT_EQ(ends.size(), 5u);
  // Positions are fractions of a pixel, so they may differ by up to one.
  for (double end : ends) EXPECT_NEAR(end, ends.front(), 1.0);
  EXPECT_GT(ends.front(), widest_title);

  // Off again: the bare names, as before.
  Choose({kTrackBox, kDurationBox, kTitleFromTagsBox, kTotalsBox},
         kDetailsOkButton);
  EXPECT_EQ(Lines(), before);
}

TEST_F(DetailsWindowTest, SortedByPlayingTimeWithSizesInBinaryUnits) {
  // The lists by the keyboard, as a user without a mouse picks an entry.
  const auto pick = [](QWidget* dialog, int id, int downs) {
    auto* box = dialog->findChild<QComboBox*>(QString::number(id));
    ASSERT_NE(box, nullptr) << id;
    box->setFocus();
    for (int i = 0; i < downs; ++i) QTest::keyClick(box, Qt::Key_Down);
  };
  Choose({kSizeBox, kTotalsBox, kSubTreeTotalsBox, kSortDescendingBox},
         kDetailsOkButton, [&](QWidget* dialog) {
           auto* sub_tree = dialog->findChild<QCheckBox*>(
               QString::number(kSubTreeTotalsBox));
           ASSERT_NE(sub_tree, nullptr);
           EXPECT_FALSE(sub_tree->isEnabled()) << "needs Totals";
           pick(dialog, kSortByBox, 3);  // Name, Size, Date, Playing Time
           pick(dialog, kSizesBox, 1);   // kB, KiB
         });
  const DetailOptions& details = window_->app().details;
  EXPECT_EQ(details.sort, (FileSort{SortKey::kDuration, true}));
  EXPECT_EQ(details.units, SizeUnits::kBinary);
  EXPECT_TRUE(details.tree_totals);
  const std::vector<std::string> lines = Lines();
  ASSERT_EQ(lines.size(), 7u);
  const char* order[] = {"03 Finale\t", "01 Overture\t", "02 Waltz\t"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(lines[2 + i].starts_with(order[i])) << lines[2 + i];
    EXPECT_NE(lines[2 + i].find(" KiB"), std::string::npos) << lines[2 + i];
  }

  // The dialog shows the choice again, and Cancel keeps it.
  Choose({}, kDetailsCancelButton, [](QWidget* dialog) {
    auto* sort_by = dialog->findChild<QComboBox*>(QString::number(kSortByBox));
    ASSERT_NE(sort_by, nullptr);
    EXPECT_EQ(sort_by->currentText(), "Playing Time");
    EXPECT_EQ(dialog->findChild<QComboBox*>(QString::number(kSizesBox))
                  ->currentText(),
              "KiB");
  });
  EXPECT_EQ(window_->app().details.sort, (FileSort{SortKey::kDuration, true}));
}

}  // namespace
}  // namespace tabulon::ui
