// The main window driven by real mouse and key events over a temporary
// drive.
// Only on POSIX: the Qt window's tests, built where the window is, on Linux.
#include "ui/main_window.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/window_layout.h"
#include "modal_driver.h"
#include "platform/posix/posix_key_store.h"
#include "support/temp_drive.h"
#include "tree/folder_tree.h"
#include "tree/open_folders.h"
#include "ui/modal_driver.h"

namespace tabulon::ui {
namespace {

using testing::TempDrive;

// An icon that has nothing to draw gives a null pixmap, so asking for any size tells whether it
// holds a picture.
bool HasPicture(const QIcon& icon) { return !icon.pixmap(16, 16).isNull(); }

// Answers the next popup menu with a key, from inside the menu's own loop,
// and keeps what the menu offered.
class MenuAnswer {
 public:
  // Must be made before the click or key that opens the menu, because that call does not return
  // until the menu closes. The timer polls every 5 ms and keeps running inside the menu's loop. It
  // is a member, so destroying the object ends the polling and the lambda's use of this.
  explicit MenuAnswer(int key) {
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, [this, key] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      // No popup yet, or one that is not a QMenu: leave the timer running and look again at the
      // next tick.
      if (!menu) return;
      // Stopped before the key is sent, since the key may run further event loops in which another
      // tick would answer a second menu.
      timer_.stop();
      shown_ = true;
      position_ = menu->pos();
      for (QAction* action : menu->actions()) {
        // A separator takes a place in both lists, as "-" and as false when it has no icon, so an
        // index means the same entry in items_ and with_picture_.
        items_.push_back(action->isSeparator() ? std::string("-")
                                               : action->text().toStdString());
        with_picture_.push_back(HasPicture(action->icon()));
      }
      // Comes last: the key closes the menu, so its position and entries have to be copied before
      // this.
      QTest::keyClick(menu, static_cast<Qt::Key>(key));
    });
    timer_.start();
  }

  bool shown() const { return shown_; }
  QPoint position() const { return position_; }
  const std::vector<std::string>& items() const { return items_; }
  const std::vector<bool>& with_picture() const { return with_picture_; }

 private:
  QTimer timer_;
  bool shown_ = false;
  QPoint position_;
  std::vector<std::string> items_;
  std::vector<bool> with_picture_;
};

// Closes the next modal box and keeps its title and text.
class BoxAnswer {
 public:
  // Polls like MenuAnswer, but for the active modal QMessageBox, and answers one box per object.
  // The title stays empty until a box has been answered, so tests wait for a non-empty title() as
  // the sign that it is done.
  BoxAnswer() {
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return;
      timer_.stop();
      title_ = box->windowTitle().toStdString();
      text_ = (box->text() + " " + box->informativeText()).toStdString();
      // Accepting ends the box's own loop and lets the code that opened it go on, so the texts are
      // read first.
      box->accept();
    });
    timer_.start();
  }
  const std::string& title() const { return title_; }
  const std::string& text() const { return text_; }

 private:
  QTimer timer_;
  std::string title_;
  std::string text_;
};

// Fixture that opens a fresh window over a small folder tree on a temporary drive. Input goes in
// as mouse and key events, and results are read back from the tree pane, the listing pane and the
// App state. The helpers see just the nodes loaded so far, because a folder's children enter the
// tree when it is first clicked, selected or walked.
class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Music holds two mp3 files beside a txt file, so a listing of it shows whether the kind
    // filter works. Live and Deep give two levels below it for the sub-folder walk.
    disk_.Make({"Music/a.mp3", "Music/b.mp3", "Music/notes.txt",
                "Music/Live/c.mp3", "Music/Live/Deep/d.mp3", "Photos/x.mp3"});
    window_ = std::make_unique<MainWindow>(*fs_, store_);
    window_->show();
    // Mouse events are sent to the native window, so it has to be on screen before a test starts.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    tree_ = window_->tree_pane();
    root_ = app().tree_state.RootNode;
    // The temporary drive is the root's first child; the tests start from here instead of
    // searching for it.
    drive_ = tree_->GetNextItem(root_, Relation::kChild);
    ASSERT_NE(drive_, kNullItem);
  }

  // Destroys the window while the file system and key store it was built with still exist. tree_
  // points into the window and must not be used after this.
  void TearDown() override { window_.reset(); }

  App& app() { return window_->app(); }
  // Null until the window has a native handle, which show() in SetUp creates.
  QWindow* handle() { return window_->windowHandle(); }

  // A point of the tree's viewport in the window's coordinates.
  QPoint InWindow(QPoint viewport_point) {
    return tree_->viewport()->mapTo(window_.get(), viewport_point);
  }

  void ClickAt(QPoint viewport_point, Qt::MouseButton button) {
    const QPoint point = InWindow(viewport_point);
    // A synthetic click does not by itself move the real pointer. Putting the pointer on the same
    // point keeps code that asks for the pointer's position in step with the event.
    QCursor::setPos(window_->mapToGlobal(point));
    // Sent to the QWindow and not to the tree, so that Qt itself picks the widget under the point,
    // as it does for a real click.
    QTest::mouseClick(handle(), button, {}, point);
  }

  // The row has to be scrolled into view, since the click lands at the centre of its rectangle. A
  // null item fails the test here, but the ASSERT leaves this helper alone and the calling test
  // runs on.
  void Click(TreeItem item, Qt::MouseButton button = Qt::LeftButton) {
    ASSERT_NE(item, kNullItem);
    ClickAt(tree_->RowRect(item).center(), button);
  }

  // Compares the label of each direct child exactly and returns the first match, or kNullItem when
  // there is none. A folder on disk that has not been loaded yet is therefore not found.
  TreeItem Child(TreeItem parent, const std::string& text) {
    for (TreeItem child = tree_->GetNextItem(parent, Relation::kChild);
         child != kNullItem;
         child = tree_->GetNextItem(child, Relation::kNext)) {
      if (tree_->GetText(child) == text) return child;
    }
    return kNullItem;
  }

  std::vector<std::string> ChildTexts(TreeItem parent) {
    std::vector<std::string> texts;
    for (TreeItem child = tree_->GetNextItem(parent, Relation::kChild);
         child != kNullItem;
         child = tree_->GetNextItem(child, Relation::kNext)) {
      texts.push_back(tree_->GetText(child));
    }
    return texts;
  }

  // The listing's paragraphs as plain text.
  std::vector<std::string> ListingLines() {
    std::vector<std::string> lines;
    for (const Paragraph& paragraph :
         window_->listing_pane()->Content().paragraphs) {
      std::string line;
      // A paragraph has one run for each stretch of equal format; joining them makes the result
      // independent of the formatting.
      for (const TextRun& run : paragraph.runs) line += run.text;
      lines.push_back(line);
    }
    return lines;
  }

  // The order of these members matters: fs_ and store_ are built from disk_, and the window from
  // both of them, so each has to be declared after what it uses.
  TempDrive disk_;
  std::unique_ptr<FileSystem> fs_ = disk_.MakeFileSystem();
  PosixKeyStore store_{(disk_.ConfigHome() / "qzl").string()};
  std::unique_ptr<MainWindow> window_;
  TreePane* tree_ = nullptr;
  TreeItem root_ = kNullItem;
  TreeItem drive_ = kNullItem;
};

using Texts = std::vector<std::string>;

TEST_F(MainWindowTest, OpensTitledAtItsGeometryWithBothPanesAndMenus) {
  EXPECT_EQ(window_->windowTitle().toStdString(), "Tabulon");
  EXPECT_TRUE(HasPicture(window_->windowIcon()));
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  const WindowGeometry expected =
      ComputeWindowGeometry(screen.width(), screen.height());
  EXPECT_EQ(window_->geometry(),
            QRect(screen.x() + expected.x, screen.y() + expected.y,
                  expected.width, expected.height));

  const QWidget* client = window_->client_area();
  EXPECT_EQ(tree_->geometry(), QRect(0, 0, 200, client->height()));
  EXPECT_EQ(window_->listing_pane()->geometry(),
            QRect(203, 0, client->width() - 203, client->height()));

  // The root, open, selected, showing the drive and nothing read from disk.
  EXPECT_EQ(tree_->GetText(root_), "My Computer");
  EXPECT_EQ(ChildTexts(root_), Texts{disk_.Root()});
  EXPECT_TRUE(tree_->IsExpanded(root_));
  EXPECT_EQ(tree_->GetSelection(), root_);
  EXPECT_EQ(tree_->GetParam(drive_), 0u);

  Texts menus, items;
  for (QAction* popup : window_->menuBar()->actions()) {
    menus.push_back(popup->text().toStdString());
    for (QAction* item : popup->menu()->actions()) {
      items.push_back(item->text().toStdString());
      EXPECT_TRUE(HasPicture(item->icon())) << items.back();
    }
  }
  EXPECT_EQ(menus, (Texts{"&File", "&View", "&Help"}));
  EXPECT_EQ(items,
            (Texts{"&Save As", "&Print", "Print Pre&view", "Page Set&up...",
                   "Prese&ts...", "&Find...", "&Catalogs File...", "&Item Font",
                   "&Folder Font", "&Options...", "&Details...", "&All Drives",
                   "&Volume Details in Headers", "&Help", "&About"}));
}

TEST_F(MainWindowTest, HelpAndAboutShowABoxNamingTheProgram) {
  for (const char* item : {"&Help", "&About"}) {
    SCOPED_TRACE(item);
    // A new one for each round, because a BoxAnswer stops after its first box.
    BoxAnswer answer;
    window_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    // Alt+H opens the Help menu; the item's own letter chooses it.
    QTest::keyClick(window_.get(), Qt::Key_H, Qt::AltModifier);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    // item[1] is the letter after the ampersand, the one that chooses the entry. If the box opens
    // within this key press, the call returns after BoxAnswer has closed it; the wait below also
    // covers a box that opens later.
    QTest::keyClick(menu, item[1] == 'H' ? Qt::Key_H : Qt::Key_A);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !answer.title().empty(); }));
    EXPECT_NE(answer.title().find("Tabulon"), std::string::npos);
  }
}

TEST_F(MainWindowTest, FirstClickLoadsAndOpensLaterClicksToggle) {
  Click(drive_);
  EXPECT_EQ(tree_->GetSelection(), drive_);
  EXPECT_EQ(app().tree_state.CurrentNode, drive_);
  EXPECT_TRUE(tree_->IsExpanded(drive_));
  EXPECT_EQ(ChildTexts(drive_), (Texts{"Music", "Photos"}));

  // A folder made now would show if the drive were read again.
  disk_.Make({"Added/"});
  Click(drive_);
  EXPECT_FALSE(tree_->IsExpanded(drive_));
  Click(drive_);
  EXPECT_TRUE(tree_->IsExpanded(drive_));
  EXPECT_EQ(ChildTexts(drive_), (Texts{"Music", "Photos"}));
  EXPECT_EQ(tree_->GetSelection(), drive_);

  // A loaded, open node that is not selected closes and is selected.
  const TreeItem music = Child(drive_, "Music");
  Click(music);
  EXPECT_EQ(ChildTexts(music), Texts{"Live"});
  Click(Child(drive_, "Photos"));
  Click(music);
  EXPECT_FALSE(tree_->IsExpanded(music));
  EXPECT_EQ(tree_->GetSelection(), music);
  // The gate has to read 1 again when a click is over, whichever way the click went.
  EXPECT_EQ(app().SelectionGate, 1);
}

TEST_F(MainWindowTest, ClosingANodeThatHoldsTheSelectionMovesItThere) {
  Click(drive_);
  const TreeItem music = Child(drive_, "Music");
  Click(music);
  const TreeItem live = Child(music, "Live");
  Click(live);
  ASSERT_EQ(tree_->GetSelection(), live);
  // Kept to show later that closing the drive moves the selection without changing the folder
  // path. Root() ends in a slash, so names are added to it directly.
  const std::string live_path = app().tree_state.FolderPath;
  EXPECT_EQ(live_path, disk_.Root() + "Music/Live/");
  // Would appear under the drive if the moved selection made it load again.
  disk_.Make({"Added/"});

  Click(drive_);
  EXPECT_FALSE(tree_->IsExpanded(drive_));
  EXPECT_EQ(tree_->GetSelection(), drive_);
  EXPECT_EQ(app().tree_state.CurrentNode, drive_);
  // The move happened inside the click's handler and was not handled.
  EXPECT_EQ(app().tree_state.FolderPath, live_path);
  EXPECT_EQ(app().SelectionGate, 1);

  Click(drive_);
  EXPECT_TRUE(tree_->IsExpanded(drive_));
  EXPECT_EQ(ChildTexts(drive_), (Texts{"Music", "Photos"}));
  // Closing the drive hides Music but does not close it, so it is open again when the drive is.
  EXPECT_TRUE(tree_->IsExpanded(music));
}

TEST_F(MainWindowTest, KeyboardMovesTheSelectionAndLoadsEachNode) {
  Click(drive_);
  QTest::keyClick(tree_, Qt::Key_Down);
  const TreeItem music = Child(drive_, "Music");
  EXPECT_EQ(tree_->GetSelection(), music);
  EXPECT_TRUE(tree_->IsExpanded(music));
  EXPECT_EQ(ChildTexts(music), Texts{"Live"});
  // The first Down opened Music, which makes Live the next visible row; had it stayed closed, this
  // key would have gone to Photos.
  QTest::keyClick(tree_, Qt::Key_Down);
  EXPECT_EQ(app().tree_state.CurrentNode, Child(music, "Live"));
  EXPECT_EQ(ChildTexts(Child(music, "Live")), Texts{"Deep"});
}

TEST_F(MainWindowTest, RightClickOnTheRootOrEmptySpaceDoesNothing) {
  Click(drive_);
  const QPoint below_rows(
      20, tree_->RowRect(Child(drive_, "Photos")).bottom() + 40);
  // Makes sure that 40 pixels below the last row really is empty space, or the case would test a
  // click on a node.
  ASSERT_EQ(tree_->HitTest({below_rows.x(), below_rows.y()}), kNullItem);
  for (QPoint point : {tree_->RowRect(root_).center(), below_rows}) {
    MenuAnswer answer(Qt::Key_Escape);
    ClickAt(point, Qt::RightButton);
    // Six of the answer's 5 ms ticks, enough for a menu to be noticed. If one did open, Escape
    // would close it and the test would fail instead of hanging.
    QTest::qWait(30);
    EXPECT_FALSE(answer.shown());
    EXPECT_EQ(tree_->GetSelection(), drive_);
    EXPECT_EQ(app().tree_state.CurrentNode, drive_);
    EXPECT_TRUE(tree_->IsExpanded(root_));
  }
}

TEST_F(MainWindowTest, RightClickSelectsLoadsOffersTheMenuAndListsTheFolder) {
  Click(drive_);
  const TreeItem music = Child(drive_, "Music");
  // The gate as each rebuild of the listing finds it.
  std::vector<int> gates;
  QObject::connect(window_->listing_pane(), &QPlainTextEdit::blockCountChanged,
                   [&] { gates.push_back(app().SelectionGate); });
  MenuAnswer answer(Qt::Key_L);
  Click(music, Qt::RightButton);

  ASSERT_TRUE(answer.shown());
  EXPECT_EQ(answer.items(), (Texts{"&List Folder", "&UnList Folder",
                                   "List &Sub-Folders", "UnList Sub-&Folders",
                                   "-", "&Cancel", "-", "Catalo&g Folder..."}));
  EXPECT_EQ(
      answer.with_picture(),
      (std::vector<bool>{true, true, true, true, false, false, false, false}));
  EXPECT_EQ(tree_->GetSelection(), music);
  EXPECT_TRUE(tree_->IsExpanded(music));
  EXPECT_EQ(ChildTexts(music), Texts{"Live"});
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return tree_->GetImage(music) == kImageListedFolder; }));
  // The choice was posted: it ran once the click's handler was over.
  EXPECT_EQ(gates, std::vector<int>{1});
  EXPECT_EQ(tree_->GetSelectedImage(music), kImageListedFolderOpen);

  Texts lines = ListingLines();
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[0], "");
  EXPECT_EQ(lines[1], "    Music");
  std::sort(lines.begin() + 2, lines.end());
  EXPECT_EQ(Texts(lines.begin() + 2, lines.end()), (Texts{"a", "b"}));
}

TEST_F(MainWindowTest, ListSubFoldersReadsOpensAndMarksEveryFolderBelow) {
  Click(drive_);
  const TreeItem music = Child(drive_, "Music");
  MenuAnswer answer(Qt::Key_S);
  Click(music, Qt::RightButton);
  ASSERT_TRUE(answer.shown());
  const TreeItem live = Child(music, "Live");
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return tree_->GetImage(live) == kImageListedFolder; }));
  // Looked up after the wait, because the walk is what loads Live and so brings Deep into the
  // tree.
  const TreeItem deep = Child(live, "Deep");
  ASSERT_NE(deep, kNullItem);
  EXPECT_TRUE(tree_->IsExpanded(live));
  EXPECT_EQ(tree_->GetImage(deep), kImageListedFolder);
  // The command lists what is below the folder and not the folder itself, so Music keeps its plain
  // picture.
  EXPECT_EQ(tree_->GetImage(music), kImageFolder);
  const Texts lines = ListingLines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "    Deep"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "d"), lines.end());
  // What the walk opened shows row under row, and the column fits it.
  QCoreApplication::processEvents();
  // QRect::bottom() is the last pixel inside the rectangle. A row with top 40 and height 18 has
  // bottom 57, and the next row starts at 58.
  EXPECT_EQ(tree_->RowRect(live).top(), tree_->RowRect(music).bottom() + 1);
  EXPECT_EQ(tree_->RowRect(deep).top(), tree_->RowRect(live).bottom() + 1);
  // The cast is needed because QTreeView makes sizeHintForColumn protected while its base class
  // has it public. The call is virtual, so the tree's own hint is still the one compared.
  EXPECT_EQ(tree_->header()->sectionSize(0),
            static_cast<QAbstractItemView*>(tree_)->sizeHintForColumn(0));
}

TEST_F(MainWindowTest, ClosingTheMenuWithoutAChoiceKeepsWhatTheClickDid) {
  Click(drive_);
  const TreeItem photos = Child(drive_, "Photos");
  // Escape leaves the menu without choosing; C chooses its Cancel entry. Both must leave the
  // folder selected and loaded but not listed.
  for (int key : {Qt::Key_Escape, Qt::Key_C}) {
    MenuAnswer answer(key);
    Click(photos, Qt::RightButton);
    ASSERT_TRUE(answer.shown());
    // Gives a wrongly posted command time to run before the checks.
    QTest::qWait(30);
    EXPECT_EQ(tree_->GetSelection(), photos);
    EXPECT_EQ(tree_->GetParam(photos), 1u);
    EXPECT_EQ(tree_->GetImage(photos), kImageFolder);
    EXPECT_EQ(app().SelectionGate, 1);
  }
}

TEST_F(MainWindowTest, TheKeyboardOpensTheNodeMenuAtTheSelectedNode) {
  Click(drive_);
  // The pointer far from the tree: the menu must not open there.
  QCursor::setPos(window_->mapToGlobal(QPoint(window_->width() - 5, 5)));
  struct Case {
    const char* folder;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
  };
  for (const Case& c : {Case{"Music", Qt::Key_F10, Qt::ShiftModifier},
                        Case{"Photos", Qt::Key_Menu, Qt::NoModifier}}) {
    SCOPED_TRACE(c.folder);
    const TreeItem folder = Child(drive_, c.folder);
    tree_->SelectItem(folder);
    MenuAnswer answer(Qt::Key_L);
    QTest::keyClick(tree_, c.key, c.modifiers);
    ASSERT_TRUE(answer.shown());
    const QRect row = tree_->RowRect(folder);
    const QPoint node = tree_->viewport()->mapToGlobal(row.bottomLeft());
    // The menu may be placed slightly off the row, so up to one row's height and 40 pixels
    // sideways are accepted. With the pointer parked at the window's top right corner, a menu
    // opened there would miss these limits.
    EXPECT_LE(std::abs(answer.position().y() - node.y()), row.height());
    EXPECT_LE(std::abs(answer.position().x() - node.x()), 40);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return tree_->GetImage(folder) == kImageListedFolder; }));
    EXPECT_EQ(tree_->GetSelection(), folder);
  }
  const Texts lines = ListingLines();
  // Listing Photos in the second round must leave Music in the listing.
  EXPECT_NE(std::find(lines.begin(), lines.end(), "    Music"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "    Photos"), lines.end());
}

TEST_F(MainWindowTest, TheSplitCursorShowsOverTheGapAlone) {
  QWidget* listing = window_->listing_pane();
  for (QWidget* pane : {static_cast<QWidget*>(tree_), listing}) {
    // A widget with no cursor of its own reports its parent's. The panes lie in the client area,
    // which has the split cursor, so their viewports, scroll bars and other inner widgets are
    // checked along with the panes.
    std::vector<QWidget*> parts{pane};
    for (QWidget* part : pane->findChildren<QWidget*>()) parts.push_back(part);
    for (QWidget* part : parts) {
      EXPECT_NE(part->cursor().shape(), Qt::SplitHCursor)
          << part->metaObject()->className();
    }
  }
  EXPECT_EQ(window_->client_area()->cursor().shape(), Qt::SplitHCursor);
}

TEST_F(MainWindowTest, TheSelectionHighlightsTheLabelAlone) {
  Click(drive_);
  const TreeItem music = Child(drive_, "Music");
  Click(music);
  QApplication::processEvents();
  // Image pixels are compared with widget coordinates below, which holds at a device pixel ratio
  // of 1.
  const QImage shot = tree_->viewport()->grab().toImage();
  const QRect row = tree_->RowRect(music);
  const auto near = [](QColor a, QColor b) {
    return std::abs(a.red() - b.red()) < 8 &&
           std::abs(a.green() - b.green()) < 8 &&
           std::abs(a.blue() - b.blue()) < 8;
  };
  const auto lit_at = [&](int x, int y) {
    const QColor color = shot.pixelColor(x, y);
    // Either highlight colour counts, because the window may or may not be active when the picture
    // is taken.
    return near(color, tree_->palette().color(QPalette::Active,
                                              QPalette::Highlight)) ||
           near(color, tree_->palette().color(QPalette::Inactive,
                                              QPalette::Highlight));
  };
  const int y = row.center().y();
  std::vector<int> lit;
  // Scans one line of pixels through the middle of the row over the pane's whole width. The
  // letters leave unlit pixels within the label, so the checks use the first and last lit pixel
  // and not their number.
  for (int x = 0; x < shot.width(); ++x) {
    if (lit_at(x, y)) lit.push_back(x);
  }
  ASSERT_FALSE(lit.empty()) << "the label is highlighted";
  const int label_width =
      tree_->fontMetrics().horizontalAdvance(QStringLiteral("Music"));
  // Right of the lines and the picture, and about as wide as the name.
  EXPECT_GE(lit.front(), row.left() + 16);
  // Allows 12 pixels of padding around the text: a name 40 pixels wide may be lit over a span of
  // 52, while a highlight across the whole row would be far wider.
  EXPECT_LE(lit.back() - lit.front(), label_width + 12);
  // The row above and below are not lit at all.
  for (int x = 0; x < shot.width(); ++x) {
    ASSERT_FALSE(lit_at(x, row.top() - 2)) << x;
  }
}

TEST_F(MainWindowTest, AListTypedInOptionsListsEveryKindInThePane) {
  disk_.Make({"Music/c.flac"});
  Click(drive_);
  {
    MenuAnswer answer(Qt::Key_L);
    Click(Child(drive_, "Music"), Qt::RightButton);
  }
  ASSERT_TRUE(QTest::qWaitFor([&] { return ListingLines().size() > 2; }));

  // Options...; "mp3;flac" typed, OK, and Yes to the question.
  const auto options = [&](const std::function<void(QWidget*)>& action) {
    // Has to exist before trigger(), which does not return until the dialog is closed; the driver
    // runs the action from inside the dialog's loop.
    testing::ModalDriver driver(action);
    QAction* item = nullptr;
    for (QAction* popup : window_->menuBar()->actions()) {
      for (QAction* entry : popup->menu()->actions()) {
        if (entry->text() == "&Options...") item = entry;
      }
    }
    ASSERT_NE(item, nullptr);
    item->trigger();
    ASSERT_TRUE(driver.Ran());
  };
  options([](QWidget* dialog) {
    QLineEdit* edit = dialog->findChild<QComboBox*>("1004")->lineEdit();
    edit->setFocus();
    // Selects the present entry so that the typed text replaces it and is not added to it.
    edit->selectAll();
    QTest::keyClicks(edit, "mp3;flac");
    // Set up before OK is clicked, because that click stays inside the question box's loop until
    // the box is answered. The timer fires in that loop and Return presses the default button.
    QTimer::singleShot(0, [] {
      if (auto* box =
              qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        QTest::keyClick(box, Qt::Key_Return);
      }
    });
    QTest::mouseClick(dialog->findChild<QPushButton*>("1006"), Qt::LeftButton);
  });
  // Nothing but the kinds changed, yet the folder listed earlier now shows c as well, so accepting
  // the options rebuilds the listing.
  Texts lines = ListingLines();
  ASSERT_GE(lines.size(), 2u);
  std::sort(lines.begin() + 2, lines.end());
  EXPECT_EQ(lines, (Texts{"", "    Music", "a", "b", "c"}));

  std::ifstream file(disk_.ConfigHome() / "qzl", std::ios::binary);
  std::ostringstream stored;
  stored << file.rdbuf();
  // One entry per line. The typed "mp3;flac" became "*.mp3;*.flac" and is kept without its leading
  // "*.", which leaves "mp3;*.flac".
  EXPECT_EQ(stored.str(), "mp3\ntxt\njpg\nbmp\nmp3;*.flac\n");

  // At the next opening the drop-down offers it once, as "*.mp3;*.flac".
  int offered = -1;
  options([&](QWidget* dialog) {
    auto* combo = dialog->findChild<QComboBox*>("1004");
    // Replaces the -1 set outside, so a result of 0 means the list was missing and -1 that the
    // dialog's action never ran.
    offered = 0;
    for (int i = 0; i < combo->count(); ++i) {
      offered += combo->itemText(i) == "*.mp3;*.flac" ? 1 : 0;
    }
    QTest::mouseClick(dialog->findChild<QPushButton*>("1007"), Qt::LeftButton);
  });
  EXPECT_EQ(offered, 1);
}

TEST_F(MainWindowTest, DraggingTheGapMovesTheSplit) {
  QWidget* client = window_->client_area();
  ListingPane* listing = window_->listing_pane();
  const auto at = [&](int x) {
    return client->mapTo(window_.get(), QPoint(x, 50));
  };
  // Only the gap is left uncovered by the panes.
  EXPECT_EQ(window_->childAt(at(201)), client);
  EXPECT_EQ(client->cursor().shape(), Qt::SplitHCursor);
  const int width = client->width();

  QTest::mousePress(handle(), Qt::LeftButton, {}, at(201));
  EXPECT_EQ(window_->splitter().Dragging, 1);
  QTest::mouseMove(handle(), at(300));
  // The three-pixel gap is centred on the pointer: with the pointer at 300 the tree takes 0 to
  // 298, the gap 299 to 301, and the listing starts at 302.
  EXPECT_EQ(tree_->width(), 299);
  EXPECT_EQ(listing->geometry().left(), 302);
  EXPECT_EQ(listing->width(), width - 302);

  // Refused: x = 0, the last three pixels, and a pointer left of the window.
  for (int x : {0, width - 3, width + 20, -10}) {
    QTest::mouseMove(handle(), at(x));
    // A refused position leaves the split where the last accepted one put it; it is not moved to
    // the nearest allowed place.
    EXPECT_EQ(tree_->width(), 299) << x;
  }
  // The accepted range runs from 1 to width - 4. At 1 the tree has no width left and the listing
  // starts at 3; at width - 4 the listing starts at width - 2 and keeps 2 pixels.
  QTest::mouseMove(handle(), at(1));
  EXPECT_EQ(tree_->width(), 0);
  EXPECT_EQ(listing->geometry().left(), 3);
  QTest::mouseMove(handle(), at(width - 4));
  EXPECT_EQ(listing->width(), 2);
  QTest::mouseMove(handle(), at(250));
  QTest::mouseRelease(handle(), Qt::LeftButton, {}, at(250));
  EXPECT_EQ(window_->splitter().Dragging, 0);
  EXPECT_EQ(tree_->width(), 249);

  // Moves after the release leave it, and so does a resize.
  QTest::mouseMove(handle(), at(251));
  // 251 is still on the gap, which now covers 249 to 251, so the client area does get this move
  // and has to ignore it because no drag is on.
  EXPECT_EQ(tree_->width(), 249);
  window_->resize(window_->width() + 100, window_->height());
  ASSERT_TRUE(QTest::qWaitFor([&] { return client->width() == width + 100; }));
  EXPECT_EQ(tree_->width(), 249);
  EXPECT_EQ(listing->geometry().left(), 252);
  // The tree keeps its width, and the listing takes all of the 100 added pixels.
  EXPECT_EQ(listing->width(), width + 100 - 252);
}

TEST_F(MainWindowTest, UndoAfterARebuildRestoresThePreviousListingWhole) {
  Click(drive_);
  {
    MenuAnswer answer(Qt::Key_L);
    Click(Child(drive_, "Music"), Qt::RightButton);
  }
  ASSERT_TRUE(QTest::qWaitFor([&] { return ListingLines().size() > 2; }));
  ListingPane* listing = window_->listing_pane();
  listing->setFocus();
  // Moves the caret to the very end, so the typed text lands on the last line, where the check
  // below looks for it.
  QTest::keyClick(listing, Qt::Key_End, Qt::ControlModifier);
  QTest::keyClicks(listing, "hand");
  const RichDocument before = listing->Content();
  const Texts lines_before = ListingLines();
  ASSERT_EQ(lines_before.back().substr(lines_before.back().size() - 4), "hand");

  {
    MenuAnswer answer(Qt::Key_L);
    Click(Child(drive_, "Photos"), Qt::RightButton);
  }
  // Waits for any change of the text, since the command for Photos is posted and runs after the
  // click.
  ASSERT_TRUE(QTest::qWaitFor([&] { return ListingLines() != lines_before; }));
  const Texts rebuilt = ListingLines();
  for (const std::string& line : rebuilt) {
    EXPECT_EQ(line.find("hand"), std::string::npos);
  }

  QTest::keyClick(listing, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(ListingLines(), lines_before);
  // The line check above covers the text alone; this one also compares the runs and their formats.
  EXPECT_EQ(listing->Content().paragraphs, before.paragraphs);
}

TEST_F(MainWindowTest, FoldersGivenAtTheStartOpenListedWithTheLastInView) {
  // Enough folders above the last one to push it below the pane's bottom.
  for (int i = 0; i < 60; ++i)
    disk_.Make({"Many/f" + std::to_string(100 + i) + "/"});
  disk_.Make({"Many/zz/Last/last.mp3"});
  // A name wider than the pane: the horizontal scroll bar comes with it.
  disk_.Make({"Many/zz/" + std::string(60, 'w') + "/"});
  BoxAnswer answer;
  const std::vector<std::string> failed =
      window_->OpenFolders({disk_.Root() + "Music/Live", disk_.Root() + "Gone",
                            disk_.Root() + "Many/zz/Last"});
  EXPECT_EQ(failed, std::vector<std::string>{disk_.Root() + "Gone"});
  ASSERT_TRUE(QTest::qWaitFor([&] { return !answer.title().empty(); }));
  EXPECT_EQ(answer.title(), "Tabulon");
  EXPECT_NE(answer.text().find(disk_.Root() + "Gone"), std::string::npos)
      << answer.text();

  const TreeItem last = Child(Child(Child(drive_, "Many"), "zz"), "Last");
  ASSERT_NE(last, kNullItem);
  EXPECT_EQ(tree_->GetSelection(), last);
  // Made current as a click would, so the node menu acts on it.
  EXPECT_EQ(app().tree_state.CurrentNode, last);
  EXPECT_EQ(tree_->GetImage(Child(Child(drive_, "Music"), "Live")),
            kImageListedFolder);
  // In the tree's order, not the order given.
  EXPECT_EQ(ListingLines(), (Texts{"", "    Last", "last", "    Live", "c"}));
  QApplication::processEvents();
  ASSERT_TRUE(tree_->horizontalScrollBar()->isVisible());
  const QRect row = tree_->RowRect(last);
  EXPECT_GE(row.top(), 0);
  EXPECT_LE(row.bottom(), tree_->viewport()->height())
      << "row at y " << row.y() << " of " << tree_->viewport()->height();
  testing::KeepPicture(window_.get(), "opened_folders");
  // Made smaller after (as a window manager may do with a new window), it
  // keeps the row in view.
  window_->resize(window_->width(), window_->height() - 60);
  QApplication::processEvents();
  const QRect moved = tree_->RowRect(last);
  EXPECT_GE(moved.top(), 0);
  EXPECT_LE(moved.bottom(), tree_->viewport()->height())
      << "row at y " << moved.y() << " of " << tree_->viewport()->height();
}

}  // namespace
}  // namespace tabulon::ui
