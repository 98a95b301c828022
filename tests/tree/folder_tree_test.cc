#include "tree/folder_tree.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <system_error>

#include "support/name_table.h"
#include "text/name_order.h"
#include "tree/core_harness.h"

namespace tabulon::testing {
namespace {

TEST(PartnerImageTest, FoldersOpenWhileSelectedOthersKeepTheirPicture) {
  // Each pair is an image and its expected partner: 0 and 4 give 1 and 5, the others give
  // themselves.
  const int pairs[][2] = {{0, 1}, {4, 5}, {2, 2}, {3, 3},
                          {6, 6}, {7, 7}, {8, 8}};
  for (const auto& pair : pairs) {
    EXPECT_EQ(PartnerImage(pair[0]), pair[1]) << "image " << pair[0];
  }
}

TEST(BuildFolderPathTest, JoinsTextsWithOneSeparatorAndEntersTheFolder) {
  CoreHarness h;
  h.disk.Make({"Music/Live/"});
  TreeItem live = h.Open("Music/Live");
  ASSERT_NE(live, kNullItem);

  // Open left the program inside Live. Building the drive's path moves it out again, so the call
  // for Live below has to enter the folder itself.
  EXPECT_TRUE(BuildFolderPath(h.app, h.drive));
  EXPECT_EQ(h.app.tree_state.FolderPath, h.disk.Root());

  EXPECT_TRUE(BuildFolderPath(h.app, live));
  EXPECT_EQ(h.app.tree_state.FolderPath, h.PathOf("Music/Live"));
  // Comparing the folders rather than their texts holds even when the temporary directory is
  // reached through a link and the system spells the path differently.
  EXPECT_EQ(std::filesystem::equivalent(std::filesystem::current_path(),
                                        h.disk.Path("Music/Live")),
            true);
}

TEST(BuildFolderPathTest, FailsForAFolderThatVanishedButStillBuildsThePath) {
  CoreHarness h;
  h.disk.Make({"gone/"});
  // The node has to be made while the folder still exists, because the tree learns of folders by
  // reading the disk.
  TreeItem gone = h.Open("gone");
  BuildFolderPath(h.app, h.drive);  // Windows keeps the current folder
  std::filesystem::remove(h.disk.Path("gone"));

  EXPECT_FALSE(BuildFolderPath(h.app, gone));
  EXPECT_EQ(h.app.tree_state.FolderPath, h.PathOf("gone"));
}

TEST(PopulateFolderTest, InsertsSubfoldersSortedAndSkipsFilesAndDotFolders) {
  CoreHarness h;
  h.disk.Make({"gamma/", "Alpha/", "delta/", "Beta/", ".git/", ".config/",
               "song.mp3", "notes.txt"});
  h.Visit(h.drive);

  EXPECT_EQ(h.ChildTexts(h.drive),
            (std::vector<std::string>{"Alpha", "Beta", "delta", "gamma"}));
  for (TreeItem child : h.tree.Children(h.drive)) {
    EXPECT_EQ(h.tree.GetImage(child), kImageFolder);
    EXPECT_EQ(h.tree.GetSelectedImage(child), kImageFolderOpen);
    // A param of 0 leaves each child to be read on its own first visit.
    EXPECT_EQ(h.tree.GetParam(child), 0u) << "children stay unloaded";
  }
  EXPECT_EQ(h.tree.GetParam(h.drive), 1u);
  EXPECT_TRUE(h.tree.IsExpanded(h.drive));
}

TEST(PopulateFolderTest, HiddenFoldersShowOnlyWhenIncluded) {
  CoreHarness h;
  h.disk.Make({"Alpha/", ".git/", "..more/", ".hidden.mp3"});
  h.app.walk.IncludeHiddenFolders = 1;
  h.Visit(h.drive);
  EXPECT_EQ(h.ChildTexts(h.drive),
            (std::vector<std::string>{"..more", ".git", "Alpha"}));
}

TEST(PopulateFolderTest, FoldersComeInNameOrder) {
  CoreHarness h;
  std::vector<std::string> names = AllTableNames();
  for (const std::string& name : names) h.disk.MakeDir(name);
  h.Visit(h.drive);

  const std::vector<std::string> shown = h.ChildTexts(h.drive);
  // The two checks complement each other. RowsInOrder compares with the hand-written table,
  // leaving out the order of rows that need a locale; the comparison with SortByName below also
  // covers names from different rows.
  EXPECT_TRUE(RowsInOrder(shown, false));
  SortByName(names,
             [](const std::string& n) -> const std::string& { return n; });
  EXPECT_EQ(shown, names);
}

TEST(PopulateFolderTest, AnEmptyFolderIsLoadedWithoutChildren) {
  CoreHarness h;
  h.disk.Make({"empty/"});
  TreeItem empty = h.Open("empty");
  // The param is what tells an empty folder that was read from one not yet visited, since neither
  // has children.
  EXPECT_EQ(h.tree.GetParam(empty), 1u);
  EXPECT_TRUE(h.tree.Children(empty).empty());
  EXPECT_FALSE(h.tree.IsExpanded(empty));
}

TEST(PopulateFolderTest, ALoadedFolderIsNeverReadOrOpenedAgain) {
  CoreHarness h;
  h.disk.Make({"a/one/"});
  TreeItem a = h.Open("a");
  ASSERT_EQ(h.ChildTexts(a), std::vector<std::string>{"one"});
  h.tree.Expand(a, ExpandAction::kCollapse);
  // Added after the first load, so "two" would show up below if the folder were read again.
  h.disk.Make({"a/two/"});

  h.Visit(a);

  EXPECT_EQ(h.ChildTexts(a), std::vector<std::string>{"one"});
  EXPECT_FALSE(h.tree.IsExpanded(a)) << "a collapsed node stays collapsed";
}

TEST(PopulateFolderTest, AFolderThatCannotBeEnteredStaysUnloadedAndIsRetried) {
  CoreHarness h;
  h.disk.Make({"late/", "file/"});
  h.Visit(h.drive);
  TreeItem late = h.Child(h.drive, "late");
  TreeItem file = h.Child(h.drive, "file");
  // The visit to the drive made it the current folder, so neither of these is in use when removed.
  // Both are empty, as remove requires.
  std::filesystem::remove(h.disk.Path("late"));
  std::filesystem::remove(h.disk.Path("file"));
  h.disk.MakeFile("file");  // a file where the folder was

  for (TreeItem node : {late, file}) {
    h.Visit(node);
    // Staying at 0 is what lets a later visit try again; a param of 1 would leave the node empty
    // for good.
    EXPECT_EQ(h.tree.GetParam(node), 0u) << h.tree.GetText(node);
    EXPECT_TRUE(h.tree.Children(node).empty());
  }

  // Like a disc put into the drive: the next visit loads it.
  h.disk.Make({"late/inner/"});
  h.Visit(late);
  EXPECT_EQ(h.tree.GetParam(late), 1u);
  EXPECT_EQ(h.ChildTexts(late), std::vector<std::string>{"inner"});
}

TEST(PopulateFolderTest, TheRootIsOpenedOnceAndNeverReadFromDisk) {
  CoreHarness h;
  // A fresh root, as at start: unloaded and closed.
  h.tree.SetParam(h.root, 0);
  // The harness has already marked the root loaded and expanded it, so both are undone here.
  h.tree.Expand(h.root, ExpandAction::kCollapse);
  h.disk.Make({"folder/"});
  // The path points at a folder that does have a subfolder, so reading the disk for the root by
  // mistake would add a second child next to the drive.
  h.app.tree_state.FolderPath = h.disk.Root();

  PopulateFolder(h.app, h.root);
  EXPECT_EQ(h.tree.GetParam(h.root), 1u);
  EXPECT_TRUE(h.tree.IsExpanded(h.root));
  EXPECT_EQ(h.tree.Children(h.root), std::vector<TreeItem>{h.drive});
  EXPECT_TRUE(h.tree.Children(h.drive).empty());

  h.tree.Expand(h.root, ExpandAction::kCollapse);
  PopulateFolder(h.app, h.root);
  // With the param now 1, a second call must leave the user's collapse alone.
  EXPECT_FALSE(h.tree.IsExpanded(h.root));
}

TEST(PopulateFolderTest, NewFoldersUnderAListedFolderEnterUnlisted) {
  CoreHarness h;
  h.disk.Make({"listed/sub/"});
  h.Visit(h.drive);
  TreeItem listed = h.Child(h.drive, "listed");
  // The parent gets the listed pictures before its children are inserted, so the checks below
  // would catch a child that copied them.
  h.tree.SetImages(listed, kImageListedFolder, kImageListedFolderOpen);
  h.Visit(listed);
  TreeItem sub = h.Child(listed, "sub");
  EXPECT_EQ(h.tree.GetImage(sub), kImageFolder);
  EXPECT_EQ(h.tree.GetSelectedImage(sub), kImageFolderOpen);
}

// A link back to an ancestor would make the tree endless.
TEST(PopulateFolderTest, AFolderThatIsItsOwnAncestorIsShownButNeverLoaded) {
  CoreHarness h;
  h.disk.Make({"a/b/", "other/x/"});
  std::error_code ec;
  std::filesystem::create_directory_symlink(h.disk.Path("a"),
                                            h.disk.Path("a/b/up"), ec);
  // Failure of the first link is taken to mean that links are not possible here and skips the
  // test. Once one has worked, the second must work too.
  if (ec) GTEST_SKIP() << "links cannot be made here: " << ec.message();
  std::filesystem::create_directory_symlink(h.disk.Path("other"),
                                            h.disk.Path("a/b/side"), ec);
  ASSERT_FALSE(ec);

  TreeItem b = h.Open("a/b");
  // Both links appear as subfolders, since loading is refused only when the looping one is
  // visited.
  EXPECT_EQ(h.ChildTexts(b), (std::vector<std::string>{"side", "up"}));

  TreeItem up = h.Child(b, "up");
  // The link leads to a, which is already above it on the way down from the drive, so loading it
  // would show b and up again without end.
  h.Visit(up);
  EXPECT_TRUE(h.tree.Children(up).empty());
  EXPECT_FALSE(h.tree.IsExpanded(up));

  // A link to a folder elsewhere is an ordinary folder.
  TreeItem side = h.Child(b, "side");
  h.Visit(side);
  EXPECT_EQ(h.ChildTexts(side), std::vector<std::string>{"x"});
}

}  // namespace
}  // namespace tabulon::testing
