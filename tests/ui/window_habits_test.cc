// What people expect of a desktop window: the listing as paper on a dark
// desktop, the usual shortcuts, a question before hand edits are lost, and
// folders dropped from a file manager.
// Only on POSIX: the Qt window's tests, built where the window is, on Linux.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "modal_driver.h"
#include "platform/posix/posix_key_store.h"
#include "support/temp_drive.h"
#include "ui/main_window.h"
#include "ui/pictures.h"

namespace tabulon::ui {
namespace {

using testing::TempDrive;

// Answers the modal windows that open, one action each, in order; what
// opens beyond them is closed, and one an action left open is closed after
// a while, so a fault fails a test instead of hanging.
class Modals {
 public:
  using Action = std::function<void(QWidget*)>;
  // Polls every 5 ms; the timer also fires inside a dialog's own event loop, while the test waits
  // for the dialog call to return. It has to exist before the call that opens the first window.
  explicit Modals(std::deque<Action> actions) : actions_(std::move(actions)) {
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
    timer_.start();
  }
  // The class of each modal window seen.
  const std::vector<std::string>& seen() const { return seen_; }

 private:
  static constexpr int kLeftOpenMs = 10000;

  void Poll() {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr) return;
    // Marked, since a box made later may take the address of one gone.
    if (modal->property("answered").toBool()) {
      if (modal == answered_ && since_answered_.elapsed() > kLeftOpenMs) {
        ADD_FAILURE() << "left open: " << modal->metaObject()->className();
        answered_ = nullptr;
        if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
        if (modal->isVisible()) modal->hide();
      }
      return;
    }
    modal->setProperty("answered", true);
    answered_ = modal;
    since_answered_.start();
    seen_.push_back(modal->metaObject()->className());
    if (actions_.empty()) {
      modal->close();
      return;
    }
    Action action = std::move(actions_.front());
    actions_.pop_front();
    action(modal);
  }

  QTimer timer_;
  std::deque<Action> actions_;
  std::vector<std::string> seen_;
  QPointer<QWidget> answered_;
  QElapsedTimer since_answered_;
};

// Clicks the button as a user would; on a window that is no message box it fails and clicks
// nothing.
void Press(QWidget* box, QMessageBox::StandardButton which) {
  auto* message = qobject_cast<QMessageBox*>(box);
  ASSERT_NE(message, nullptr) << box->metaObject()->className();
  QTest::mouseClick(message->button(which), Qt::LeftButton);
}

// Opens a real main window on a temporary disk for each test. Members are built in the order
// declared: `disk_` first, for `fs_` and `store_` are made from it. TearDown drops the window
// while both still exist.
class WindowHabitsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    disk_.Make({"Music/a.mp3", "Music/b.mp3", "Photos/x.mp3", "Photos/y.jpg"});
    OpenWindow();
  }
  void TearDown() override { window_.reset(); }

  // Also called in the middle of a test, after a close, to start over with a fresh window. The
  // disk and the key store stay the same, and the new window is made before the old one is
  // destroyed.
  void OpenWindow() {
    window_ = std::make_unique<MainWindow>(*fs_, store_);
    window_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
  }
  // Shortcuts answer in the active window.
  void Activate() {
    window_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
  }
  ListingPane* listing() { return window_->listing_pane(); }
  std::string Folder(const std::string& name) { return disk_.Root() + name; }
  void EditByHand() {
    // Typed as keys, not set by code, so the change counts as an edit by hand; Ctrl+End puts it
    // after what is listed.
    listing()->setFocus();
    QTest::keyClick(listing(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(listing(), " by hand");
  }

  TempDrive disk_;
  std::unique_ptr<FileSystem> fs_ = disk_.MakeFileSystem();
  PosixKeyStore store_{(disk_.ConfigHome() / "qzl").string()};
  std::unique_ptr<MainWindow> window_;
};

TEST(ListingPaper, StaysWhiteWithBlackTextOnADarkDesktop) {
  // The palette belongs to the whole application, so it is put back at the end for the tests that
  // follow.
  const QPalette before = QApplication::palette();
  QPalette dark = before;
  dark.setColor(QPalette::Base, QColor(0x2d, 0x2d, 0x2d));
  dark.setColor(QPalette::Window, QColor(0x35, 0x35, 0x35));
  dark.setColor(QPalette::Text, QColor(0xee, 0xee, 0xee));
  dark.setColor(QPalette::WindowText, QColor(0xee, 0xee, 0xee));
  QApplication::setPalette(dark);
  {
    // In a block of its own, so the window is gone before the palette changes back.
    TempDrive disk;
    disk.Make({"Music/a.mp3"});
    std::unique_ptr<FileSystem> fs = disk.MakeFileSystem();
    PosixKeyStore store((disk.ConfigHome() / "qzl").string());
    MainWindow window(*fs, store);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.OpenFolders({disk.Root() + "Music"});
    QApplication::processEvents();

    QWidget* page = window.listing_pane()->viewport();
    const QImage shot = page->grab().toImage();
    // Near the bottom right corner, clear of the few short lines at the top left.
    EXPECT_EQ(shot.pixelColor(shot.width() - 4, shot.height() - 4),
              QColor(Qt::white));
    // The darkest pixel of the first lines is the text's own black.
    int darkest = 255;
    for (int y = 0; y < std::min(60, shot.height()); ++y) {
      for (int x = 0; x < std::min(200, shot.width()); ++x) {
        darkest = std::min(darkest, qGray(shot.pixel(x, y)));
      }
    }
    // Text in the desktop's colour, 0xee in each channel, would give a gray of 238; black text
    // with smoothed edges still has pixels well below 60.
    EXPECT_LT(darkest, 60);
    // The tree follows the desktop.
    const QImage tree = window.tree_pane()->viewport()->grab().toImage();
    EXPECT_EQ(tree.pixelColor(tree.width() - 4, tree.height() - 4),
              QColor(0x2d, 0x2d, 0x2d));
    testing::KeepPicture(&window, "dark_desktop");
  }
  // The menus' dark drawings stand on a light tile there, and only there.
  const QImage tiled = MenuPicture(kPicturePrint).pixmap(16, 16).toImage();
  EXPECT_GT(tiled.pixelColor(0, 8).lightness(), 200);
  QApplication::setPalette(before);
  // The same call under the old palette must give a picture without the tile.
  const QImage plain = MenuPicture(kPicturePrint).pixmap(16, 16).toImage();
  EXPECT_NE(plain.pixelColor(0, 8), tiled.pixelColor(0, 8));
}

TEST_F(WindowHabitsTest, ShortcutsReachTheirCommandsAndShowInTheMenus) {
  // `item` carries the & of its mnemonic, as QAction's text() does; `opens` is the class name
  // Modals notes, so a shortcut that opens the wrong dialog fails too.
  const struct {
    QKeySequence keys;
    const char* item;
    const char* opens;
  } cases[] = {
      {QKeySequence(Qt::CTRL | Qt::Key_S), "&Save As", "QFileDialog"},
      {QKeySequence(Qt::CTRL | Qt::Key_P), "&Print", "QPrintDialog"},
      {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P), "Print Pre&view",
       "QPrintPreviewDialog"},
      {QKeySequence(Qt::Key_F1), "&Help", "QMessageBox"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.item);
    QAction* item = nullptr;
    for (QAction* popup : window_->menuBar()->actions()) {
      for (QAction* entry : popup->menu()->actions()) {
        if (entry->text() == c.item) item = entry;
      }
    }
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->shortcut(), c.keys) << "shown beside the item";
    Activate();
    Modals modals({[](QWidget* modal) { modal->close(); }});
    QTest::keySequence(window_.get(), c.keys);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !modals.seen().empty(); }));
    EXPECT_EQ(modals.seen().front(), c.opens);
    // Lets the close settle while `modals` is still there to shut anything further.
    QTest::qWait(20);
  }
  for (QKeySequence keys : {QKeySequence(Qt::CTRL | Qt::Key_Q),
                            QKeySequence(Qt::CTRL | Qt::Key_W)}) {
    Activate();
    QTest::keySequence(window_.get(), keys);
    EXPECT_FALSE(window_->isVisible()) << keys.toString().toStdString();
    // The shortcut closed the window, so the next round needs a new one.
    OpenWindow();
  }
}

TEST_F(WindowHabitsTest, ClosingAsksOnlyWhenHandEditsWereNotSaved) {
  // A rebuilt listing closes at once.
  window_->OpenFolders({Folder("Music")});
  {
    Modals modals({});
    EXPECT_TRUE(window_->close());
    EXPECT_TRUE(modals.seen().empty());
  }

  // Cancel, then Save with the save dialog cancelled: the window stays.
  OpenWindow();
  window_->OpenFolders({Folder("Music")});
  EditByHand();
  QString question, title;
  {
    Modals modals({[&](QWidget* box) {
                     question = qobject_cast<QMessageBox*>(box)->text();
                     title = box->windowTitle();
                     Press(box, QMessageBox::Cancel);
                   },
                   [](QWidget* box) { Press(box, QMessageBox::Save); },
                   [](QWidget* dialog) { dialog->close(); }});
    EXPECT_FALSE(window_->close());
    EXPECT_FALSE(window_->close());
    EXPECT_EQ(modals.seen(), (std::vector<std::string>{
                                 "QMessageBox", "QMessageBox", "QFileDialog"}));
  }
  EXPECT_EQ(question, "Save changes to the listing?");
  EXPECT_EQ(title, "Tabulon");
  EXPECT_TRUE(window_->isVisible());

  // Save into a file: the edits are in it, and the window closes.
  const std::string saved = disk_.Root() + "listing.rtf";
  {
    Modals modals({[](QWidget* box) { Press(box, QMessageBox::Save); },
                   [&](QWidget* dialog) {
                     auto* files = qobject_cast<QFileDialog*>(dialog);
                     ASSERT_NE(files, nullptr);
                     // Typed as a user would, once the dialog is up:
                     // selectFile leaves the name out when the name field
                     // has the focus, and the dialog then only opens the
                     // folder.
                     ASSERT_TRUE(QTest::qWaitForWindowActive(files));
                     auto* name = files->findChild<QLineEdit*>("fileNameEdit");
                     ASSERT_NE(name, nullptr);
                     name->setText(QString::fromStdString(saved));
                     static_cast<QDialog*>(files)->accept();
                   }});
    EXPECT_TRUE(window_->close());
  }
  ASSERT_TRUE(std::filesystem::exists(saved));
  std::ifstream in(saved, std::ios::binary);
  const std::string rtf((std::istreambuf_iterator<char>(in)), {});
  EXPECT_NE(rtf.find("by hand"), std::string::npos);

  // Discard closes; a save since the edit, or a rebuild, asks nothing.
  OpenWindow();
  window_->OpenFolders({Folder("Music")});
  EditByHand();
  {
    Modals modals({[](QWidget* box) { Press(box, QMessageBox::Discard); }});
    EXPECT_TRUE(window_->close());
  }
  OpenWindow();
  window_->OpenFolders({Folder("Music")});
  EditByHand();
  window_->OpenFolders({Folder("Photos")});
  {
    Modals modals({});
    EXPECT_TRUE(window_->close());
    EXPECT_TRUE(modals.seen().empty());
  }

  // A termination request never asks.
  OpenWindow();
  window_->OpenFolders({Folder("Music")});
  EditByHand();
  {
    Modals modals({});
    window_->CloseWithoutAsking();
    EXPECT_FALSE(window_->isVisible());
    EXPECT_TRUE(modals.seen().empty());
  }
}

TEST_F(WindowHabitsTest, AFolderDroppedOnEitherPaneIsListed) {
  const auto drop = [&](QWidget* target, const std::vector<QUrl>& urls) {
    QMimeData data;
    data.setUrls(QList<QUrl>(urls.begin(), urls.end()));
    const QPoint at = target->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(target, &enter);
    if (!enter.isAccepted()) return false;
    QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(target, &dropped);
    return dropped.isAccepted();
  };
  const auto lines = [&] {
    std::vector<std::string> all;
    for (const Paragraph& p : listing()->Content().paragraphs) {
      std::string line;
      for (const TextRun& run : p.runs) line += run.text;
      all.push_back(line);
    }
    return all;
  };

  // A file, a web address and a missing folder are no folders: nothing.
  const std::vector<std::string> before = lines();
  EXPECT_FALSE(
      drop(listing()->viewport(),
           {QUrl::fromLocalFile(QString::fromStdString(Folder("Music/a.mp3"))),
            QUrl("https://example.org/music/"),
            QUrl::fromLocalFile(QString::fromStdString(Folder("Gone")))}));
  EXPECT_EQ(lines(), before);

  EXPECT_TRUE(
      drop(listing()->viewport(),
           {QUrl::fromLocalFile(QString::fromStdString(Folder("Music")))}));
  EXPECT_EQ(lines(), (std::vector<std::string>{"", "    Music", "a", "b"}));
  // Kept compactly, the listing shows in a view of its own, which takes
  // drops as the pane's does.
  listing()->SetCompactLines(3);
  EXPECT_TRUE(
      drop(window_->tree_pane()->viewport(),
           {QUrl::fromLocalFile(QString::fromStdString(Folder("Photos/")))}));
  const std::vector<std::string> both{"",  "    Music",  "a",
                                      "b", "    Photos", "x"};
  EXPECT_EQ(lines(), both);
  ASSERT_TRUE(listing()->IsCompact());
  QWidget* compact = listing()->ShownView().viewport();
  ASSERT_NE(compact, listing()->viewport());
  EXPECT_FALSE(drop(
      compact,
      {QUrl::fromLocalFile(QString::fromStdString(Folder("Music/a.mp3")))}));
  EXPECT_TRUE(drop(
      compact, {QUrl::fromLocalFile(QString::fromStdString(Folder("Music")))}));
  EXPECT_EQ(lines(), both);
  EXPECT_TRUE(listing()->IsCompact());
}

}  // namespace
}  // namespace tabulon::ui
