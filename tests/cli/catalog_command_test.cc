// tabulon-list catalog ...: a catalog made of a real folder tree lists as
// the tree itself does, in every format; an update rewrites only what
// changed.
#include <gtest/gtest.h>
#include <sched.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "catalog/catalog_scan.h"
#include "cli/run_program.h"
#include "details/audio_fixture.h"
#include "formats/format_table.h"
#include "platform/native_file_system.h"
#include "platform/sqlite/sqlite_catalog_store.h"
#include "support/hostile_names.h"
#include "support/temp_tree.h"

namespace tabulon::testing {
namespace {

namespace fs = std::filesystem;

// What printed pages say, laid out as on the page: the bytes of a PDF
// differ from run to run (its date, the order of its fonts).
std::string PdfText(const std::string& path) {
  std::string text;
  if (!Shell("pdftotext -layout " + ShellQuote(path) + " -", &text)) return "";
  return text;
}

class Catalogs : public ::testing::Test {
 protected:
  void SetUp() override {
    disc_ = tree_.Root() + "disc";
    db_ = tree_.Root() + "catalogs.db";
  }

  RunResult Catalog(std::vector<std::string> args) {
    args.insert(args.begin(), {"--catalogs", db_, "catalog"});
    return RunList(args);
  }

  // The listing of the live tree and of the catalog, each to a file.
  void ExpectSameListing(const std::vector<std::string>& options,
                         const std::vector<std::string>& folders = {}) {
    // Every format of the table, those added later too.
    for (const Format& each : Formats()) {
      const std::string format(each.name);
      SCOPED_TRACE(format);
      const std::string live = tree_.Root() + "live." + format;
      const std::string kept = tree_.Root() + "kept." + format;
      std::vector<std::string> live_args = options;
      live_args.insert(live_args.end(), {"--format", format, "-o", live});
      live_args.insert(live_args.end(), folders.begin(), folders.end());
      if (folders.empty()) live_args.push_back(disc_);
      std::vector<std::string> kept_args = options;
      kept_args.insert(kept_args.end(), {"--catalogs", db_, "--catalog", "disc",
                                         "--format", format, "-o", kept});
      kept_args.insert(kept_args.end(), folders.begin(), folders.end());
      const RunResult from_disc = RunList(live_args);
      const RunResult from_catalog = RunList(kept_args);
      EXPECT_EQ(from_catalog.exit_code, from_disc.exit_code);
      EXPECT_EQ(from_catalog.err, from_disc.err);
      const bool pdf = each.kind == FormatKind::kPages;
      const std::string expected = pdf ? PdfText(live) : ReadFile(live);
      const std::string got = pdf ? PdfText(kept) : ReadFile(kept);
      ASSERT_FALSE(expected.empty());
      EXPECT_TRUE(got == expected) << "the catalog's listing differs";
    }
  }

  TempTree tree_;
  std::string disc_;
  std::string db_;
};

// Names that are hard on every format, bytes that are not UTF-8 among
// them, and the folders a walk passes by.
TEST_F(Catalogs, ListLikeTheDiscInEveryFormat) {
  tree_.Make({"disc/Album 2/02 Two.mp3", "disc/Album 10/10 Ten.mp3",
              "disc/Album 10/cover.jpg", "disc/Empty/",
              "disc/.hidden/inside.mp3", "disc/top.MP3"});
  for (const std::string& name : HostileFiles()) {
    tree_.MakeFile("disc/Odd {folder}\\ \xFF\nline/" + name, name);
  }
  fs::create_directory_symlink("../Album 2", tree_.Path("disc/Empty/again"));
  fs::create_directory_symlink("..", tree_.Path("disc/Album 2/up"));
  fs::create_symlink("nowhere.mp3", tree_.Path("disc/Album 2/gone.mp3"));

  const RunResult added = Catalog({"add", disc_});
  ASSERT_EQ(added.exit_code, 0) << added.err;

  ExpectSameListing({"--recursive"});
  ExpectSameListing({"--recursive", "--pattern", "*.*", "--skip", "*.jpg",
                     "--details", "size,date", "--totals",
                     "--include-empty-folders", "--full-path",
                     "--include-extensions", "--items-upper-case"});
  // The walk's own choices work on the catalog as on the disc.
  ExpectSameListing({"--recursive", "--all", "--depth", "1"});
  ExpectSameListing({"--recursive", "--all", "--skip-folders", "Album*"});
  // One recorded folder, not the whole catalog.
  ExpectSameListing({"--pattern", "*"}, {disc_ + "/Album 10"});

  // Neither a folder it never held nor one above its root.
  for (const std::string& elsewhere :
       {std::string("/not/recorded"), tree_.Root()}) {
    const RunResult refused =
        RunList({"--catalogs", db_, "--catalog", "disc", elsewhere});
    EXPECT_EQ(refused.exit_code, 1) << elsewhere;
    EXPECT_NE(refused.err.find("not a folder of catalog 'disc'"),
              std::string::npos)
        << refused.err;
  }
}

TEST_F(Catalogs, KeepPlayingTimesAndTags) {
  tree_.MakeDir("disc/Album");
  if (!MakeAudio(tree_.Root() + "disc/Album/01 One.mp3", 2.5,
                 {"One \xC3\x84", "Band", "Album", 1}) ||
      !MakeAudio(tree_.Root() + "disc/Album/02 Two.flac", 1.2,
                 {"Two", "Band", "", 2})) {
    GTEST_SKIP() << "the audio encoders are not installed";
  }
  tree_.MakeFile("disc/Album/notes.mp3", "not audio at all");
  ASSERT_EQ(Catalog({"add", "--details", "title,duration", disc_}).exit_code,
            0);
  ExpectSameListing({"--recursive", "--pattern", "*.mp3;*.flac", "--details",
                     "duration,bitrate,title,artist,album,track,size",
                     "--totals", "--title-from-tags"});
}

// The rows of the files of each folder, by folder path, as SQLite has them.
std::map<std::string, std::vector<sqlite3_int64>> FileRows(
    const std::string& db) {
  std::map<std::string, std::vector<sqlite3_int64>> rows;
  sqlite3* handle = nullptr;
  sqlite3_open_v2(db.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* query = nullptr;
  sqlite3_prepare_v2(handle,
                     "SELECT folders.path, files.id FROM files JOIN folders "
                     "ON files.folder = folders.id ORDER BY files.id",
                     -1, &query, nullptr);
  while (sqlite3_step(query) == SQLITE_ROW) {
    rows[reinterpret_cast<const char*>(sqlite3_column_text(query, 0))]
        .push_back(sqlite3_column_int64(query, 1));
  }
  sqlite3_finalize(query);
  sqlite3_close(handle);
  return rows;
}

TEST_F(Catalogs, UpdateRewritesOnlyTheFoldersThatChanged) {
  tree_.Make({"disc/Same/a.mp3", "disc/Same/b.mp3", "disc/Grows/c.mp3",
              "disc/Goes/d.mp3", "disc/Same/Deeper/e.mp3"});
  ASSERT_EQ(Catalog({"add", "--name", "disc", disc_}).exit_code, 0);
  const auto before = FileRows(db_);

  tree_.MakeFile("disc/Grows/c.mp3", "longer now");
  fs::remove_all(tree_.Path("disc/Goes"));
  tree_.Make({"disc/New/f.mp3"});
  const RunResult updated = Catalog({"update", "disc"});
  ASSERT_EQ(updated.exit_code, 0) << updated.err;
  EXPECT_NE(updated.err.find("from " + disc_ + " (at its recorded place"),
            std::string::npos)
      << updated.err;
  // Grows, Goes and New; the root and Same with Deeper as they were.
  EXPECT_NE(updated.out.find("3 folders rewritten, 3 unchanged"),
            std::string::npos)
      << updated.out;

  const auto after = FileRows(db_);
  EXPECT_EQ(after.at("Same/"), before.at("Same/"));
  EXPECT_EQ(after.at("Same/Deeper/"), before.at("Same/Deeper/"));
  EXPECT_NE(after.at("Grows/"), before.at("Grows/"));
  EXPECT_EQ(after.count("Goes/"), 0u);
  ExpectSameListing({"--recursive", "--details", "size", "--totals"});

  // Gone from its place, it is found where it is said to be.
  fs::rename(disc_, tree_.Root() + "moved");
  const RunResult lost = Catalog({"update", "disc"});
  EXPECT_EQ(lost.exit_code, 2);
  EXPECT_NE(lost.err.find("cannot find the disc"), std::string::npos);
  const RunResult found = Catalog({"update", "disc", tree_.Root() + "moved"});
  EXPECT_EQ(found.exit_code, 0) << found.err;
  EXPECT_NE(found.err.find("at the folder given"), std::string::npos);
}

// An update reads the catalog while it walks the disc: what another
// program wrote meanwhile must not be overwritten by what was read
// before it, and the counts kept are those of the catalog as it stands.
TEST_F(Catalogs, UpdateReadsAgainWhatAnotherProgramWroteMeanwhile) {
  tree_.Make({"disc/A/a.mp3", "disc/B/b.mp3"});
  ASSERT_EQ(Catalog({"add", "--name", "disc", disc_}).exit_code, 0);
  std::unique_ptr<CatalogStore> store = OpenSqliteCatalogStore(db_, false);
  const StoredCatalog read = ReadStoredCatalog(*store, "disc");
  ASSERT_TRUE(read.info);

  // Another program's update: B gains a file. Then ours scans B as it
  // was first read, and must see that the store has the file.
  tree_.Make({"disc/B/c.mp3"});
  ASSERT_EQ(Catalog({"update", "disc"}).exit_code, 0);
  fs::remove(tree_.Path("disc/B/c.mp3"));
  tree_.MakeFile("disc/A/a.mp3", "longer now");
  std::unique_ptr<FileSystem> disc = MakeNativeFileSystem();
  Progress progress;
  const std::optional<Scan> scan =
      ScanFolders(*disc, nullptr, disc_, CatalogDetails::kStatus, progress);
  ASSERT_TRUE(scan);
  const UpdateCounts counts =
      WriteUpdatedCatalog(*store, *read.info, *scan, &read);
  EXPECT_EQ(counts.rewritten, 2u);  // A and B
  EXPECT_EQ(counts.kept, 1u);
  store.reset();
  ExpectSameListing({"--recursive", "--details", "size"});

  // The counts of a fresh catalog of the same disc.
  const auto counts_of = [&](const std::string& name) {
    const std::string listed = Catalog({"list"}).out;
    const std::size_t at = listed.find("\n" + name + "\t");
    EXPECT_NE(at, std::string::npos) << listed;
    const std::size_t end = listed.find('\n', at + 1);
    std::string line = listed.substr(at + 1, end - at - 1);
    return line.substr(line.find('\t'));
  };
  ASSERT_EQ(Catalog({"add", "--name", "again", disc_}).exit_code, 0);
  const std::string updated = counts_of("disc"), fresh = counts_of("again");
  // Past the name, up to the date of the scan.
  EXPECT_EQ(updated.substr(0, updated.rfind('\t')),
            fresh.substr(0, fresh.rfind('\t')));
}

// A real volume with a label and a UUID, on a loop device mounted in a
// mount namespace of this process's own: the catalog takes its label for
// a name, and an update finds it mounted elsewhere by its UUID.
TEST_F(Catalogs, UpdateFindsTheDiscByItsUuid) {
  const std::string image = tree_.Root() + "disc.img";
  const std::string first = tree_.Root() + "first";
  const std::string second = tree_.Root() + "second";
  fs::create_directory(first);
  fs::create_directory(second);
  if (unshare(CLONE_NEWNS) != 0 ||
      mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
      !Shell("truncate -s 8M " + ShellQuote(image) + " && mkfs.ext4 -q -L " +
             "MUSIC_01 " + ShellQuote(image)) ||
      !Shell("mount -o loop " + ShellQuote(image) + " " + ShellQuote(first))) {
    GTEST_SKIP() << "cannot make and mount a volume here";
  }
  struct Unmount {
    std::string at;
    ~Unmount() { umount2(at.c_str(), MNT_DETACH); }
  } unmount{first};
  tree_.Make({"first/Album/01.mp3", "first/Album/02.mp3"});
  const RunResult added = Catalog({"add", first});
  ASSERT_EQ(added.exit_code, 0) << added.err;
  EXPECT_NE(added.out.find("Added catalog 'MUSIC_01'"), std::string::npos);
  // The root, Album and the file system's own lost+found.
  EXPECT_NE(Catalog({"list"}).out.find("\nMUSIC_01\tMUSIC_01\t3\t2\t"),
            std::string::npos);

  ASSERT_EQ(umount2(first.c_str(), 0), 0);
  ASSERT_TRUE(
      Shell("mount -o loop " + ShellQuote(image) + " " + ShellQuote(second)));
  unmount.at = second;
  tree_.Make({"second/Album/03.mp3"});
  const RunResult updated = Catalog({"update", "MUSIC_01"});
  ASSERT_EQ(updated.exit_code, 0) << updated.err;
  EXPECT_NE(updated.err.find("from " + second +
                             " (found by its file-system "
                             "UUID "),
            std::string::npos)
      << updated.err;
  disc_ = second;
  for (const char* format : {"text", "json"}) {
    const RunResult live = RunList({"--recursive", "--format", format, second});
    const RunResult kept = RunList({"--catalogs", db_, "--catalog", "MUSIC_01",
                                    "--recursive", "--format", format});
    EXPECT_EQ(kept.out, live.out);
    EXPECT_NE(kept.out.find("03"), std::string::npos);
  }
}

TEST_F(Catalogs, AreNamedListedRenamedAndRemoved) {
  tree_.Make({"disc/a.mp3", "disc/Sub/b.mp3", "other/c.mp3"});
  ASSERT_EQ(Catalog({"add", disc_}).exit_code, 0);
  ASSERT_EQ(
      Catalog({"add", "--name", "Second", tree_.Root() + "other"}).exit_code,
      0);
  const RunResult taken = Catalog({"add", "--name", "Second", disc_});
  EXPECT_EQ(taken.exit_code, 2);
  EXPECT_NE(taken.err.find("there is a catalog named 'Second' already"),
            std::string::npos);

  struct BadName {
    const char* name;
    const char* message;
  } bad_names[] = {{"", "cannot be empty"},
                   {"tab\there", "control characters"}};
  for (const BadName& bad : bad_names) {
    const RunResult refused = Catalog({"add", "--name", bad.name, disc_});
    EXPECT_EQ(refused.exit_code, 64) << bad.name;
    EXPECT_NE(refused.err.find(bad.message), std::string::npos) << refused.err;
  }

  ASSERT_EQ(Catalog({"rename", "disc", "First"}).exit_code, 0);
  const RunResult listed = Catalog({"list"});
  ASSERT_EQ(listed.exit_code, 0);
  const std::string header = "NAME\tLABEL\tFOLDERS\tFILES\tSIZE\tSCANNED\n";
  ASSERT_TRUE(listed.out.starts_with(header)) << listed.out;
  EXPECT_TRUE(
      listed.out.substr(header.size()).starts_with("First\t\t2\t2\t0\t"))
      << listed.out;
  EXPECT_NE(listed.out.find("\nSecond\t\t1\t1\t0\t"), std::string::npos);

  ASSERT_EQ(Catalog({"remove", "First"}).exit_code, 0);
  const RunResult gone = Catalog({"remove", "First"});
  EXPECT_EQ(gone.exit_code, 2);
  EXPECT_NE(gone.err.find("there is no catalog named 'First'"),
            std::string::npos);
  EXPECT_EQ(Catalog({"list"}).out.find("First"), std::string::npos);
}

TEST_F(Catalogs, DefaultToTheUsersDataFolder) {
  tree_.Make({"disc/a.mp3"});
  const std::string data = tree_.Root() + "data";
  RunRequest add{ListProgram(), {"catalog", "add", disc_}, "", "", {}};
  add.set_env = {{"XDG_DATA_HOME", data}};
  ASSERT_EQ(RunProgram(add).exit_code, 0);
  EXPECT_TRUE(fs::exists(data + "/Tabulon/catalogs.db"));
  RunRequest list{ListProgram(), {"--catalog", "disc"}, "", "", {}};
  list.set_env = {{"XDG_DATA_HOME", data}};
  EXPECT_EQ(RunProgram(list).out, "\n    disc\na\n");
}

// Two programs adding catalogs to one file at once both finish.
TEST_F(Catalogs, TwoAddingAtOnceBothFinish) {
  // Enough that their writes meet.
  for (int i = 0; i < 3000; ++i) {
    tree_.MakeFile("disc/F" + std::to_string(i % 30) + "/" + std::to_string(i) +
                   ".mp3");
  }
  const std::string program = ShellQuote(ListProgram());
  const std::string add = program + " --catalogs " + ShellQuote(db_) +
                          " catalog add " + ShellQuote(disc_) +
                          " >/dev/null --name ";
  std::string out;
  const std::string script =
      add + "one & one=$!; " + add + "two & two=$!; " + add +
      "three; three=$?; wait $one; echo $? $three; wait $two; echo $?";
  ASSERT_TRUE(Shell("timeout 120 sh -c " + ShellQuote(script), &out));
  EXPECT_NE(out.find("0 0\n0\n"), std::string::npos) << out;
  const std::string listed = Catalog({"list"}).out;
  for (const char* name : {"one", "two", "three"}) {
    EXPECT_NE(listed.find(std::string("\n") + name + "\t\t31\t3000\t"),
              std::string::npos)
        << listed;
  }
}

}  // namespace
}  // namespace tabulon::testing
