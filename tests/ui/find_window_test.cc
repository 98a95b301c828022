// File > "Find...": the window finds names in real catalogs and on the live
// drive, fills a sortable table as they come, opens and lists the folders
// of the results, and saves them.
#include "ui/find_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "catalog/catalog_scan.h"
#include "platform/memory/null_key_store.h"
#include "platform/native_file_system.h"
#include "platform/sqlite/sqlite_catalog_store.h"
#include "support/temp_drive.h"
#include "support/temp_tree.h"
#include "ui/main_window.h"
#include "ui/modal_driver.h"

namespace tabulon::ui {
namespace {

using testing::TempDrive;
using testing::TempTree;

class FindWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    disk_.Make({"Music/Rock/Help.mp3", "Music/Rock/Yesterday.mp3",
                "Music/Jazz/Blue.flac", "Music/Jazz/Help Me.mp3"});
    data_.MakeDir("data");
    setenv("XDG_DATA_HOME", data_.Path("data").c_str(), 1);
    // A catalog of the drive's music, and one of a disc that is gone.
    data_.Make({"away/Help Away.mp3"});
    AddCatalog("Music", disk_.Root() + "Music");
    AddCatalog("Away", data_.Root() + "away");
    std::filesystem::remove_all(data_.Path("away"));

    window_ = std::make_unique<MainWindow>(*fs_, store_);
    window_->OpenCatalogs(data_.Root() + "data/Tabulon/catalogs.db");
    window_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
  }
  void TearDown() override {
    window_.reset();
    unsetenv("XDG_DATA_HOME");
  }

  void AddCatalog(const std::string& name, const std::string& folder) {
    std::unique_ptr<FileSystem> native = MakeNativeFileSystem();
    std::optional<Scan> scan = ScanFolders(
        *native, nullptr, folder, CatalogDetails::kStatus, Progress::None());
    ASSERT_TRUE(scan);
    CatalogInfo info;
    info.name = name;
    WriteNewCatalog(*OpenSqliteCatalogStore(
                        data_.Root() + "data/Tabulon/catalogs.db", true),
                    info, *scan);
  }

  // Ctrl+F, as a user opens it.
  FindWindow* OpenFind() {
    window_->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    QTest::keyClick(window_.get(), Qt::Key_F, Qt::ControlModifier);
    auto* find = window_->findChild<FindWindow*>();
    EXPECT_NE(find, nullptr);
    if (find != nullptr) EXPECT_TRUE(QTest::qWaitForWindowExposed(find));
    return find;
  }

  void Find(FindWindow* find, const QString& pattern) {
    find->pattern()->clear();
    QTest::keyClicks(find->pattern(), pattern);
    QTest::keyClick(find->pattern(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !find->Finding(); }, 10000));
    QApplication::processEvents();
  }

  std::vector<std::string> Column(FindWindow* find, int column) {
    std::vector<std::string> texts;
    for (int row = 0; row < find->results()->rowCount(); ++row) {
      texts.push_back(find->results()->item(row, column)->text().toStdString());
    }
    return texts;
  }

  TempDrive disk_;
  TempTree data_;
  std::unique_ptr<FileSystem> fs_ = disk_.MakeFileSystem();
  NullKeyStore store_;
  std::unique_ptr<MainWindow> window_;
};

TEST_F(FindWindowTest, FindsSortsAndOpensTheFolders) {
  FindWindow* find = OpenFind();
  ASSERT_NE(find, nullptr);
  EXPECT_EQ(find->catalogs()->count(), 2);
  Find(find, "help");
  testing::KeepPicture(find, "find-window");
  // Sorted by name, then by name the other way.
  find->results()->horizontalHeader()->setSortIndicator(2, Qt::AscendingOrder);
  EXPECT_EQ(Column(find, 2), (std::vector<std::string>{
                                 "Help Away.mp3", "Help Me.mp3", "Help.mp3"}));
  QTest::mouseClick(
      find->results()->horizontalHeader()->viewport(), Qt::LeftButton, {},
      QPoint(
          find->results()->horizontalHeader()->sectionViewportPosition(2) + 5,
          5));
  EXPECT_EQ(Column(find, 2), (std::vector<std::string>{
                                 "Help.mp3", "Help Me.mp3", "Help Away.mp3"}));
  EXPECT_EQ(Column(find, 0),
            (std::vector<std::string>{"Music", "Music", "Away"}));

  // Enter on a result opens its folder in its catalog's node and selects
  // it; the disc of another is gone, and a double click still opens it.
  TreePane* tree = window_->tree_pane();
  const auto in_catalog = [&](const std::string& catalog) {
    TreeItem node = tree->GetSelection();
    while (node != kNullItem && tree->GetNextItem(node, Relation::kParent) !=
                                    window_->app().tree_state.CatalogsNode) {
      node = tree->GetNextItem(node, Relation::kParent);
    }
    return node != kNullItem && tree->GetText(node) == catalog;
  };
  find->results()->setFocus();
  find->results()->setCurrentCell(0, 2);
  QTest::keyClick(find->results(), Qt::Key_Return);
  EXPECT_EQ(tree->GetText(tree->GetSelection()), "Rock");
  EXPECT_TRUE(in_catalog("Music"));
  const QRect away =
      find->results()->visualItemRect(find->results()->item(2, 2));
  QTest::mouseClick(find->results()->viewport(), Qt::LeftButton, {},
                    away.center());
  QTest::mouseDClick(find->results()->viewport(), Qt::LeftButton, {},
                     away.center());
  EXPECT_EQ(tree->GetText(tree->GetSelection()), "Away");
  EXPECT_TRUE(in_catalog("Away"));

  // The folders of the selected results, listed from their catalogs: the
  // files show though the folders are gone from the disk.
  std::filesystem::remove_all(disk_.Root() + "Music");
  find->results()->selectAll();
  find->list_folders()->click();
  std::vector<std::string> lines;
  for (const Paragraph& paragraph :
       window_->listing_pane()->Content().paragraphs) {
    std::string line;
    for (const TextRun& run : paragraph.runs) line += run.text;
    lines.push_back(line);
  }
  EXPECT_EQ(lines, (std::vector<std::string>{"", "    away", "Help Away",
                                             "    Jazz", "Help Me", "    Rock",
                                             "Help", "Yesterday"}));
  EXPECT_EQ(find->status()->text().toStdString(), "3 folders listed");

  // Saved in the table's order.
  const std::string saved = data_.Root() + "results.csv";
  find->ask_save_path = [&] { return saved; };
  find->save_results()->click();
  std::ifstream in(saved, std::ios::binary);
  const std::string csv((std::istreambuf_iterator<char>(in)),
                        std::istreambuf_iterator<char>());
  EXPECT_TRUE(csv.starts_with("catalog,path,name,size,modified\r\nMusic," +
                              disk_.Root() + "Music/Rock/,Help.mp3,0,"))
      << csv;

  // One folder is "1 folder listed", in English too.
  find->results()->clearSelection();
  find->results()->selectRow(0);
  find->list_folders()->click();
  EXPECT_EQ(find->status()->text().toStdString(), "1 folder listed");
}

TEST_F(FindWindowTest, FindsFoldersOnTheLiveDriveToo) {
  FindWindow* find = OpenFind();
  ASSERT_NE(find, nullptr);
  find->kinds()->setCurrentIndex(1);
  find->live_drives()->setChecked(true);
  // Only the drive: no catalog ticked.
  for (int i = 0; i < find->catalogs()->count(); ++i) {
    find->catalogs()->item(i)->setCheckState(Qt::Unchecked);
  }
  Find(find, "jaz");
  EXPECT_EQ(Column(find, 0), std::vector<std::string>{disk_.Root()});
  EXPECT_EQ(Column(find, 2), std::vector<std::string>{"Jazz/"});
  // A live result opens on its drive under "My Computer".
  find->results()->setCurrentCell(0, 2);
  find->results()->setFocus();
  QTest::keyClick(find->results(), Qt::Key_Return);
  TreePane* tree = window_->tree_pane();
  EXPECT_EQ(tree->GetText(tree->GetSelection()), "Jazz");
  TreeItem top = tree->GetSelection();
  while (tree->GetNextItem(top, Relation::kParent) != kNullItem) {
    top = tree->GetNextItem(top, Relation::kParent);
  }
  EXPECT_EQ(top, window_->app().tree_state.RootNode);
  // A pattern the listing refuses is told, and nothing starts.
  Find(find, "a;;b");
  EXPECT_TRUE(find->status()->text().contains("empty pattern"));
  EXPECT_EQ(find->results()->rowCount(), 1);
}

}  // namespace
}  // namespace tabulon::ui
