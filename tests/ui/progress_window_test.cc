// Long walks in the window: the progress window, its Cancel and Esc, and the
// close box, over a large folder tree on a temporary drive.
// Only on POSIX: the Qt window's tests, built where the window is, on Linux.
#include "ui/progress_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/commands.h"
#include "listing/listing_generator.h"
#include "modal_driver.h"
#include "platform/posix/posix_key_store.h"
#include "support/temp_drive.h"
#include "tree/folder_tree.h"
#include "ui/main_window.h"

namespace tabulon::ui {
namespace {

using testing::TempDrive;

// How the user stops the walk once the window shows.
enum class Stop { kCancelButton, kEscape, kCloseBox };

class LongWalkTest : public ::testing::TestWithParam<Stop> {
 protected:
  void SetUp() override {
    // Enough folders that the walk runs on after its window shows, which
    // here it does at once rather than after half a second, letting events
    // in at every folder.
    for (int i = 0; i < 40; ++i) {
      for (int j = 0; j < 100; ++j) {
        std::filesystem::create_directories(
            disk_.Root() + "big/a" + std::to_string(i) + "/b" +
            std::to_string(i) + "-" + std::to_string(j));
      }
    }
    window_ = std::make_unique<MainWindow>(*fs_, store_);
    window_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    window_->progress().SetShowAfter(0);
    window_->progress().SetEventsEvery(0);
    App& app = window_->app();
    TreePane& tree = *window_->tree_pane();
    drive_ = tree.GetNextItem(app.tree_state.RootNode, Relation::kChild);
    BuildFolderPath(app, drive_);
    PopulateFolder(app, drive_);
    big_ = tree.GetNextItem(drive_, Relation::kChild);
    ASSERT_EQ(tree.GetText(big_), "big");
    BuildFolderPath(app, big_);
    PopulateFolder(app, big_);
    app.tree_state.CurrentNode = big_;  // as the right click leaves it
    app.options.IncludeEmptyFolders = 1;
  }

  // Runs List Sub-Folders, calling `act` once from inside the walk, some
  // folders after the progress window shows. The count, not a clock,
  // decides when, since a fast machine reads the whole tree in a blink.
  void Walk(const std::function<void(QDialog&)>& act,
            std::uint32_t command = kCmdListSubFolders) {
    QTimer poll;
    poll.setInterval(0);
    int turns_shown = 0;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      QDialog* shown = window_->progress().Window();
      if (!shown || acted_ || ++turns_shown < 20) return;
      acted_ = true;
      seen_text_.clear();
      for (QLabel* label : shown->findChildren<QLabel*>()) {
        seen_text_ += label->text().toStdString() + "\n";
      }
      wait_cursor_ = QApplication::overrideCursor() &&
                     QApplication::overrideCursor()->shape() == Qt::WaitCursor;
      act(*shown);
    });
    poll.start();
    window_->Dispatch(command);
  }

  // The folder nodes below `big` in tree order, and which are listed.
  void Collect(TreeItem node, std::vector<std::string>& marked, int& all) {
    TreePane& tree = *window_->tree_pane();
    for (TreeItem child = tree.GetNextItem(node, Relation::kChild);
         child != kNullItem; child = tree.GetNextItem(child, Relation::kNext)) {
      ++all;
      if (tree.GetImage(child) == kImageListedFolder) {
        marked.push_back("    " + tree.GetText(child));
      }
      Collect(child, marked, all);
    }
  }

  void EscStopsTheRebuild(bool compact);

  std::vector<std::string> Headers() {
    std::vector<std::string> lines;
    for (const Paragraph& paragraph :
         window_->listing_pane()->Content().paragraphs) {
      std::string line;
      for (const TextRun& run : paragraph.runs) line += run.text;
      if (!line.empty()) lines.push_back(line);
    }
    return lines;
  }

  TempDrive disk_;
  std::unique_ptr<FileSystem> fs_ = disk_.MakeFileSystem();
  PosixKeyStore store_{(disk_.ConfigHome() / "qzl").string()};
  std::unique_ptr<MainWindow> window_;
  TreeItem drive_ = kNullItem;
  TreeItem big_ = kNullItem;
  bool acted_ = false;
  bool wait_cursor_ = false;
  std::string seen_text_;
};

TEST_P(LongWalkTest, StopsAtTheNextFolderWithMarksAndListingAgreeing) {
  const Stop stop = GetParam();
  Walk([&](QDialog& shown) {
    switch (stop) {
      case Stop::kCancelButton: {
        QPushButton* cancel = nullptr;
        for (QPushButton* button : shown.findChildren<QPushButton*>()) {
          if (button->text() == "Cancel") cancel = button;
        }
        ASSERT_NE(cancel, nullptr);
        QTest::mouseClick(cancel, Qt::LeftButton);
        break;
      }
      case Stop::kEscape:
        QTest::keyClick(&shown, Qt::Key_Escape);
        break;
      case Stop::kCloseBox:
        window_->close();
        break;
    }
  });

  ASSERT_TRUE(acted_) << "the walk ended before its window showed";
  EXPECT_NE(seen_text_.find("Folders read: "), std::string::npos) << seen_text_;
  EXPECT_NE(seen_text_.find(disk_.Root() + "big/a"), std::string::npos)
      << seen_text_;
  EXPECT_TRUE(wait_cursor_);
  // Gone with the work, and the cursor with it.
  EXPECT_EQ(window_->progress().Window(), nullptr);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_FALSE(window_->progress().Busy());

  std::vector<std::string> marked;
  int all = 0;
  Collect(big_, marked, all);
  EXPECT_GT(marked.size(), 0u);
  EXPECT_LT(marked.size(), 40u * 101u) << "the walk went on to the end";
  if (stop == Stop::kCloseBox) {
    EXPECT_FALSE(window_->isVisible());
  } else {
    // The listing shows exactly the folders marked, in tree order.
    EXPECT_EQ(Headers(), marked);
    EXPECT_TRUE(window_->isVisible());
    // The tree's column fits every name the walk opened.
    QCoreApplication::processEvents();
    TreePane& tree = *window_->tree_pane();
    EXPECT_EQ(tree.header()->sectionSize(0),
              static_cast<QAbstractItemView&>(tree).sizeHintForColumn(0));

    // The stop was for that walk alone: the next one goes to the end.
    window_->app().tree_state.CurrentNode = big_;
    window_->Dispatch(kCmdListSubFolders);
    marked.clear();
    all = 0;
    Collect(big_, marked, all);
    EXPECT_EQ(marked.size(), 40u * 101u) << "a stop carried over";
  }
}

// The rebuild that follows a change of marks stops too, leaving the marks,
// and the listing says it is not whole; the next rebuild is.
TEST_P(LongWalkTest, StopsARebuildWithTheListingMarkedIncomplete) {
  window_->Dispatch(kCmdListSubFolders);  // marks every folder, unwatched
  std::vector<std::string> marked;
  int all = 0;
  Collect(big_, marked, all);
  ASSERT_EQ(marked.size(), 40u * 101u);
  ASSERT_EQ(Headers(), marked);

  const Stop stop = GetParam();
  window_->app().tree_state.CurrentNode = big_;
  Walk(
      [&](QDialog& shown) {
        QPushButton* cancel = nullptr;
        for (QPushButton* button : shown.findChildren<QPushButton*>()) {
          if (button->text() == "Cancel") cancel = button;
        }
        ASSERT_NE(cancel, nullptr);
        EXPECT_TRUE(cancel->isEnabled());
        switch (stop) {
          case Stop::kCancelButton:
            QTest::mouseClick(cancel, Qt::LeftButton);
            break;
          case Stop::kEscape:
            QTest::keyClick(&shown, Qt::Key_Escape);
            break;
          case Stop::kCloseBox:
            window_->close();
            break;
        }
      },
      kCmdListFolder);
  ASSERT_TRUE(acted_) << "the rebuild ended before its window showed";
  EXPECT_NE(seen_text_.find("Making the listing..."), std::string::npos)
      << seen_text_;
  EXPECT_FALSE(window_->progress().Busy());
  if (stop == Stop::kCloseBox) {
    // Closed, the rebuild stops at its next folder too, the listing cut.
    const std::vector<std::string> lines = Headers();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), kIncompleteNote);
    EXPECT_LT(lines.size(), marked.size()) << "the rebuild went on to the end";
    return;
  }

  std::vector<std::string> after;
  all = 0;
  Collect(big_, after, all);
  EXPECT_EQ(after, marked) << "the marks stay as they are";
  EXPECT_EQ(window_->tree_pane()->GetImage(big_), kImageListedFolder);
  marked.insert(marked.begin(), "    big");
  std::vector<std::string> lines = Headers();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), kIncompleteNote);
  lines.pop_back();
  EXPECT_GT(lines.size(), 0u);
  EXPECT_LT(lines.size(), marked.size()) << "the rebuild went on to the end";
  EXPECT_EQ(lines, std::vector<std::string>(marked.begin(),
                                            marked.begin() + lines.size()));
  testing::KeepPicture(window_.get(), "cancelled_rebuild");

  window_->Dispatch(kCmdUnListFolder);
  marked.erase(marked.begin());
  EXPECT_EQ(Headers(), marked) << "the next one is whole";
}

// Esc in the main window stops a rebuild before its progress window shows,
// and the listing says it is cut short; so too when the listing is long
// enough to be kept compactly, before and during the rebuild.
TEST_F(LongWalkTest, EscBeforeTheWindowShowsStopsARebuildVisibly) {
  EscStopsTheRebuild(false);
}

TEST_F(LongWalkTest, EscStopsARebuildOfAListingKeptCompactly) {
  window_->listing_pane()->SetCompactLines(1000);
  EscStopsTheRebuild(true);
}

void LongWalkTest::EscStopsTheRebuild(bool compact) {
  window_->Dispatch(kCmdListSubFolders);
  EXPECT_EQ(window_->listing_pane()->IsCompact(), compact);
  std::vector<std::string> marked;
  int all = 0;
  Collect(big_, marked, all);
  ASSERT_EQ(marked.size(), 40u * 101u);
  window_->progress().SetShowAfter(1000000);
  window_->app().tree_state.CurrentNode = big_;
  QTimer press;
  press.setInterval(0);
  int turns = 0;
  QObject::connect(&press, &QTimer::timeout, [&] {
    if (!window_->progress().Busy() || acted_ || ++turns < 20) return;
    acted_ = true;
    QTest::keyClick(window_->listing_pane(), Qt::Key_Escape);
  });
  press.start();
  window_->Dispatch(kCmdListFolder);
  ASSERT_TRUE(acted_) << "the rebuild ended before the key";
  EXPECT_EQ(window_->progress().Window(), nullptr);

  const std::vector<std::string> lines = Headers();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), kIncompleteNote);
  EXPECT_LT(lines.size(), marked.size() + 1) << "the rebuild went on";
}

INSTANTIATE_TEST_SUITE_P(Stops, LongWalkTest,
                         ::testing::Values(Stop::kCancelButton, Stop::kEscape,
                                           Stop::kCloseBox),
                         [](const ::testing::TestParamInfo<Stop>& info) {
                           switch (info.param) {
                             case Stop::kCancelButton:
                               return "CancelButton";
                             case Stop::kEscape:
                               return "Escape";
                             case Stop::kCloseBox:
                               return "CloseBox";
                           }
                           return "";
                         });

}  // namespace
}  // namespace tabulon::ui
