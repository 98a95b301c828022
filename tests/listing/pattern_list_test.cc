#include "text/pattern_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "listing/listing_generator.h"
#include "text/name_order.h"
#include "tree/core_harness.h"
#include "tree/listed_marks.h"

namespace tabulon::testing {
namespace {

using Names = std::vector<std::string>;

TEST(SplitPatternListTest, SplitsTrimsAndRefusesEmptyOrOverlongParts) {
  const std::string longest(kWildcardLimit, 'x');
  const struct {
    std::string list;
    Names wildcards;
    bool refused;
  } cases[] = {
      {"*.mp3", {"*.mp3"}, false},
      {" *.mp3 ; *.flac\t", {"*.mp3", "*.flac"}, false},
      {"\t*.mp3;\t *.flac", {"*.mp3", "*.flac"}, false},
      {"\t", {}, false},
      {"*.mp3;*.mp3", {"*.mp3", "*.mp3"}, false},
      {"", {}, false},
      {"  ", {}, false},
      {"*.mp3;;*.flac", {}, true},
      {"*.mp3;", {}, true},
      {";*.mp3", {}, true},
      {"*.mp3; ;*.ogg", {}, true},
      {";", {}, true},
      {longest + ";*.mp3", {longest, "*.mp3"}, false},
      {"*.mp3;" + longest + "y", {}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("\"" + c.list.substr(0, 30) + "\"");
    const PatternList split = SplitPatternList(c.list);
    EXPECT_EQ(split.wildcards, c.wildcards);
    EXPECT_EQ(split.error.has_value(), c.refused);
  }
  EXPECT_EQ(JoinPatternLists({"*.mp3", " ", "*.flac;*.ogg", ""}),
            "*.mp3;*.flac;*.ogg");
}

class PatternListingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // sub.mp3 is a folder whose name fits *.mp3, and no expected listing holds it. a;b.mp3 has the
    // separator in its own name, so the skip list has to reach it as a?b.mp3.
    h.disk.Make({"Album/Song.mp3", "Album/song.FLAC", "Album/Live at Home.mp3",
                 "Album/demo.tmp", "Album/a;b.mp3", "Album/noext",
                 "Album/x.ogg", "Album/sub.mp3/", "Empty/only.tmp"});
    album_ = h.Open("Album");
    empty_ = h.Open("Empty");
    for (TreeItem node : {album_, empty_}) {
      h.tree.SetImages(node, kImageListedFolder, kImageListedFolderOpen);
    }
  }

  // The listing's lines with extensions kept, the empty first one left out.
  Names Lines() {
    // Set at each call, because the tests replace the whole options object beforehand.
    h.app.options.IncludeExtensions = 1;
    GenerateListing(h.app);
    Names lines;
    for (const Paragraph& p : h.listing.Content().paragraphs) {
      std::string line;
      for (const TextRun& run : p.runs) line += run.text;
      lines.push_back(line);
    }
    lines.erase(lines.begin());
    return lines;
  }

  // The header, then the names of Album's files among `names` in the order
  // the folder gives them.
  // The header and these names, in name order whatever the disk's.
  Names AlbumLines(const std::set<std::string>& names) {
    // The set is in byte order, where capitals come before small letters, so the names are sorted
    // again by the listing's own rule.
    Names sorted(names.begin(), names.end());
    SortByName(sorted, [](const std::string& name) -> const std::string& {
      return name;
    });
    Names lines{"    Album"};
    lines.insert(lines.end(), sorted.begin(), sorted.end());
    return lines;
  }

  CoreHarness h;
  TreeItem album_ = kNullItem;
  TreeItem empty_ = kNullItem;
};

TEST_F(PatternListingTest, AFileIsListedWhenAnyWildcardMatchesAndNoSkipDoes) {
  // Takes Empty out of the listing, so that its only.tmp does not turn up under *.* and each
  // result concerns Album alone.
  h.tree.SetImages(empty_, kImageFolder, kImageFolderOpen);
  const std::set<std::string> mp3 = {"Song.mp3", "Live at Home.mp3", "a;b.mp3"};
  std::set<std::string> mp3_flac = mp3;
  mp3_flac.insert("song.FLAC");
  const std::set<std::string> all = {
      "Song.mp3", "song.FLAC", "Live at Home.mp3", "demo.tmp", "a;b.mp3",
      "noext",    "x.ogg"};
  struct Case {
    const char* pattern;
    const char* skip;
    std::set<std::string> names;
  };
  const Case cases[] = {
      {"*.mp3", "", mp3},
      {"*.mp3;*.flac", "", mp3_flac},
      {" *.MP3 ; *.Flac ", "", mp3_flac},  // letter case, spaces
      {"*.mp3;*.mp3;*.MP3", "", mp3},      // each file once
      {"*.*", "", all},
      {"*.*",
       "*.tmp;*live*",
       {"Song.mp3", "song.FLAC", "a;b.mp3", "noext", "x.ogg"}},
      {"*.mp3", "a?b.mp3", {"Song.mp3", "Live at Home.mp3"}},  // a ';' name
      {"*.mp3", "*.MP3", {}},
  };
  // What "*." matches is the platform search's own rule: names without an
  // extension here; Wine's FindFirstFileA gives every name.
  std::vector<Case> all_cases(std::begin(cases), std::end(cases));
#ifndef _WIN32
  all_cases.push_back({"*.", "", {"noext"}});
  all_cases.push_back({"*.ogg;*.", " x.* ", {"noext"}});
#endif
  for (const auto& c : all_cases) {
    SCOPED_TRACE(std::string(c.pattern) + " skip " + c.skip);
    h.app.options = ListingOptions{};
    h.app.options.CurrentPattern = c.pattern;
    h.app.options.SkipPattern = c.skip;
    // When the skip list removes every match, the header goes too, so the expected listing has no
    // lines at all.
    EXPECT_EQ(Lines(), c.names.empty() ? Names{} : AlbumLines(c.names));
  }
}

TEST_F(PatternListingTest, AFolderWhoseOnlyMatchesAreSkippedIsEmpty) {
  for (int include_empty : {0, 1}) {
    SCOPED_TRACE(include_empty);
    h.app.options = ListingOptions{};
    h.app.options.IncludeEmptyFolders = include_empty;
    h.app.options.CurrentPattern = "*.mp3;*.tmp";
    h.app.options.SkipPattern = "*.mp3;*.tmp";
    EXPECT_EQ(Lines(),
              include_empty ? (Names{"    Album", "    Empty"}) : Names{});
    // With *.tmp no longer skipped, demo.tmp and only.tmp give both folders a file, so the result
    // is the same for either value of include_empty.
    h.app.options.SkipPattern = "*.mp3";
    Names expected = AlbumLines({"demo.tmp"});
    expected.push_back("    Empty");
    expected.push_back("only.tmp");
    EXPECT_EQ(Lines(), expected);
  }
}

}  // namespace
}  // namespace tabulon::testing
