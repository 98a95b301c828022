// tabulon-list catalog diff: a real tree changed after it was catalogued
// shows each change once, in the listing's fonts with a colour for each
// kind, and as records for scripts; the exit status is diff's.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli/run_program.h"
#include "support/temp_tree.h"

namespace tabulon::testing {
namespace {

namespace fs = std::filesystem;

class CatalogDiff : public ::testing::Test {
 protected:
  void SetUp() override {
    db_ = tree_.Root() + "catalogs.db";
    disc_ = tree_.Root() + "disc/";
    tree_.Make({"disc/Jazz/So What.flac", "disc/Jazz/Blue.flac",
                "disc/Rock/Help.mp3", "disc/Rock/Old/gone.txt",
                "disc/Rock/Old/Deeper/also gone.txt", "disc/Same/same.mp3"});
    tree_.MakeFile("disc/Rock/Yesterday.mp3", "two");
    SetTime("disc/Rock/Yesterday.mp3", 1000000000);
    SetTime("disc/Jazz/Blue.flac", 1000000000);
    ASSERT_EQ(Catalog({"add", "--name", "Disc", disc_}).exit_code, 0);
  }

  void SetTime(const std::string& relative, long seconds) {
    fs::last_write_time(
        tree_.Path(relative),
        fs::file_time_type::clock::from_sys(
            std::chrono::sys_seconds(std::chrono::seconds(seconds))));
  }

  // The changes: one of each kind.
  void Change() {
    tree_.MakeFile("disc/Rock/Yesterday.mp3", "longer now");
    SetTime("disc/Rock/Yesterday.mp3", 1000000000);
    SetTime("disc/Jazz/Blue.flac", 1000000060);
    fs::rename(tree_.Path("disc/Jazz/So What.flac"),
               tree_.Path("disc/Rock/So What.flac"));
    fs::remove(tree_.Path("disc/Rock/Help.mp3"));
    fs::remove_all(tree_.Path("disc/Rock/Old"));
    tree_.Make({"disc/New/Inside/new.mp3", "disc/Jazz/Added.flac"});
  }

  RunResult Catalog(std::vector<std::string> args) {
    args.insert(args.begin(), {"--catalogs", db_, "catalog"});
    return RunList(args);
  }

  TempTree tree_;
  std::string db_;
  std::string disc_;
};

TEST_F(CatalogDiff, TellsEachChangeOnceFolderByFolder) {
  const RunResult same = Catalog({"diff", "Disc"});
  EXPECT_EQ(same.exit_code, 0) << same.err;
  EXPECT_EQ(same.out, "");

  Change();
  const RunResult changed = Catalog({"diff", "Disc", disc_});
  EXPECT_EQ(changed.exit_code, 1) << changed.err;
  EXPECT_EQ(changed.out,
            disc_ + "\n" +
                "+ New/\n"
                "\n" +
                disc_ +
                "Jazz/\n"
                "+ Added.flac\n"
                "~ Blue.flac\tmodified 2001-09-09 01:46:40 \xE2\x86\x92 "
                "2001-09-09 01:47:40\n"
                "\n" +
                disc_ +
                "New/\n"
                "+ Inside/\n"
                "\n" +
                disc_ +
                "New/Inside/\n"
                "+ new.mp3\n"
                "\n" +
                disc_ +
                "Rock/\n"
                "- Old/\n"
                "- Help.mp3\n"
                "> So What.flac\tfrom " +
                disc_ +
                "Jazz/\n"
                "~ Yesterday.mp3\tsize 3 \xE2\x86\x92 10\n"
                "\n" +
                disc_ +
                "Rock/Old/\n"
                "- Deeper/\n"
                "- gone.txt\n"
                "\n" +
                disc_ +
                "Rock/Old/Deeper/\n"
                "- also gone.txt\n");

  // The same between two catalogs, and as records.
  ASSERT_EQ(Catalog({"add", "--name", "Now", disc_}).exit_code, 0);
  const RunResult two = Catalog({"diff", "Disc", "Now"});
  EXPECT_EQ(two.exit_code, 1);
  EXPECT_EQ(two.out, changed.out);
  const RunResult csv = Catalog({"diff", "--format", "csv", "Disc", "Now"});
  EXPECT_NE(csv.out.find("change,catalog,folder,name,old size,new size,old "
                         "modified,new modified,old folder\r\n"),
            std::string::npos);
  EXPECT_NE(csv.out.find("\r\nmoved,Disc," + disc_ + "Rock/,So What.flac,0,0,"),
            std::string::npos)
      << csv.out;
  EXPECT_NE(csv.out.find("\r\nchanged,Disc," + disc_ +
                         "Jazz/,Blue.flac,0,0,2001-09-09T01:46:40Z,"
                         "2001-09-09T01:47:40Z,\r\n"),
            std::string::npos)
      << csv.out;
  const RunResult json = Catalog({"diff", "--format", "json", "Disc", "Now"});
  EXPECT_NE(json.out.find("{\"change\": \"removed\", \"catalog\": \"Disc\", "
                          "\"folder\": \"" +
                          disc_ +
                          "Rock/\", \"name\": \"Help.mp3\", \"old_size\": 0, "
                          "\"new_size\": null"),
            std::string::npos)
      << json.out;
}

// Every document format, the kinds in their colours.
TEST_F(CatalogDiff, PrintsAndSavesInEveryDocumentFormat) {
  Change();
  for (const char* format : {"rtf", "html", "markdown", "odt", "pdf", "text"}) {
    SCOPED_TRACE(format);
    const std::string out = tree_.Root() + "diff." + format;
    const RunResult written =
        Catalog({"diff", "--format", format, "-o", out, "Disc"});
    EXPECT_EQ(written.exit_code, 1) << written.err;
    EXPECT_GT(fs::file_size(out), 100u);
  }
  const std::string html = ReadFile(tree_.Root() + "diff.html");
  for (const char* colour : {"#007f00", "#c00000", "#c06000", "#0040c0"}) {
    EXPECT_NE(html.find(colour), std::string::npos) << colour;
  }
  EXPECT_NE(
      ReadFile(tree_.Root() + "diff.rtf").find("\\red192\\green96\\blue0"),
      std::string::npos);
}

TEST_F(CatalogDiff, TroubleIsTwo) {
  // A folder the scan could not read: what it holds is not known.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(db_.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(
      sqlite3_exec(
          db, "UPDATE folders SET state = 2 WHERE path = CAST('Jazz/' AS BLOB)",
          nullptr, nullptr, nullptr),
      SQLITE_OK);
  sqlite3_close(db);
  const RunResult unread = Catalog({"diff", "Disc"});
  EXPECT_EQ(unread.exit_code, 2);
  EXPECT_NE(unread.err.find("cannot compare the files of " + disc_ + "Jazz/"),
            std::string::npos)
      << unread.err;
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  for (const Case& c : std::vector<Case>{
           {{"diff", "Nope"}, "no catalog named 'Nope'"},
           {{"diff", "Disc", tree_.Root() + "nowhere"}, "cannot compare with"},
           {{"diff"}, "takes a NAME"},
           {{"diff", "--format", "nope", "Disc"}, "unknown format"},
       }) {
    SCOPED_TRACE(c.message);
    const RunResult result = Catalog(c.args);
    EXPECT_EQ(result.exit_code, 2);
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
  }
}

}  // namespace
}  // namespace tabulon::testing
