// Catalogs on the machine's own file system and store, through the logic
// the windows share: a real tree scanned into a real SQLite file, listed
// and searched from the catalog, and the volume facts the system gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/commands.h"
#include "app/tree_interaction.h"
#include "catalog/catalog_diff.h"
#include "catalog/catalog_find.h"
#include "catalog/catalog_scan.h"
#include "catalog/catalog_sources.h"
#include "catalog/catalogs_file.h"
#include "platform/memory/memory_rich_text.h"
#include "platform/memory/memory_tree_view.h"
#include "platform/memory/scripted_dialogs.h"
#include "platform/sqlite/sqlite_catalog_store.h"
#include "platform/volume_facts.h"
#include "state/app.h"
#include "support/scratch_key_store.h"
#include "support/temp_drive.h"
#include "tree/folder_tree.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace tabulon {
namespace {

using testing::TempDrive;

constexpr char kSeparator =
    static_cast<char>(std::filesystem::path::preferred_separator);

std::string Utf8(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

std::filesystem::path FromUtf8(const std::string& text) {
  return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

// A name of `length` letters, for folders that take a path past MAX_PATH.
std::string Long(char letter, std::size_t length) {
  return std::string(length, letter);
}

class CatalogLogicTest : public ::testing::Test {
 protected:
  CatalogLogicTest() {
    disk_.Make(
        {"Music/a.mp3", "Music/Live/b.mp3", "Music/Empty/", "Photos/x.jpg"});
    const std::filesystem::path music = FromUtf8(Music());
    std::ofstream(music / std::filesystem::path(u8"Café Noir.mp3")) << "12345";
    // Past MAX_PATH: four folders of 70 letters under Music.
    std::filesystem::create_directories(Wide(Deep()));
    std::ofstream(Wide(Deep()) / "bottom.mp3") << "1";
    tree_.SetNotificationSink([this](const TreeNotification& notification) {
      HandleTreeNotification(app_, notification);
    });
    StartUp(app_);
  }

  std::string Music() const { return disk_.Root() + "Music" + kSeparator; }

  // A file in a folder not made yet, with a name outside ASCII.
  std::string CatalogsFile() const {
    return Utf8(disk_.ConfigHome() / std::filesystem::path(u8"Büro") /
                "catalogs.db");
  }

  void AddCatalog(const std::string& name, const std::string& root) {
    std::optional<Scan> scan = ScanFolders(
        *fs_, nullptr, root, CatalogDetails::kStatus, Progress::None());
    ASSERT_TRUE(scan);
    CatalogInfo info;
    info.name = name;
    info.volume = ReadVolumeFacts(root);
    WriteNewCatalog(*OpenSqliteCatalogStore(CatalogsFile(), true), info, *scan);
  }

  TreeItem Child(TreeItem parent, const std::string& text) const {
    for (TreeItem child = tree_.GetNextItem(parent, Relation::kChild);
         child != kNullItem;
         child = tree_.GetNextItem(child, Relation::kNext)) {
      if (tree_.GetText(child) == text) return child;
    }
    return kNullItem;
  }

  ~CatalogLogicTest() override { RemoveMusic(); }

  // Past MAX_PATH: four folders of 70 letters under Music/Live.
  std::filesystem::path Deep() const {
    std::filesystem::path deep = FromUtf8(Music()) / "Live";
    for (char letter : {'p', 'q', 'r', 's'}) deep /= Long(letter, 70);
    return deep;
  }

  // The library's removal does not reach past MAX_PATH: the deep folders
  // go one at a time from the bottom, then the rest.
  bool RemoveMusic() {
    std::error_code error;
    std::filesystem::path deep = Deep();
    std::filesystem::remove(Wide(deep) / "bottom.mp3", error);
    for (int level = 0; level < 4; ++level, deep = deep.parent_path()) {
      std::filesystem::remove(Wide(deep), error);
    }
    std::filesystem::remove_all(Wide(FromUtf8(Music())), error);
    return !std::filesystem::exists(Wide(FromUtf8(Music())));
  }

  // The path in the form that lifts MAX_PATH on Windows.
  static std::filesystem::path Wide(std::filesystem::path path) {
#ifdef _WIN32
    path = L"\\\\?\\" + path.wstring();
#endif
    return path;
  }

  // Makes the node current with a right click, as the tree's menu does,
  // and lists it and every folder below.
  std::string ListWithSubFolders(TreeItem node) {
    EXPECT_NE(node, kNullItem);
    tree_.SetCursor(*tree_.PointOf(node));
    HandleTreeNotification(app_, {kNmRClick, kNullItem});
    DispatchCommand(app_, kCmdListFolder);
    DispatchCommand(app_, kCmdListSubFolders);
    return listing_.PlainText();
  }

  // The catalog's node under "Catalogs", read from the file.
  TreeItem ShowCatalog(const std::string& name) {
    const std::string file = CatalogsFile();
    const auto open = [file] { return OpenSqliteCatalogStore(file, false); };
    const std::vector<TreeItem> nodes = InsertCatalogs(app_, {name});
    sources_.Add(nodes.front(), sources_.Read(open, name));
    app_.sources = &sources_;
    return nodes.front();
  }

  TempDrive disk_;
  std::unique_ptr<FileSystem> fs_ = disk_.MakeFileSystem();
  CatalogSources sources_{*fs_};
  MemoryTreeView tree_;
  MemoryRichText listing_;
  testing::ScratchKeyStore store_;
  ScriptedDialogs dialogs_;
  App app_{tree_, listing_, sources_, store_.store(), dialogs_};
};

TEST_F(CatalogLogicTest, ListsFromTheCatalogAsFromTheDiscWithTheDiscGone) {
  AddCatalog("Shelf", Music());
  const TreeItem drive =
      tree_.GetNextItem(app_.tree_state.RootNode, Relation::kChild);
  tree_.SetCursor(*tree_.PointOf(drive));
  HandleTreeNotification(app_, {kNmRClick, kNullItem});
  const TreeItem music = Child(drive, "Music");
  const std::string live = ListWithSubFolders(music);
  for (const char* name : {"\rbottom", "\rCafé Noir", "\ra\r"}) {
    ASSERT_NE(live.find(name), std::string::npos)
        << name << " in " << ::testing::PrintToString(live);
  }
  DispatchCommand(app_, kCmdUnListSubFolders);
  DispatchCommand(app_, kCmdUnListFolder);

  // Out of the folders the walk entered, which Windows keeps from going.
  std::filesystem::current_path(disk_.ConfigHome());
  ASSERT_TRUE(RemoveMusic());

  const TreeItem shelf = ShowCatalog("Shelf");
  EXPECT_EQ(sources_.RootPath(shelf), Music());
  EXPECT_EQ(ListWithSubFolders(shelf), live);
}

TEST_F(CatalogLogicTest, FindsByPartAndWildcardThroughTheIndex) {
  AddCatalog("Shelf", Music());
  std::unique_ptr<CatalogStore> store =
      OpenSqliteCatalogStore(CatalogsFile(), false);
  const auto find = [&](std::vector<std::string> patterns, bool folders) {
    NameMatcher matcher;
    EXPECT_FALSE(matcher.Set(patterns));
    FindRequest request;
    request.folders = folders;
    request.files = !folders;
    std::vector<std::string> found;
    FindInCatalogs(*store->Begin(CatalogStore::Access::kRead), request, matcher,
                   [&](const FoundItem& item) {
                     EXPECT_EQ(item.catalog, "Shelf");
                     found.push_back(item.folder + "|" + item.name);
                     return true;
                   });
    std::sort(found.begin(), found.end());
    return found;
  };
  const std::string live = Music() + "Live" + kSeparator;
  // Letter case folded as the listing folds it, outside ASCII too; a run
  // of three letters goes to the index, a shorter one is a scan.
  EXPECT_EQ(find({"NOIR"}, false),
            std::vector<std::string>{Music() + "|Café Noir.mp3"});
  EXPECT_EQ(find({"É n"}, false),
            std::vector<std::string>{Music() + "|Café Noir.mp3"});
  EXPECT_EQ(find({"CAFÉ"}, false),
            std::vector<std::string>{Music() + "|Café Noir.mp3"});
  EXPECT_EQ(find({"*.mp3"}, false).size(), 4u);
  EXPECT_EQ(find({"b*"}, false),
            (std::vector<std::string>{
                live + Long('p', 70) + kSeparator + Long('q', 70) + kSeparator +
                    Long('r', 70) + kSeparator + Long('s', 70) + kSeparator +
                    "|bottom.mp3",
                live + "|b.mp3"}));
  EXPECT_EQ(find({"emp;liv"}, true),
            (std::vector<std::string>{Music() + "|Empty", Music() + "|Live"}));
}

// A folder of more files than one statement writes, audio and plain
// mixed, so a plain file after an audio one must not take its tags; read
// back in the same session, after the commit, and through the index.
TEST(CatalogStore, KeepsEveryFileOfAFolderInOrderPastOneStatement) {
  TempDrive disk;
  const std::string file = Utf8(disk.ConfigHome() / "catalogs.db");
  std::vector<CatalogFile> files;
  for (int i = 0; i < 1010; ++i) {
    CatalogFile one;
    one.name = "track " + std::to_string(i) + (i % 2 ? ".mp3" : ".txt");
    if (i % 7 != 3) {
      one.size = static_cast<std::uint64_t>(i);
      one.modified_ns = i * 1000;
    }
    if (i % 2) {
      AudioInfo audio;
      audio.track = static_cast<std::uint32_t>(i);
      audio.title = "Title " + std::to_string(i);
      if (i % 3) audio.duration_seconds = i / 4.0;
      files.push_back(one);
      files.back().audio = audio;
    } else {
      files.push_back(one);
    }
  }
  std::int64_t first = 0, second = 0;
  {
    std::unique_ptr<CatalogStore> store = OpenSqliteCatalogStore(file, true);
    std::unique_ptr<CatalogSession> session =
        store->Begin(CatalogStore::Access::kWrite);
    CatalogInfo info;
    info.name = "Shelf";
    info.id = session->AddCatalog(info);
    first = session->AddFolder(info.id, {0, "", FolderState::kRead});
    session->AddFiles(first, files);
    second = session->AddFolder(info.id, {0, "b/", FolderState::kRead});
    session->AddFiles(second, {files[0]});
    EXPECT_EQ(session->Files(first), files);
    // Removed before the commit, with files still waiting for its folder.
    session->AddFiles(second, {files[1]});
    session->RemoveFiles(second);
    session->Commit();
  }
  std::unique_ptr<CatalogStore> store = OpenSqliteCatalogStore(file, false);
  std::unique_ptr<CatalogSession> session =
      store->Begin(CatalogStore::Access::kRead);
  EXPECT_EQ(session->Files(first), files);
  EXPECT_TRUE(session->Files(second).empty());
  EXPECT_EQ(session->Catalogs().at(0).files, 1010);
  std::vector<std::string> found;
  session->FindFiles({{{"track 99"}}, {}}, [&](const IndexedFile& hit) {
    found.push_back(hit.file.name);
    return true;
  });
  std::sort(found.begin(), found.end());
  EXPECT_EQ(found, (std::vector<std::string>{
                       "track 99.mp3", "track 990.txt", "track 991.mp3",
                       "track 992.txt", "track 993.mp3", "track 994.txt",
                       "track 995.mp3", "track 996.txt", "track 997.mp3",
                       "track 998.txt", "track 999.mp3"}));
}

TEST_F(CatalogLogicTest, ComparesTheCatalogWithTheDiscFolderByFolder) {
  const std::filesystem::path gone = FromUtf8(Music()) / "Live" / "Gone";
  std::filesystem::create_directories(gone);
  std::ofstream(gone / "g.mp3") << "g";
  AddCatalog("Shelf", Music());
  std::ofstream(FromUtf8(Music()) / "Live" / "new.mp3") << "new";
  std::filesystem::remove(FromUtf8(Music()) / "Empty");
  std::filesystem::remove_all(gone);
  std::unique_ptr<CatalogStore> store =
      OpenSqliteCatalogStore(CatalogsFile(), false);
  std::unique_ptr<CatalogSession> session =
      store->Begin(CatalogStore::Access::kRead);
  const std::optional<CatalogInfo> info = session->Find("Shelf");
  ASSERT_TRUE(info);
  std::optional<Scan> disc = ScanFolders(
      *fs_, nullptr, Music(), CatalogDetails::kStatus, Progress::None());
  ASSERT_TRUE(disc);
  std::vector<std::string> changes;
  for (const DiffEntry& entry :
       CompareScans(ReadCatalogScan(*session, *info), *disc).entries) {
    changes.push_back(std::string(DiffChangeName(entry.change)) + " " +
                      entry.folder + "|" + entry.name);
  }
  const std::string live = std::string("Live") + kSeparator;
  const std::string removed = DiffChangeName(DiffChange::kFolderRemoved);
  EXPECT_EQ(changes, (std::vector<std::string>{
                         removed + " |Empty", removed + " " + live + "|Gone",
                         std::string(DiffChangeName(DiffChange::kAdded)) + " " +
                             live + "|new.mp3",
                         std::string(DiffChangeName(DiffChange::kRemoved)) +
                             " " + live + "Gone" + kSeparator + "|g.mp3"}));
}

TEST(VolumeFacts, NameTheVolumeThatHoldsAFolder) {
  TempDrive disk;
  disk.Make({"Music/"});
  const VolumeFacts facts = ReadVolumeFacts(disk.Root() + "Music");
  ASSERT_TRUE(facts.capacity);
  ASSERT_TRUE(facts.free);
  EXPECT_LE(*facts.free, *facts.capacity);
  EXPECT_FALSE(facts.fs_type.empty());
  ASSERT_FALSE(facts.mount_point.empty());
  EXPECT_EQ(facts.mount_point.back(), kSeparator);
  EXPECT_TRUE(disk.Root().starts_with(facts.mount_point))
      << facts.mount_point << " " << disk.Root();
#ifdef _WIN32
  // The serial stands in for the UUID and finds the drive again.
  ASSERT_FALSE(facts.uuid.empty());
  EXPECT_EQ(MountPointOfVolume(facts.uuid), facts.mount_point);
  EXPECT_EQ(MountPointOfVolume("0000-0001"), "");
#endif
  EXPECT_EQ(ReadVolumeFacts(disk.Root() + "gone"), VolumeFacts{});
}

#ifdef _WIN32
TEST(CatalogsFile, IsInTheUsersApplicationData) {
  wchar_t saved[32768];
  const DWORD length = GetEnvironmentVariableW(L"APPDATA", saved, 32768);
  SetEnvironmentVariableW(L"APPDATA",
                          L"C:\\Users\\J\u00f6rg\\AppData\\Roaming");
  const std::string file = DefaultCatalogsFile();
  SetEnvironmentVariableW(L"APPDATA", length > 0 ? saved : nullptr);
  EXPECT_EQ(file,
            "C:\\Users\\J\xc3\xb6rg\\AppData\\Roaming\\Tabulon\\catalogs.db");
}
#endif

}  // namespace
}  // namespace tabulon
