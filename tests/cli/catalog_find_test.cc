// tabulon-list catalog find: the index finds what the listing's own
// wildcards take, whatever the pattern, and stays in step with the
// catalogs as they are updated and removed.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cli/run_program.h"
#include "details/audio_fixture.h"
#include "platform/sqlite/sqlite_catalog_store.h"
#include "support/temp_tree.h"

namespace tabulon::testing {
namespace {

bool Sql(const std::string& db, const char* sql) {
  sqlite3* handle = nullptr;
  bool done = sqlite3_open(db.c_str(), &handle) == SQLITE_OK &&
              sqlite3_exec(handle, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_close(handle);
  return done;
}

std::vector<std::string> Lines(const std::string& text, char end = '\n') {
  std::vector<std::string> lines;
  std::string line;
  std::istringstream in(text);
  while (std::getline(in, line, end)) lines.push_back(line);
  std::sort(lines.begin(), lines.end());
  return lines;
}

class CatalogFind : public ::testing::Test {
 protected:
  void SetUp() override {
    db_ = tree_.Root() + "catalogs.db";
    tree_.Make({"music/Rock/Beatles/01 Help.mp3",
                "music/Rock/Beatles/02 Yesterday.MP3",
                "music/Rock/Beatles/cover.jpg", "music/Jazz/So What.flac",
                "music/Jazz/Blue in Green.flac", "music/Jazz/README",
                "music/Klassik/\xC3\x89tude \xC3\xA9t\xC3\xA9.mp3",
                "music/Klassik/ab.mp3", "music/Odd/tab\there.mp3",
                "music/Odd/odd\xFF\xFEname.mp3", "music/Odd/b.\xFF",
                "films/Help!.mkv", "films/Rock Film/trailer.mp4"});
  }

  // Through the shell, which passes arguments as bytes (QProcess would
  // turn a byte that is not UTF-8 into U+FFFD).
  RunResult Catalog(std::vector<std::string> args) {
    args.insert(args.begin(), {"--catalogs", db_, "catalog"});
    std::string command = "exec " + ShellQuote(ListProgram());
    for (const std::string& arg : args) command += " " + ShellQuote(arg);
    const std::string err = tree_.Root() + "err";
    const std::string status = tree_.Root() + "status";
    RunResult result;
    Shell("(" + command + " 2>" + ShellQuote(err) + "); echo $? >" +
              ShellQuote(status),
          &result.out);
    result.err = ReadFile(err);
    result.exit_code = std::stoi(ReadFile(status));
    return result;
  }
  void Add(const std::string& name, const std::string& folder) {
    const RunResult added =
        Catalog({"add", "--name", name, tree_.Root() + folder});
    ASSERT_EQ(added.exit_code, 0) << added.err;
  }

  // Each file the listing's --pattern takes, as find prints it.
  std::vector<std::string> Listed(const std::string& catalog,
                                  const std::string& folder,
                                  const std::string& pattern) {
    std::string command = ShellQuote(ListProgram());
    for (const std::string& arg :
         {std::string("--recursive"), std::string("--format=csv"),
          std::string("--csv-raw"), "--pattern=" + pattern,
          std::string("--include-extensions"), tree_.Root() + folder}) {
      command += " " + ShellQuote(arg);
    }
    RunResult listed;
    Shell(command, &listed.out);
    std::vector<std::string> lines;
    // folder,name,... with no comma in these folders' names.
    for (const std::string& line : Lines(listed.out, '\n')) {
      if (line.starts_with("folder,")) continue;
      std::string record = line;
      if (!record.empty() && record.back() == '\r') record.pop_back();
      const std::size_t comma = record.find(',');
      std::string name = record.substr(comma + 1);
      if (name.starts_with('"')) {
        name = name.substr(1, name.find('"', 1) - 1);
      } else {
        name = name.substr(0, name.find(','));
      }
      lines.push_back(catalog + "\t" + record.substr(0, comma) + "\t" + name);
    }
    std::sort(lines.begin(), lines.end());
    return lines;
  }

  TempTree tree_;
  std::string db_;
};

// Through the index (three characters or more) and by a scan (fewer, only
// wildcards), the same names as the listing takes.
TEST_F(CatalogFind, FindsWhatTheListingsWildcardsTake) {
  Add("Music", "music");
  Add("Films", "films");
  struct Case {
    std::string find;     // as given to find
    std::string listing;  // the same as a listing's pattern
    bool none = false;    // finds nothing
  };
  const std::vector<Case> cases = {
      {"help", "*help*"},                  // a part, letter case ignored
      {"*.mp3", "*.mp3"},                  // a wildcard over the whole name
      {"*.mp3;*.flac", "*.mp3;*.flac"},    // a list
      {"\xC3\xA9TUDE", "*\xC3\xA9tude*"},  // letters beyond ASCII
      {"\xC3\x89T\xC3\x89", "*\xC3\xA9t\xC3\xA9*"},
      {"odd\xFF\xFE", "*odd\xFF\xFE*"},  // bytes that are not UTF-8
      {"\xFF", "*\xFF*"},                // too short for the index
      {"*", "*"},                        // only wildcards
      {"ab", "*ab*"},
      {"so?what*", "so?what*"},
      {"READ*.", "READ*."},  // the listing's rule: a name without extension
      {"blue in*.*", "blue in*.*"},
      {"tab\t", "*tab\t*"},
      {"nothing here", "*nothing here*", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.find);
    std::vector<std::string> expected = Listed("Music", "music", c.listing);
    const std::vector<std::string> films = Listed("Films", "films", c.listing);
    expected.insert(expected.end(), films.begin(), films.end());
    std::sort(expected.begin(), expected.end());
    ASSERT_EQ(expected.empty(), c.none);
    const RunResult found = Catalog({"find", c.find});
    EXPECT_EQ(found.exit_code, expected.empty() ? 1 : 0) << found.err;
    EXPECT_EQ(Lines(found.out), expected);
  }
  // Any of several patterns; one catalog alone.
  const RunResult both =
      Catalog({"find", "--catalog", "Films", "help", "*.mp4"});
  EXPECT_EQ(Lines(both.out),
            (std::vector<std::string>{
                "Films\t" + tree_.Root() + "films/\tHelp!.mkv",
                "Films\t" + tree_.Root() + "films/Rock Film/\ttrailer.mp4"}));
  const RunResult folders = Catalog({"find", "--folders", "rock"});
  EXPECT_EQ(
      Lines(folders.out),
      (std::vector<std::string>{"Films\t" + tree_.Root() + "films/\tRock Film",
                                "Music\t" + tree_.Root() + "music/\tRock"}));
}

TEST_F(CatalogFind, WritesRecordsForScripts) {
  Add("Music", "music");
  const RunResult ended = Catalog({"find", "-0", "odd"});
  EXPECT_EQ(ended.out, "Music\t" + tree_.Root() +
                           "music/Odd/\todd\xFF\xFEname.mp3" +
                           std::string(1, '\0'));
  const RunResult csv = Catalog({"find", "--format", "csv", "yesterday"});
  EXPECT_TRUE(csv.out.starts_with("catalog,path,name,size,modified\r\nMusic," +
                                  tree_.Root() +
                                  "music/Rock/Beatles/,02 Yesterday.MP3,0,"))
      << csv.out;
  const RunResult json = Catalog({"find", "--format", "json", "odd\xFF"});
  EXPECT_NE(json.out.find("\"name\": \"odd\xEF\xBF\xBD\xEF\xBF\xBDname.mp3\", "
                          "\"name_bytes\": [111, 100, 100, 255, 254, 110, "
                          "97, 109, 101, 46, 109, 112, 51], \"size\": 0"),
            std::string::npos)
      << json.out;
  const RunResult none = Catalog({"find", "--format", "json", "zzz"});
  EXPECT_EQ(none.exit_code, 1);
  EXPECT_EQ(none.out, "[]\n");
}

TEST_F(CatalogFind, RefusesWhatItCannotDo) {
  Add("Music", "music");
  struct Case {
    std::vector<std::string> args;
    int exit_code;
    std::string message;
  };
  const std::vector<Case> cases = {
      {{"find", ""}, 64, "the pattern is empty"},
      {{"find", "a;;b"}, 64, "has an empty pattern"},
      {{"find"}, 64, "takes a PATTERN"},
      {{"find", "--format", "rtf", "x"}, 64, "csv or json"},
      {{"find", "--catalog", "Nope", "help"}, 2, "no catalog named 'Nope'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.back());
    const RunResult result = Catalog(c.args);
    EXPECT_EQ(result.exit_code, c.exit_code);
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
  }
  const RunResult no_file =
      RunList({"--catalogs", tree_.Root() + "none.db", "catalog", "find", "x"});
  EXPECT_EQ(no_file.exit_code, 2);
}

// Files added and removed by an update, and a catalog removed, are found
// or not at once; a find while an update writes sees the catalog as it
// was, not half of it.
TEST_F(CatalogFind, FollowsUpdatesAndSeesOneState) {
  Add("Music", "music");
  Add("Films", "films");
  std::filesystem::remove(tree_.Path("music/Rock/Beatles/01 Help.mp3"));
  tree_.MakeFile("music/Rock/Beatles/03 Help Me.mp3");
  ASSERT_EQ(Catalog({"update", "Music"}).exit_code, 0);
  EXPECT_EQ(Lines(Catalog({"find", "--catalog", "Music", "help"}).out),
            std::vector<std::string>{"Music\t" + tree_.Root() +
                                     "music/Rock/Beatles/\t03 Help Me.mp3"});
  ASSERT_EQ(Catalog({"remove", "Films"}).exit_code, 0);
  EXPECT_EQ(Catalog({"find", "help!"}).exit_code, 1);

  std::unique_ptr<CatalogStore> store = OpenSqliteCatalogStore(db_, false);
  std::unique_ptr<CatalogSession> writing =
      store->Begin(CatalogStore::Access::kWrite);
  const std::optional<CatalogInfo> music = writing->Find("Music");
  ASSERT_TRUE(music);
  for (const CatalogFolderRow& row : writing->Folders(music->id)) {
    writing->RemoveFiles(row.id);
    if (row.path.empty())
      writing->AddFiles(row.id, {{"new help.mp3", 1, 0, {}}});
  }
  const RunResult during = Catalog({"find", "help"});
  EXPECT_EQ(during.exit_code, 0) << during.err;
  EXPECT_EQ(Lines(during.out),
            std::vector<std::string>{"Music\t" + tree_.Root() +
                                     "music/Rock/Beatles/\t03 Help Me.mp3"});
  writing->Commit();
  EXPECT_EQ(Lines(Catalog({"find", "help"}).out),
            std::vector<std::string>{"Music\t" + tree_.Root() +
                                     "music/\tnew help.mp3"});
}

// A file of the first layout, without the index, gets one when opened.
TEST_F(CatalogFind, IndexesAFileOfTheFirstLayout) {
  Add("Music", "music");
  ASSERT_TRUE(Sql(db_,
                  "DROP TABLE file_names; DROP TRIGGER IF EXISTS file_named; "
                  "DROP TRIGGER IF EXISTS file_unnamed; DROP TRIGGER IF "
                  "EXISTS file_renamed; ALTER TABLE folders DROP COLUMN "
                  "alias; ALTER TABLE folders DROP COLUMN reason; "
                  "PRAGMA user_version = 1"));
  const RunResult found = Catalog({"find", "yesterday"});
  EXPECT_EQ(found.exit_code, 0) << found.err;
  EXPECT_EQ(Lines(found.out),
            std::vector<std::string>{"Music\t" + tree_.Root() +
                                     "music/Rock/Beatles/\t02 Yesterday.MP3"});
}

}  // namespace
}  // namespace tabulon::testing
