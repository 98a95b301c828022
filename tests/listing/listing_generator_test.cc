#include "listing/listing_generator.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/commands.h"
#include "support/name_table.h"
#include "text/name_order.h"
#include "tree/core_harness.h"
#include "tree/listed_marks.h"

namespace tabulon::testing {
namespace {

// A space anywhere after the last dot keeps the name whole, not just one right behind it: in
// "track.1 live" the tail "1 live" holds a space, so nothing is cut. A space before the dot does
// not matter, so "my song.mp3" becomes "my song".
TEST(PathRemoveExtensionTest, CutsAtTheLastDotUnlessASpaceFollowsIt) {
  const std::pair<const char*, const char*> cases[] = {
      {"a.b.mp3", "a.b"},
      {"song.mp3", "song"},
      {"name", "name"},
      {"my song.mp3", "my song"},
      {"track.1 live", "track.1 live"},
      {"a.b c", "a.b c"},
      {"a b.c", "a b"},
      {"trailing.", "trailing"},
  };
  for (const auto& [name, expected] : cases) {
    EXPECT_EQ(PathRemoveExtension(name), expected) << name;
  }
}

// A line of the listing: a header or an item, and its text.
struct Line {
  // Decides both the style and the four-space indent that Expected adds, so the text of a header
  // is given without the indent.
  bool header;
  std::string text;
};

class ListingTest : public ::testing::Test {
 protected:
  // The document that these lines make: an empty first paragraph, then
  // one paragraph per line in its style.
  std::vector<Paragraph> Expected(const std::vector<Line>& lines) {
    // Starts with the empty first paragraph, so a listing without lines is one empty paragraph and
    // not an empty vector. The styles are read from the harness at the time of the call, so a test
    // that changes them must do so before it calls this.
    std::vector<Paragraph> paragraphs(1);
    for (const Line& line : lines) {
      Paragraph p;
      if (line.header) {
        p.runs.push_back({"    " + line.text, h.app.FolderStyle});
      } else {
        p.runs.push_back({line.text, h.app.ItemStyle});
      }
      paragraphs.push_back(p);
    }
    if (lines.empty()) paragraphs.assign(1, Paragraph{});
    return paragraphs;
  }

  void List(TreeItem node) {
    h.app.tree_state.CurrentNode = node;
    DispatchCommand(h.app, kCmdListFolder);
  }

  CoreHarness h;
};

TEST_F(ListingTest, EachOptionShapesTheLines) {
  // Each entry tests one rule: beta.MP3 must match the default pattern despite its case, c.txt is
  // there for the case with another pattern, and d.mp3/ matches by name but is a folder and must
  // not appear.
  h.disk.Make({"Rock/Alpha.mp3", "Rock/beta.MP3", "Rock/c.txt", "Rock/d.mp3/"});
  TreeItem rock = h.Open("Rock");
  h.tree.SetImages(rock, kImageListedFolder, kImageListedFolderOpen);
  // In name order, whatever order the disk keeps.
  const std::vector<std::string> f = {"Alpha.mp3", "beta.MP3"};
  const std::string a = PathRemoveExtension(f[0]);
  const std::string b = PathRemoveExtension(f[1]);
  const std::string path = h.PathOf("Rock");

  const struct {
    const char* name;
    std::function<void(ListingOptions&)> set;
    std::vector<Line> lines;
  } cases[] = {
      {"defaults",
       [](ListingOptions&) {},
       {{true, "Rock"}, {false, a}, {false, b}}},
      {"extensions",
       [](ListingOptions& o) { o.IncludeExtensions = 1; },
       {{true, "Rock"}, {false, f[0]}, {false, f[1]}}},
      {"no folder names",
       [](ListingOptions& o) { o.ListFolderNames = 0; },
       {{false, a}, {false, b}}},
      {"no item names",
       [](ListingOptions& o) { o.ListItemNames = 0; },
       {{true, "Rock"}}},
      {"neither",
       [](ListingOptions& o) {
         // With both kinds of line switched off nothing is left to show, although the folder is
         // marked and has matching files.
         o.ListItemNames = 0;
         o.ListFolderNames = 0;
       },
       {}},
      {"full path",
       [](ListingOptions& o) { o.CompletePathForFolderNames = 1; },
       {{true, path}, {false, a}, {false, b}}},
      {"folders upper",
       [](ListingOptions& o) { o.FoldersUpperCase = 1; },
       {{true, "ROCK"}, {false, a}, {false, b}}},
      {"folders lower",
       [](ListingOptions& o) { o.FoldersLowerCase = 1; },
       {{true, "rock"}, {false, a}, {false, b}}},
      {"folders both, upper wins",
       [](ListingOptions& o) {
         o.FoldersUpperCase = 1;
         o.FoldersLowerCase = 1;
       },
       {{true, "ROCK"}, {false, a}, {false, b}}},
      {"other pattern",
       [](ListingOptions& o) { o.CurrentPattern = "*.txt"; },
       {{true, "Rock"}, {false, "c"}}},
      {"no match", [](ListingOptions& o) { o.CurrentPattern = "*.wav"; }, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts each case from the defaults, so that no option set by an earlier case carries over.
    h.app.options = ListingOptions{};
    c.set(h.app.options);
    GenerateListing(h.app);
    EXPECT_EQ(h.listing.Content().paragraphs, Expected(c.lines));
  }
}

TEST_F(ListingTest, FilesComeInTheTreesOrderOfNames) {
  // The same names are used twice, for files in Order and for folders in Order/folders. The tree
  // sorts the folders, the generator sorts the files, and the two results can be compared
  // directly.
  const std::vector<std::string> names = AllTableNames();
  for (const std::string& name : names) {
    h.disk.MakeFile("Order/" + name);
    h.disk.MakeDir("Order/folders/" + name);
  }
  TreeItem order = h.Open("Order");
  // Opened so that its children are in the tree for the comparison at the end. It is not marked as
  // listed, so it adds no lines of its own.
  TreeItem folders = h.Open("Order/folders");
  h.app.tree.SetImages(order, kImageListedFolder, kImageListedFolderOpen);
  // Names with any extension or none must pass, and extensions are kept so that the lines equal
  // the full names the tree shows. Headers are turned off because they would be mixed in with the
  // files.
  h.app.options.CurrentPattern = "*";
  h.app.options.IncludeExtensions = 1;
  h.app.options.ListFolderNames = 0;
  GenerateListing(h.app);

  std::vector<std::string> files;
  const std::vector<Paragraph> lines = h.listing.Content().paragraphs;
  // Starts at 1 to pass over the empty first paragraph.
  for (std::size_t i = 1; i < lines.size(); ++i) {
    std::string text;
    for (const TextRun& run : lines[i].runs) text += run.text;
    if (text != "folders") files.push_back(text);
  }
  EXPECT_TRUE(RowsInOrder(files, false));
  // The same order as the folders of the same names in the tree.
  EXPECT_EQ(files, h.ChildTexts(folders));
}

TEST_F(ListingTest, ItemCaseFollowsTheFlagsWithUpperCaseWinning) {
  h.disk.Make({"Rock/MiXed.mp3"});
  TreeItem rock = h.Open("Rock");
  h.tree.SetImages(rock, kImageListedFolder, kImageListedFolderOpen);
  const struct {
    int upper, lower;
    const char* item;
  } cases[] = {
      {0, 0, "MiXed"}, {1, 0, "MIXED"}, {0, 1, "mixed"}, {1, 1, "MIXED"}};
  for (const auto& c : cases) {
    // Both flags are written in every case, because the options stay in the harness from one round
    // to the next.
    h.app.options.ItemsUpperCase = c.upper;
    h.app.options.ItemsLowerCase = c.lower;
    GenerateListing(h.app);
    EXPECT_EQ(h.listing.Content().paragraphs,
              Expected({{true, "Rock"}, {false, c.item}}))
        << c.upper << c.lower;
  }
  EXPECT_EQ(h.tree.GetText(rock), "Rock") << "the tree keeps its text";
}

TEST_F(ListingTest, AFolderWithoutMatchingFilesShowsOnlyWhenEmptyOnesAreAsked) {
  // d.mp3 is a folder: it matches but is never a file.
  h.disk.Make({"Rock/c.txt", "Rock/d.mp3/"});
  TreeItem rock = h.Open("Rock");
  // Marks the folder as listed although it adds no line yet, so the later calls need only generate
  // again to make its header appear.
  List(rock);
  EXPECT_EQ(h.listing.Content().paragraphs, Expected({}));

  h.app.options.IncludeEmptyFolders = 1;
  GenerateListing(h.app);
  EXPECT_EQ(h.listing.Content().paragraphs, Expected({{true, "Rock"}}));

  // An empty folder has nothing but its header to show, so without folder names it vanishes even
  // when empty folders are asked for.
  h.app.options.ListFolderNames = 0;
  GenerateListing(h.app);
  EXPECT_EQ(h.listing.Content().paragraphs, Expected({}));
}

TEST_F(ListingTest, FollowsTreeOrderAndFindsListedFoldersBelowUnlistedOnes) {
  h.disk.Make({"b/b.mp3", "a/a.mp3", "a/inner/deep/deep.mp3", "a/inner/i.mp3",
               "top.mp3"});
  TreeItem a = h.Open("a");
  TreeItem inner = h.Open("a/inner");
  TreeItem deep = h.Open("a/inner/deep");
  TreeItem b = h.Child(h.drive, "b");
  // "inner" stays unlisted between its listed parent and child.
  for (TreeItem node : {deep, b, a}) List(node);
  // Nothing of "inner" may appear, neither its header nor i.mp3, yet the walk has to pass through
  // it to reach "deep".
  ASSERT_EQ(h.tree.GetImage(inner), kImageFolder);

  EXPECT_EQ(h.listing.Content().paragraphs, Expected({{true, "a"},
                                                      {false, "a"},
                                                      {true, "deep"},
                                                      {false, "deep"},
                                                      {true, "b"},
                                                      {false, "b"}}));
  // One rebuild for each of the three List calls, and every one of them closed.
  EXPECT_EQ(h.listing.RebuildsEnded(), 3);
  EXPECT_FALSE(h.listing.InRebuild());
}

TEST_F(ListingTest, AListedDriveShowsItsTextWithOrWithoutFullPaths) {
  h.disk.Make({"top.mp3", "sub/ignored.mp3"});
  h.Visit(h.drive);
  List(h.drive);
  EXPECT_EQ(h.tree.GetImage(h.drive), kImageListedFixedDrive);
  // The drive's own text is already its full path, so both settings give the same header. The file
  // in "sub" stays out, because listing a folder does not list the folders below it.
  for (int full : {0, 1}) {
    h.app.options.CompletePathForFolderNames = full;
    GenerateListing(h.app);
    EXPECT_EQ(h.listing.Content().paragraphs,
              Expected({{true, h.disk.Root()}, {false, "top"}}));
  }
}

TEST_F(ListingTest, AFolderRemovedFromDiskContributesNothingAndTheWalkGoesOn) {
  h.disk.Make({"a/a.mp3", "gone/g.mp3", "z/z.mp3"});
  h.Visit(h.drive);
  for (const char* name : {"a", "gone", "z"}) List(h.Child(h.drive, name));
  // Deleted only after it was marked, so its node is still in the tree and the walk meets a listed
  // folder that can no longer be read. Not even its header may remain, and "z" after it must still
  // be listed.
  std::filesystem::remove_all(h.disk.Path("gone"));

  GenerateListing(h.app);

  EXPECT_EQ(h.listing.Content().paragraphs,
            Expected({{true, "a"}, {false, "a"}, {true, "z"}, {false, "z"}}));
}

TEST_F(ListingTest, NothingListedLeavesAnEmptyDocumentAndDropsHandEdits) {
  // The "\r" makes two paragraphs, so the check fails if any part of the old text outlives the
  // rebuild.
  h.listing.Insert("typed by hand\rsecond line");
  GenerateListing(h.app);
  EXPECT_EQ(h.listing.Content().paragraphs, Expected({}));
  EXPECT_EQ(h.listing.Length(), 0);
}

TEST_F(ListingTest, UsesTheStylesOfTheMoment) {
  h.disk.Make({"Rock/a.mp3"});
  h.app.FolderStyle.yHeight = 400;
  h.app.FolderStyle.szFaceName = "Serif";
  h.app.ItemStyle.dwEffects = CFE_ITALIC;
  // The styles were changed before this call, which generates the listing. Expected reads the same
  // two styles, so the comparison fails if the generator uses others.
  List(h.Open("Rock"));
  EXPECT_EQ(h.listing.Content().paragraphs,
            Expected({{true, "Rock"}, {false, "a"}}));
}

}  // namespace
}  // namespace tabulon::testing
