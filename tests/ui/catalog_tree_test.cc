// The "Catalogs" node of the window: catalogs made by the real scan from a
// temporary drive, read in the tree through real clicks, and listed in
// every format as the live folders were, with the disc gone too.
// Only on POSIX: catalogs and the Qt window are built on Linux alone.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/commands.h"
#include "catalog/catalog_scan.h"
#include "formats/format_table.h"
#include "modal_driver.h"
#include "output/save_listing.h"
#include "platform/posix/posix_key_store.h"
#include "platform/sqlite/sqlite_catalog_store.h"
#include "support/temp_drive.h"
#include "tree/folder_tree.h"
#include "ui/main_window.h"

namespace tabulon::ui {
namespace {

using testing::TempDrive;

// Clicks Cancel in the window's progress window once started and the
// window shows, which it does at once.
class ProgressCanceller {
 public:
  explicit ProgressCanceller(MainWindow& window) {
    window.progress().SetShowAfter(0);
    window.progress().SetEventsEvery(0);
    timer_.setInterval(1);
    QObject::connect(&timer_, &QTimer::timeout, [this, &window] {
      QDialog* shown = window.progress().Window();
      if (shown == nullptr || cancelled_) return;
      for (QPushButton* button : shown->findChildren<QPushButton*>()) {
        if (button->text() == "Cancel") {
          cancelled_ = true;
          button->click();
        }
      }
    });
  }
  void Start() { timer_.start(); }
  void Stop() { timer_.stop(); }
  bool Cancelled() const { return cancelled_; }

 private:
  QTimer timer_;
  bool cancelled_ = false;
};

class CatalogTreeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    disk_.Make({"Music/a.mp3", "Music/b.txt", "Music/Live/c.mp3",
                "Music/Live/Deep/d.mp3", "Music/Empty/", "Photos/x.jpg"});
  }

  std::string Music() const { return disk_.Root() + "Music/"; }
  std::string CatalogsFile() const {
    return (disk_.ConfigHome() / "catalogs.db").string();
  }

  // Scans the folder into the catalogs file as `catalog add` does.
  void AddCatalog(const std::string& name, const std::string& root,
                  std::string file = "") {
    if (file.empty()) file = CatalogsFile();
    std::optional<Scan> scan = ScanFolders(
        *fs_, nullptr, root, CatalogDetails::kStatus, Progress::None());
    ASSERT_TRUE(scan);
    CatalogInfo info;
    info.name = name;
    WriteNewCatalog(*OpenSqliteCatalogStore(file, true), info, *scan);
  }

  std::unique_ptr<MainWindow> OpenWindow(bool with_catalogs) {
    auto window = std::make_unique<MainWindow>(*fs_, store_);
    if (with_catalogs) window->OpenCatalogs(CatalogsFile());
    window->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    return window;
  }

  static TreeItem Child(const TreePane& tree, TreeItem parent,
                        const std::string& text) {
    for (TreeItem child = tree.GetNextItem(parent, Relation::kChild);
         child != kNullItem; child = tree.GetNextItem(child, Relation::kNext)) {
      if (tree.GetText(child) == text) return child;
    }
    return kNullItem;
  }

  static void Click(MainWindow& window, TreeItem item,
                    Qt::MouseButton button = Qt::LeftButton) {
    ASSERT_NE(item, kNullItem);
    TreePane& tree = *window.tree_pane();
    const QPoint point =
        tree.viewport()->mapTo(&window, tree.RowRect(item).center());
    QCursor::setPos(window.mapToGlobal(point));
    QTest::mouseClick(window.windowHandle(), button, {}, point);
  }

  // Right-clicks the node and hands its menu to `use` once it shows; then
  // waits for what was chosen to run.
  static void WithNodeMenu(MainWindow& window, TreeItem node,
                           const std::function<void(QMenu&)>& use) {
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (menu == nullptr) return;
      poll.stop();
      use(*menu);
    });
    poll.start();
    Click(window, node, Qt::RightButton);
    QTest::qWait(50);
  }

  // The last item of the node's menu, which is then closed.
  static std::string LastMenuItem(MainWindow& window, TreeItem item) {
    std::string last;
    WithNodeMenu(window, item, [&](QMenu& menu) {
      last = menu.actions().back()->text().toStdString();
      menu.close();
    });
    return last;
  }

  // The menu's item with the mnemonic `letter` chosen by its key.
  static void ChooseFromNodeMenu(MainWindow& window, TreeItem node,
                                 Qt::Key letter) {
    WithNodeMenu(window, node,
                 [letter](QMenu& menu) { QTest::keyClick(&menu, letter); });
  }

  std::vector<std::string> CatalogNames(const std::string& file) const {
    std::vector<std::string> names;
    for (const CatalogInfo& info : OpenSqliteCatalogStore(file, false)
                                       ->Begin(CatalogStore::Access::kRead)
                                       ->Catalogs()) {
      names.push_back(info.name);
    }
    return names;
  }

  static std::vector<std::string> ShownCatalogs(const App& app) {
    std::vector<std::string> names;
    const TreeItem top = app.tree_state.CatalogsNode;
    if (top == kNullItem) return names;
    for (TreeItem node = app.tree.GetNextItem(top, Relation::kChild);
         node != kNullItem;
         node = app.tree.GetNextItem(node, Relation::kNext)) {
      names.push_back(app.tree.GetText(node));
    }
    return names;
  }

  // Lists the node and every folder below it, as the node menu does.
  static void ListAllBelow(MainWindow& window, TreeItem node) {
    Click(window, node);
    window.Dispatch(kCmdListFolder);
    window.Dispatch(kCmdListSubFolders);
  }

  // The listing in every format made by a writer.
  static std::vector<std::string> EveryFormat(MainWindow& window) {
    std::vector<std::string> bytes;
    for (const Format& format : Formats()) {
      if (format.writer != nullptr) {
        bytes.push_back(std::string(format.name) + "\n" +
                        ListingBytes(window.app(), format));
      }
    }
    return bytes;
  }

  TempDrive disk_;
  std::unique_ptr<FileSystem> fs_ = disk_.MakeFileSystem();
  PosixKeyStore store_{(disk_.ConfigHome() / "qzl").string()};
};

TEST_F(CatalogTreeTest, WithoutCatalogsTheTreeHasItsOneTopNode) {
  // No file, and a file that holds no catalog.
  for (bool make_file : {false, true}) {
    if (make_file) OpenSqliteCatalogStore(CatalogsFile(), true);
    std::unique_ptr<MainWindow> window = OpenWindow(true);
    const App& app = window->app();
    EXPECT_EQ(app.tree.GetNextItem(app.tree_state.RootNode, Relation::kNext),
              kNullItem);
    EXPECT_EQ(app.tree_state.CatalogsNode, kNullItem);
    EXPECT_EQ(app.sources, nullptr);
  }
}

TEST_F(CatalogTreeTest, ACatalogListsAsTheLiveFoldersDidWithTheDiscGone) {
  AddCatalog("Backup", Music());
  AddCatalog("Pictures", disk_.Root() + "Photos/");

  // The live listing of the folders, in a window without catalogs.
  std::vector<std::string> live;
  {
    std::unique_ptr<MainWindow> window = OpenWindow(false);
    TreePane& tree = *window->tree_pane();
    const TreeItem drive =
        tree.GetNextItem(window->app().tree_state.RootNode, Relation::kChild);
    Click(*window, drive);
    ListAllBelow(*window, Child(tree, drive, "Music"));
    live = EveryFormat(*window);
  }
  ASSERT_NE(live.front().find("Deep"), std::string::npos);

  std::filesystem::remove_all(Music());
  std::unique_ptr<MainWindow> window = OpenWindow(true);
  App& app = window->app();
  TreePane& tree = *window->tree_pane();
  const TreeItem catalogs = app.tree_state.CatalogsNode;
  ASSERT_NE(catalogs, kNullItem);
  EXPECT_EQ(tree.GetNextItem(app.tree_state.RootNode, Relation::kNext),
            catalogs);
  EXPECT_EQ(tree.GetText(catalogs), kCatalogsText);
  const TreeItem backup = Child(tree, catalogs, "Backup");
  ASSERT_NE(backup, kNullItem);
  EXPECT_NE(Child(tree, catalogs, "Pictures"), kNullItem);

  // Opening the catalog shows its folders from the catalog alone.
  Click(*window, backup);
  EXPECT_NE(Child(tree, backup, "Live"), kNullItem);
  EXPECT_NE(Child(tree, backup, "Empty"), kNullItem);
  ListAllBelow(*window, backup);
  EXPECT_EQ(EveryFormat(*window), live);

  // The catalog's folders keep their own source when the live drive, which
  // still holds "Photos", is listed and read in between.
  const TreeItem drive =
      tree.GetNextItem(app.tree_state.RootNode, Relation::kChild);
  Click(*window, drive);
  EXPECT_EQ(Child(tree, drive, "Music"), kNullItem);
  EXPECT_NE(Child(tree, drive, "Photos"), kNullItem);
  Click(*window, Child(tree, Child(tree, backup, "Live"), "Deep"));
  EXPECT_EQ(EveryFormat(*window), live);
}

TEST_F(CatalogTreeTest, FollowingTheDrivesAfterACatalogKeepsTheDisksDrives) {
  // Scanned where the machine showed other drives: the catalog's drive is
  // the root of its path, not the disks' one.
  TempDrive elsewhere;
  std::unique_ptr<FileSystem> live = std::move(fs_);
  fs_ = elsewhere.MakeFileSystem();
  AddCatalog("Backup", Music());
  fs_ = std::move(live);
  std::unique_ptr<MainWindow> window = OpenWindow(true);
  App& app = window->app();
  TreePane& tree = *window->tree_pane();
  const TreeItem drive =
      tree.GetNextItem(app.tree_state.RootNode, Relation::kChild);
  Click(*window, Child(tree, app.tree_state.CatalogsNode, "Backup"));
  FollowDriveChanges(app);
  EXPECT_EQ(tree.GetNextItem(app.tree_state.RootNode, Relation::kChild), drive);
  EXPECT_EQ(tree.GetText(drive), disk_.Root());
}

TEST_F(CatalogTreeTest, AFolderOfACatalogIsShownByItsRecordedPath) {
  AddCatalog("Backup", Music());
  std::unique_ptr<MainWindow> window = OpenWindow(true);
  App& app = window->app();
  ASSERT_TRUE(window->ShowCatalogFolder("Backup", Music() + "Live/Deep"));
  const TreeItem deep = app.tree.GetSelection();
  EXPECT_EQ(app.tree.GetText(deep), "Deep");
  EXPECT_EQ(app.tree_state.CurrentNode, deep);
  EXPECT_EQ(app.tree_state.FolderPath, Music() + "Live/Deep/");
  EXPECT_FALSE(window->ShowCatalogFolder("Backup", Music() + "Gone"));
  EXPECT_FALSE(window->ShowCatalogFolder("Backup", disk_.Root() + "Photos"));
  EXPECT_FALSE(window->ShowCatalogFolder("Other", Music()));
}

TEST_F(CatalogTreeTest, TheNodeMenuCatalogsADriveOrAFolder) {
  using testing::ModalDriver;
  for (int i = 0; i < 300; ++i) {
    std::filesystem::create_directories(disk_.Root() + "big/all/f" +
                                        std::to_string(i));
  }
  AddCatalog("Backup", disk_.Root() + "Photos/");
  std::unique_ptr<MainWindow> window = OpenWindow(true);
  App& app = window->app();
  TreePane& tree = *window->tree_pane();
  const TreeItem drive =
      tree.GetNextItem(app.tree_state.RootNode, Relation::kChild);
  Click(*window, drive);
  const TreeItem music = Child(tree, drive, "Music");
  EXPECT_EQ(LastMenuItem(*window, drive), "Compare &With Catalog...");
  EXPECT_EQ(LastMenuItem(*window, music), "Catalo&g Folder...");
  EXPECT_EQ(
      LastMenuItem(*window, Child(tree, app.tree_state.CatalogsNode, "Backup")),
      "Compare With &Disc...");

  // Cancelled from the progress window: the file keeps what it had.
  ProgressCanceller cancel(*window);
  Click(*window, Child(tree, drive, "big"));
  cancel.Start();
  {
    ModalDriver name([](QWidget* modal) {
      modal->findChild<QLineEdit*>("name")->setText("Big");
      qobject_cast<QDialog*>(modal)->accept();
    });
    window->Dispatch(kCmdCatalogFolder);
    EXPECT_TRUE(name.Ran());
  }
  cancel.Stop();
  EXPECT_TRUE(cancel.Cancelled());
  EXPECT_EQ(CatalogNames(CatalogsFile()), std::vector<std::string>{"Backup"});
  EXPECT_EQ(ShownCatalogs(app), std::vector<std::string>{"Backup"});

  // Named after the folder unless told otherwise; shown at once.
  window->progress().SetShowAfter(1000000);
  Click(*window, music);
  std::string offered;
  {
    ModalDriver name([&](QWidget* modal) {
      auto* edit = modal->findChild<QLineEdit*>("name");
      offered = edit->text().toStdString();
      edit->setText("Songs");
      modal->findChild<QCheckBox*>("details")->setChecked(true);
      qobject_cast<QDialog*>(modal)->accept();
    });
    window->Dispatch(kCmdCatalogFolder);
    EXPECT_FALSE(name.SawAnother());
  }
  EXPECT_EQ(offered, "Music");
  const std::vector<std::string> both{"Backup", "Songs"};
  EXPECT_EQ(ShownCatalogs(app), both);
  std::optional<CatalogInfo> songs =
      OpenSqliteCatalogStore(CatalogsFile(), false)
          ->Begin(CatalogStore::Access::kRead)
          ->Find("Songs");
  ASSERT_TRUE(songs);
  EXPECT_EQ(songs->root, Music());
  EXPECT_EQ(songs->details, CatalogDetails::kTiming);
  const TreeItem node = Child(tree, app.tree_state.CatalogsNode, "Songs");
  Click(*window, node);
  EXPECT_NE(Child(tree, node, "Live"), kNullItem);

  // A name taken is refused with a message, and nothing changes.
  Click(*window, music);
  {
    ModalDriver name([](QWidget* modal) {
      modal->findChild<QLineEdit*>("name")->setText("Backup");
      qobject_cast<QDialog*>(modal)->accept();
    });
    window->Dispatch(kCmdCatalogFolder);
    EXPECT_TRUE(name.SawAnother());
  }
  EXPECT_EQ(CatalogNames(CatalogsFile()), both);
  EXPECT_EQ(ShownCatalogs(app), both);
}

TEST_F(CatalogTreeTest, TheCatalogsFileChosenIsTheOneTheTreeShows) {
  using testing::ModalDriver;
  AddCatalog("Backup", Music());
  const std::string other = (disk_.ConfigHome() / "other.db").string();
  AddCatalog("Pictures", disk_.Root() + "Photos/", other);
  std::unique_ptr<MainWindow> window = OpenWindow(true);
  App& app = window->app();
  const auto choose = [&](const std::string& file) {
    ModalDriver driver([&](QWidget* modal) {
      auto* dialog = qobject_cast<QFileDialog*>(modal);
      ASSERT_NE(dialog, nullptr);
      // Typed, as selectFile leaves out a name while its field has focus.
      ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
      auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
      ASSERT_NE(name, nullptr);
      name->setText(QString::fromStdString(file));
      static_cast<QDialog*>(dialog)->accept();
    });
    window->Dispatch(kCmdCatalogsFile);
    EXPECT_TRUE(driver.Ran());
  };
  // A catalog of the old file listed and current, then the other file.
  ListAllBelow(*window, Child(*window->tree_pane(), app.tree_state.CatalogsNode,
                              "Backup"));
  choose(other);
  EXPECT_EQ(window->catalogs_file(), other);
  EXPECT_EQ(ShownCatalogs(app), std::vector<std::string>{"Pictures"});
  EXPECT_EQ(app.tree_state.CurrentNode, app.tree_state.RootNode);
  EXPECT_EQ(EveryFormat(*window).front().find("Deep"), std::string::npos);

  // A file not made yet: no "Catalogs" node, and a new catalog goes there.
  const std::string fresh = (disk_.ConfigHome() / "fresh.db").string();
  choose(fresh);
  EXPECT_EQ(window->catalogs_file(), fresh);
  EXPECT_EQ(app.tree_state.CatalogsNode, kNullItem);
  EXPECT_EQ(app.sources, nullptr);
  const TreeItem drive =
      app.tree.GetNextItem(app.tree_state.RootNode, Relation::kChild);
  Click(*window, drive);
  Click(*window, Child(*window->tree_pane(), drive, "Photos"));
  {
    ModalDriver name(
        [](QWidget* modal) { qobject_cast<QDialog*>(modal)->accept(); });
    window->Dispatch(kCmdCatalogFolder);
  }
  EXPECT_EQ(CatalogNames(fresh), std::vector<std::string>{"Photos"});
  EXPECT_EQ(ShownCatalogs(app), std::vector<std::string>{"Photos"});
  EXPECT_EQ(CatalogNames(CatalogsFile()), std::vector<std::string>{"Backup"});
}

// The lines of the listing pane, each as its text.
std::vector<std::string> PaneLines(MainWindow& window) {
  std::vector<std::string> lines;
  for (const Paragraph& paragraph :
       window.listing_pane()->Content().paragraphs) {
    std::string line;
    for (const TextRun& run : paragraph.runs) line += run.text;
    lines.push_back(line);
  }
  return lines;
}

TEST_F(CatalogTreeTest, TheNodeMenuComparesACatalogWithItsDiscOrAnother) {
  using testing::ModalDriver;
  for (int i = 0; i < 300; ++i) {
    std::filesystem::create_directories(disk_.Root() + "big/f" +
                                        std::to_string(i));
  }
  AddCatalog("Music", Music());
  AddCatalog("Copy", Music());
  // The disc changes after the scan: a file added, one removed, one grown,
  // one moved up a folder, a folder added and one removed.
  disk_.Make({"Music/new.mp3", "Music/Fresh/"});
  std::filesystem::remove(Music() + "a.mp3");
  std::filesystem::remove(Music() + "Empty");
  const auto time = std::filesystem::last_write_time(Music() + "Live/c.mp3");
  std::filesystem::resize_file(Music() + "Live/c.mp3", 100);
  std::filesystem::last_write_time(Music() + "Live/c.mp3", time);
  std::filesystem::rename(Music() + "Live/Deep/d.mp3", Music() + "d.mp3");
  std::unique_ptr<MainWindow> window = OpenWindow(true);
  App& app = window->app();
  TreePane& tree = *window->tree_pane();
  const TreeItem catalog = Child(tree, app.tree_state.CatalogsNode, "Music");
  Click(*window, catalog);

  // Its disc is found where it was; the dialog offers it.
  std::string offered;
  {
    ModalDriver compare([&](QWidget* modal) {
      offered = modal->findChild<QLineEdit*>("folder")->text().toStdString();
      testing::KeepPicture(modal, "compare-with-disc");
      qobject_cast<QDialog*>(modal)->accept();
    });
    ChooseFromNodeMenu(*window, catalog, Qt::Key_D);
    EXPECT_TRUE(compare.Ran());
    EXPECT_FALSE(compare.SawAnother());
  }
  EXPECT_EQ(offered, Music());
  const std::vector<std::string> changes = {
      Music(),
      "- Empty/",
      "+ Fresh/",
      "- a.mp3",
      "> d.mp3\tfrom " + Music() + "Live/Deep/",
      "+ new.mp3",
      "",
      Music() + "Live/",
      "~ c.mp3\tsize 0 → 100",
  };
  const std::vector<std::string> shown = PaneLines(*window);
  EXPECT_EQ(shown, changes);
  testing::KeepPicture(window.get(), "compare-listing");
  EXPECT_FALSE(window->listing_pane()->HasUnsavedEdits());

  // A drive compares with a catalog of its own folder, the same way.
  window->listing_pane()->Clear();
  const TreeItem drive =
      tree.GetNextItem(app.tree_state.RootNode, Relation::kChild);
  Click(*window, drive);
  {
    ModalDriver compare([&](QWidget* modal) {
      auto* catalogs = modal->findChild<QComboBox*>("catalog");
      catalogs->setCurrentIndex(catalogs->findText("Music"));
      qobject_cast<QDialog*>(modal)->accept();
    });
    ChooseFromNodeMenu(*window, drive, Qt::Key_W);
    EXPECT_TRUE(compare.Ran());
  }
  EXPECT_EQ(PaneLines(*window), shown);

  // Two catalogs of the same folder are the same: a message says so and
  // the listing stays.
  Click(*window, catalog);
  {
    ModalDriver compare([&](QWidget* modal) {
      modal->findChild<QRadioButton*>("other")->click();
      modal->findChild<QComboBox*>("catalog")->setCurrentText("Copy");
      qobject_cast<QDialog*>(modal)->accept();
    });
    ChooseFromNodeMenu(*window, catalog, Qt::Key_D);
    EXPECT_TRUE(compare.SawAnother());
  }
  EXPECT_EQ(PaneLines(*window), shown);

  // Cancelled in the progress window during a long walk: the listing too.
  ProgressCanceller cancel(*window);
  {
    ModalDriver compare([&](QWidget* modal) {
      modal->findChild<QLineEdit*>("folder")->setText(
          QString::fromStdString(disk_.Root() + "big"));
      cancel.Start();
      qobject_cast<QDialog*>(modal)->accept();
    });
    ChooseFromNodeMenu(*window, catalog, Qt::Key_D);
  }
  cancel.Stop();
  EXPECT_TRUE(cancel.Cancelled());
  EXPECT_EQ(PaneLines(*window), shown);
}

}  // namespace
}  // namespace tabulon::ui
