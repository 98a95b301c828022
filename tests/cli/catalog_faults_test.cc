// A catalogs file that is locked, damaged, of another program or of a newer
// Tabulon, on a full or read-only disk: tabulon-list says so, exits with 2
// and loses nothing.
#include <gtest/gtest.h>
#include <sched.h>
#include <sqlite3.h>
#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "cli/run_program.h"
#include "support/temp_tree.h"

namespace tabulon::testing {
namespace {

namespace fs = std::filesystem;

void WriteFile(const std::string& path, const std::string& content) {
  std::ofstream(path, std::ios::binary) << content;
}

bool Sql(const std::string& db, const char* sql) {
  sqlite3* handle = nullptr;
  bool done = sqlite3_open(db.c_str(), &handle) == SQLITE_OK &&
              sqlite3_exec(handle, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_close(handle);
  return done;
}

// Mounts of this process's own, taken down at the end of the test.
class PrivateMounts {
 public:
  std::string Tmpfs(const std::string& dir, const char* options) {
    if (!entered_ &&
        (unshare(CLONE_NEWNS) != 0 ||
         mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)) {
      return std::string("cannot mount here: ") + std::strerror(errno);
    }
    entered_ = true;
    if (mount("tabulon-test", dir.c_str(), "tmpfs", 0, options) != 0) {
      return std::string("cannot mount a tmpfs: ") + std::strerror(errno);
    }
    mounted_.push_back(dir);
    return "";
  }
  std::string ReadOnly(const std::string& dir) {
    if (mount(nullptr, dir.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) !=
        0) {
      return std::string("cannot remount read-only: ") + std::strerror(errno);
    }
    return "";
  }
  ~PrivateMounts() {
    for (auto it = mounted_.rbegin(); it != mounted_.rend(); ++it) {
      umount2(it->c_str(), MNT_DETACH);
    }
  }

 private:
  bool entered_ = false;
  std::vector<std::string> mounted_;
};

// Holds the file's write lock from another connection while it is tried.
sqlite3* locker = nullptr;

struct Fault {
  const char* name;
  // Spoils the catalogs file `db` (which holds the catalog "kept"), or the
  // folder it is in; a non-empty result is why it cannot be done here.
  std::function<std::string(const std::string& db, PrivateMounts& mounts)>
      prepare;
  const char* message;
  // Whether "kept" can still be listed afterwards: the file is ours.
  bool still_listed;
};

class CatalogFaults : public ::testing::TestWithParam<Fault> {};

TEST_P(CatalogFaults, AreToldAndLoseNothing) {
  TempTree tree;
  const std::string folder = tree.Root() + "store";
  const std::string db = folder + "/catalogs.db";
  fs::create_directory(folder);
  // Enough files that the new catalog cannot fit a tiny disk.
  for (int i = 0; i < 2000; ++i) {
    tree.MakeFile("big/F" + std::to_string(i % 50) + "/" +
                  std::string(100, 'x') + std::to_string(i) + ".mp3");
  }
  tree.Make({"small/a.mp3"});
  PrivateMounts mounts;
  const std::string why = GetParam().prepare(db, mounts);
  if (!why.empty()) GTEST_SKIP() << why;
  auto ListKept = [&] {
    return RunList({"--catalogs", db, "--catalog", "kept"});
  };
  const RunResult before = ListKept();
  const std::string bytes = ReadFile(db);

  const RunResult added = RunList({"--catalogs", db, "catalog", "add", "--name",
                                   "new", tree.Root() + "big"});
  EXPECT_EQ(added.exit_code, 2);
  EXPECT_NE(added.err.find(GetParam().message), std::string::npos) << added.err;
  EXPECT_EQ(added.err.find("Added"), std::string::npos);

  // Readers go on while another program writes.
  if (locker != nullptr) {
    sqlite3_close(locker);
    locker = nullptr;
  }
  if (GetParam().still_listed) {
    const RunResult after = ListKept();
    EXPECT_EQ(after.exit_code, 0) << after.err;
    EXPECT_EQ(after.out, before.out);
    EXPECT_EQ(after.out, "\n    small\na\n");
    const RunResult list = RunList({"--catalogs", db, "catalog", "list"});
    EXPECT_EQ(list.out.find("\nnew\t"), std::string::npos) << list.out;
  } else {
    EXPECT_EQ(ReadFile(db), bytes) << "the file is left as it was";
    EXPECT_EQ(ListKept().exit_code, 2);
  }
}

// The catalogs file with the catalog "kept" of `small` beside `db`'s folder.
std::string AddKept(const std::string& db) {
  const std::string small = fs::path(db).parent_path().parent_path() / "small";
  const RunResult added =
      RunList({"--catalogs", db, "catalog", "add", "--name", "kept", small});
  return added.exit_code == 0 ? "" : "cannot add a catalog: " + added.err;
}

INSTANTIATE_TEST_SUITE_P(
    Files, CatalogFaults,
    ::testing::Values(
        Fault{"locked",
              [](const std::string& db, PrivateMounts&) {
                if (std::string why = AddKept(db); !why.empty()) return why;
                sqlite3_open(db.c_str(), &locker);
                sqlite3_exec(locker, "BEGIN EXCLUSIVE", nullptr, nullptr,
                             nullptr);
                return std::string();
              },
              "in use by another program", true},
        Fault{"not a database",
              [](const std::string& db, PrivateMounts&) {
                WriteFile(db, std::string(8192, 'x'));
                return std::string();
              },
              "is not a catalogs file", false},
        Fault{"another program's database",
              [](const std::string& db, PrivateMounts&) {
                return Sql(db, "CREATE TABLE songs(title TEXT)")
                           ? std::string()
                           : std::string("cannot make a database");
              },
              "is not a catalogs file", false},
        Fault{"cut short",
              [](const std::string& db, PrivateMounts&) {
                if (std::string why = AddKept(db); !why.empty()) return why;
                Sql(db, "PRAGMA wal_checkpoint(TRUNCATE)");
                fs::resize_file(db, fs::file_size(db) / 2);
                return std::string();
              },
              "damaged", false},
        Fault{"newer layout",
              [](const std::string& db, PrivateMounts&) {
                if (std::string why = AddKept(db); !why.empty()) return why;
                return Sql(db, "PRAGMA user_version = 99")
                           ? std::string()
                           : std::string("cannot set the version");
              },
              "written by a newer Tabulon", false},
        Fault{"full disk",
              [](const std::string& db, PrivateMounts& mounts) {
                const std::string folder = fs::path(db).parent_path();
                if (std::string why = mounts.Tmpfs(folder, "size=320k");
                    !why.empty()) {
                  return why;
                }
                return AddKept(db);
              },
              "is full", true},
        Fault{"read-only folder",
              [](const std::string& db, PrivateMounts& mounts) {
                const std::string folder = fs::path(db).parent_path();
                if (std::string why = mounts.Tmpfs(folder, "size=4m");
                    !why.empty()) {
                  return why;
                }
                if (std::string why = AddKept(db); !why.empty()) return why;
                return mounts.ReadOnly(folder);
              },
              "read-only", false}),
    [](const ::testing::TestParamInfo<Fault>& info) {
      std::string name;
      for (const char* c = info.param.name; *c; ++c) {
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
      }
      return name;
    });

// A file of the first layout, as the first Tabulon with catalogs wrote it,
// is brought up to date when opened, its catalogs kept.
TEST(CatalogLayouts, AnOlderFileIsBroughtUpToDate) {
  TempTree tree;
  const std::string db = tree.Root() + "catalogs.db";
  ASSERT_TRUE(Sql(db, R"(
PRAGMA journal_mode = WAL;
CREATE TABLE catalogs(
  id INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE, root BLOB NOT NULL,
  drive BLOB NOT NULL, drive_type INTEGER NOT NULL,
  label TEXT NOT NULL, uuid TEXT NOT NULL, fs_type TEXT NOT NULL,
  device TEXT NOT NULL, mount_point BLOB NOT NULL,
  capacity INTEGER, free INTEGER, scanned INTEGER NOT NULL,
  details INTEGER NOT NULL, pattern BLOB NOT NULL,
  folders INTEGER NOT NULL DEFAULT 0, files INTEGER NOT NULL DEFAULT 0,
  bytes INTEGER NOT NULL DEFAULT 0);
CREATE TABLE folders(
  id INTEGER PRIMARY KEY,
  catalog INTEGER NOT NULL REFERENCES catalogs(id) ON DELETE CASCADE,
  path BLOB NOT NULL, state INTEGER NOT NULL, UNIQUE(catalog, path));
CREATE TABLE files(
  id INTEGER PRIMARY KEY,
  folder INTEGER NOT NULL REFERENCES folders(id) ON DELETE CASCADE,
  name BLOB NOT NULL, size INTEGER, modified INTEGER,
  track INTEGER, duration REAL, bitrate INTEGER,
  title BLOB, artist BLOB, album BLOB);
CREATE INDEX files_of_folder ON files(folder);
INSERT INTO catalogs VALUES(1, 'Old', CAST('/old/disc/' AS BLOB),
  CAST('/' AS BLOB), 3, 'OLD', '', 'ext4', '', CAST('/' AS BLOB), NULL, NULL,
  0, 0, CAST('' AS BLOB), 1, 1, 3);
INSERT INTO folders VALUES(1, 1, CAST('' AS BLOB), 0);
INSERT INTO files VALUES(1, 1, CAST('song.mp3' AS BLOB), 3, 0,
  NULL, NULL, NULL, NULL, NULL, NULL);
PRAGMA application_id = 1413563468;
PRAGMA user_version = 1;
)"));
  const RunResult listed = RunList({"--catalogs", db, "--catalog", "Old"});
  EXPECT_EQ(listed.exit_code, 0) << listed.err;
  EXPECT_EQ(listed.out, "\n    disc\nsong\n");
  tree.Make({"new/a.mp3"});
  EXPECT_EQ(RunList({"--catalogs", db, "catalog", "add", tree.Root() + "new"})
                .exit_code,
            0);
  EXPECT_NE(RunList({"--catalogs", db, "catalog", "list"})
                .out.find("\nOld\tOLD\t1\t1\t3\t1970-01-01T00:00:00Z\n"),
            std::string::npos);
}

// A scan killed at any moment, in its walk or in its write, leaves the
// catalogs as they were: all of a catalog or none of it.
TEST(CatalogKilled, LeavesAllOrNothing) {
  TempTree tree;
  for (int i = 0; i < 6000; ++i) {
    tree.MakeFile("big/F" + std::to_string(i % 60) + "/" + std::to_string(i) +
                  ".mp3");
  }
  tree.Make({"small/a.mp3"});
  const std::string db = tree.Root() + "catalogs.db";
  ASSERT_EQ(RunList({"--catalogs", db, "catalog", "add", "--name", "kept",
                     tree.Root() + "small"})
                .exit_code,
            0);
  // The whole add takes about a tenth of a second here: kills spread over
  // it meet the walk and the write.
  for (const char* delay :
       {"0.01", "0.03", "0.05", "0.06", "0.07", "0.08", "0.09", "0.12"}) {
    SCOPED_TRACE(delay);
    const std::string name = std::string("new ") + delay;
    RunProgram({"timeout",
                {"-s", "KILL", delay, ListProgram(), "--catalogs", db,
                 "catalog", "add", "--name", name, tree.Root() + "big"},
                "",
                "",
                {}});
    const RunResult list = RunList({"--catalogs", db, "catalog", "list"});
    ASSERT_EQ(list.exit_code, 0) << list.err;
    EXPECT_NE(list.out.find("\nkept\t\t1\t1\t"), std::string::npos);
    const std::size_t at = list.out.find("\n" + name + "\t");
    if (at != std::string::npos) {
      const std::string whole = "\n" + name + "\t\t61\t6000\t";
      EXPECT_EQ(list.out.substr(at, whole.size()), whole)
          << "a catalog written whole";
    }
    sqlite3* handle = nullptr;
    sqlite3_open(db.c_str(), &handle);
    sqlite3_stmt* check = nullptr;
    sqlite3_prepare_v2(handle, "PRAGMA integrity_check", -1, &check, nullptr);
    ASSERT_EQ(sqlite3_step(check), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)),
                 "ok");
    sqlite3_finalize(check);
    sqlite3_close(handle);
  }
}

}  // namespace
}  // namespace tabulon::testing
