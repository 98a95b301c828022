// tabulon-list catalog import and export: a JSON listing made into a
// catalog gives the same JSON back, and a JSON that is not one of ours is
// refused with its line and reason, nothing imported.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cli/run_program.h"
#include "details/audio_fixture.h"
#include "support/hostile_names.h"
#include "support/temp_tree.h"

namespace tabulon::testing {
namespace {

namespace fs = std::filesystem;

void WriteFile(const std::string& path, const std::string& content) {
  std::ofstream(path, std::ios::binary) << content;
}

class CatalogImport : public ::testing::Test {
 protected:
  RunResult Catalog(std::vector<std::string> args) {
    args.insert(args.begin(),
                {"--catalogs", tree_.Root() + "catalogs.db", "catalog"});
    return RunList(args);
  }
  TempTree tree_;
};

TEST_F(CatalogImport, GivesTheSameJsonBack) {
  tree_.Make({"disc/A/one.mp3", "disc/A/skip.txt", "disc/B/Deep/two.MP3",
              "disc/Empty/"});
  for (const std::string& name : HostileFiles()) {
    tree_.MakeFile("disc/Odd \xFF folder/" + name, name);
  }
  MakeAudio(tree_.Root() + "disc/A/song.mp3", 1.5,
            {"Song \xC3\x84", "Band", "Album", 3});
  const std::string live = tree_.Root() + "live.json";
  ASSERT_EQ(
      RunList({"--recursive", "--pattern", "*.mp3;*.txt;.*;*", "--skip",
               "*.txt", "--format", "json", "-o", live, tree_.Root() + "disc"})
          .exit_code,
      0);
  const RunResult imported = Catalog({"import", live});
  ASSERT_EQ(imported.exit_code, 0) << imported.err;
  EXPECT_NE(imported.out.find("Imported catalog 'live'"), std::string::npos);

  const RunResult update = Catalog({"update", "live"});
  EXPECT_EQ(update.exit_code, 2);
  EXPECT_NE(update.err.find("imported from a listing"), std::string::npos);

  const std::string back = tree_.Root() + "back.json";
  const RunResult exported = Catalog({"export", "live", "-o", back});
  ASSERT_EQ(exported.exit_code, 0) << exported.err;
  EXPECT_TRUE(ReadFile(back) == ReadFile(live)) << ReadFile(back);

  // A scanned catalog exports as the live export of its folder.
  ASSERT_EQ(
      Catalog({"add", "--details", "duration,title", tree_.Root() + "disc"})
          .exit_code,
      0);
  ASSERT_EQ(RunList({"--recursive", "--pattern", "*", "--format", "json", "-o",
                     live, tree_.Root() + "disc"})
                .exit_code,
            0);
  ASSERT_EQ(Catalog({"export", "disc", "--pattern", "*", "-o", back}).exit_code,
            0);
  EXPECT_TRUE(ReadFile(back) == ReadFile(live));
}

// A folder the listing could not read comes back with the reason it gave,
// whatever the disk says now.
TEST_F(CatalogImport, KeepsWhyAFolderCouldNotBeRead) {
  const std::string json =
      "{\n  \"pattern\": \"*.mp3\",\n  \"folders\": [\n    "
      "{\"path\": \"/music/\", \"files\": [\n      "
      R"({"name": "a.mp3", "extension": "mp3", "size": 3, )"
      R"("modified": "2024-05-01T12:03:09Z", "duration": 61.5, )"
      R"("bitrate": 128, "title": "A", "artist": null, "album": null, )"
      R"("track": 2})"
      "\n    ]},\n    {\"path\": \"/music/Locked/\", \"error\": "
      "\"cannot be read: Permission denied\", \"files\": []}\n  ]\n}\n";
  const std::string path = tree_.Root() + "locked.json";
  WriteFile(path, json);
  ASSERT_EQ(Catalog({"import", path}).exit_code, 0);
  const std::string back = tree_.Root() + "back.json";
  Catalog({"export", "locked", "-o", back});
  EXPECT_EQ(ReadFile(back), json);
}

TEST_F(CatalogImport, RefusesWhatIsNotAListing) {
  const std::string good_file =
      R"({"name": "a.mp3", "extension": "mp3", "size": 3, )"
      R"("modified": "2024-05-01T12:03:09Z", "duration": null, )"
      R"("bitrate": null, "title": null, "artist": null, "album": null, )"
      R"("track": null})";
  const auto listing = [](const std::string& files) {
    return "{\n  \"pattern\": \"*.mp3\",\n  \"folders\": [\n    "
           "{\"path\": \"/music/\", \"files\": [\n      " +
           files + "\n    ]}\n  ]\n}\n";
  };
  struct Case {
    const char* what;
    std::string json;
    const char* reason;  // with its line
  } cases[] = {
      {"cut short", listing(good_file).substr(0, 80), "line 5: the text ends"},
      {"not JSON", "pattern: *.mp3\n", "line 1: '{' expected"},
      {"a key unknown", listing(R"({"name": "a", "owner": "me"})"),
       "line 5: an unknown key 'owner'"},
      {"bytes that lie about the name",
       listing(R"({"name": "abc", "name_bytes": [97, 255]})"),
       "line 5: 'name_bytes' does not match 'name'"},
      {"a name twice", listing(good_file + ",\n" + good_file),
       "line 6: the file name 'a.mp3' twice"},
      {"a size past any disk",
       listing(R"({"name": "a", "size": 99999999999999999999999})"),
       "line 5: a number too large"},
      {"a size without its time", listing(R"({"name": "a", "size": 3})"),
       "a size without a time"},
      {"a relative path",
       "{\"pattern\": \"*\", \"folders\": [{\"path\": \"music/\", "
       "\"files\": []}]}",
       "line 1: a folder path that is not a full path"},
      {"a name with a slash", listing(R"({"name": "a/b"})"),
       "a file name with a '/'"},
      {"files in a folder that could not be read",
       "{\"pattern\": \"*\", \"folders\": [{\"path\": \"/m/\", "
       "\"error\": \"cannot be read\", \"files\": [" +
           good_file + "]}]}",
       "a folder that could not be read holds no files"},
  };
  ASSERT_EQ(Catalog({"list"}).exit_code, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = tree_.Root() + "bad.json";
    WriteFile(path, c.json);
    const RunResult refused = Catalog({"import", path});
    EXPECT_EQ(refused.exit_code, 2);
    EXPECT_NE(refused.err.find("cannot import '" + path + "': "),
              std::string::npos)
        << refused.err;
    EXPECT_NE(refused.err.find(c.reason), std::string::npos) << refused.err;
    EXPECT_EQ(Catalog({"list"}).out,
              "NAME\tLABEL\tFOLDERS\tFILES\tSIZE\tSCANNED\n");
  }
  // Too large to be a listing: refused before a byte of it is read.
  const std::string huge = tree_.Root() + "huge.json";
  WriteFile(huge, "{");
  fs::resize_file(huge, (std::uintmax_t{1} << 30) + 1);
  const RunResult refused = Catalog({"import", huge});
  EXPECT_EQ(refused.exit_code, 2);
  EXPECT_NE(refused.err.find("larger than any listing"), std::string::npos);
}

}  // namespace
}  // namespace tabulon::testing
