// The "Catalogs" node of the window: catalogs made by the real scan from a
// temporary drive, read in the tree through real clicks, and listed in
// every format as the live folders were, with the disc gone too.
// Only on POSIX: catalogs and the Qt window are built on Linux alone.
#include <gtest/gtest.h>

#include <QTest>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/commands.h"
#include "catalog/catalog_scan.h"
#include "formats/format_table.h"
#include "output/save_listing.h"
#include "platform/posix/posix_key_store.h"
#include "platform/sqlite/sqlite_catalog_store.h"
#include "support/temp_drive.h"
#include "tree/folder_tree.h"
#include "ui/main_window.h"

namespace tabulon::ui {
namespace {

using testing::TempDrive;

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
  void AddCatalog(const std::string& name, const std::string& root) {
    std::optional<Scan> scan = ScanFolders(
        *fs_, nullptr, root, CatalogDetails::kStatus, Progress::None());
    ASSERT_TRUE(scan);
    CatalogInfo info;
    info.name = name;
    WriteNewCatalog(*OpenSqliteCatalogStore(CatalogsFile(), true), info, *scan);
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

  static void Click(MainWindow& window, TreeItem item) {
    ASSERT_NE(item, kNullItem);
    TreePane& tree = *window.tree_pane();
    const QPoint point =
        tree.viewport()->mapTo(&window, tree.RowRect(item).center());
    QCursor::setPos(window.mapToGlobal(point));
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, point);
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

}  // namespace
}  // namespace tabulon::ui
