// Folders opened by path, as the command line and dropped folders do, over
// a real folder tree standing in as a drive.
#include "tree/open_folders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/commands.h"
#include "platform/file_system.h"
#include "tree/core_harness.h"
#include "tree/folder_tree.h"

#ifndef _WIN32
#include <sys/stat.h>

#include "faults/file_rights.h"
#endif

namespace tabulon::testing {
namespace {

using Texts = std::vector<std::string>;

class OpenFoldersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    h_.disk.Make({"Music/Rock/Live/live.mp3", "Music/Rock/rock.mp3",
                  "Music/Jazz/jazz.mp3", "Music/.cache/cached.mp3",
                  "Music/notes.txt", "Photos/"});
  }

  // The absolute path of a folder of the drive, without a trailing '/'.
  std::string PathOf(std::string relative) const {
    std::replace(relative.begin(), relative.end(), '/', h_.fs->Separator());
    std::string path = h_.disk.Root() + relative;
    if (path.back() == h_.fs->Separator()) path.pop_back();
    return path;
  }

  // The node at the end of a '/'-separated path from the drive, read only
  // from the tree as it stands.
  TreeItem NodeAt(std::string relative) const {
    TreeItem node = h_.drive;
    std::size_t start = 0;
    while (node != kNullItem && start < relative.size()) {
      std::size_t end = relative.find('/', start);
      if (end == std::string::npos) end = relative.size();
      node = h_.Child(node, relative.substr(start, end - start));
      start = end + 1;
    }
    return node;
  }

  Texts ListingLines() const {
    Texts lines;
    for (const Paragraph& paragraph : h_.listing.Content().paragraphs) {
      std::string line;
      for (const TextRun& run : paragraph.runs) line += run.text;
      lines.push_back(line);
    }
    return lines;
  }

  CoreHarness h_;
};

TEST_F(OpenFoldersTest, OpensEveryFolderDownToEachListsThemAndSelectsTheLast) {
  const Texts failed =
      OpenFolders(h_.app, {PathOf("Music/Rock/Live"), PathOf("Music/Jazz/")});
  EXPECT_TRUE(failed.empty());
  EXPECT_TRUE(h_.dialogs.errors.empty());

  // The drive and each folder on the way are read and open, as clicks down
  // to them leave them; their siblings are in the tree, unread.
  for (TreeItem node : {h_.drive, NodeAt("Music"), NodeAt("Music/Rock")}) {
    EXPECT_EQ(h_.tree.GetParam(node), 1u) << h_.tree.GetText(node);
    EXPECT_TRUE(h_.tree.IsExpanded(node)) << h_.tree.GetText(node);
  }
  EXPECT_EQ(h_.ChildTexts(h_.drive), (Texts{"Music", "Photos"}));
  EXPECT_EQ(h_.ChildTexts(NodeAt("Music")), (Texts{"Jazz", "Rock"}));
  EXPECT_EQ(h_.tree.GetParam(NodeAt("Photos")), 0u);

  // Listed as "&List Folder" lists them; nothing else is.
  const TreeItem live = NodeAt("Music/Rock/Live");
  const TreeItem jazz = NodeAt("Music/Jazz");
  EXPECT_EQ(h_.tree.GetImage(live), kImageListedFolder);
  EXPECT_EQ(h_.tree.GetSelectedImage(live), kImageListedFolderOpen);
  EXPECT_EQ(h_.tree.GetImage(jazz), kImageListedFolder);
  EXPECT_EQ(h_.tree.GetImage(NodeAt("Music/Rock")), kImageFolder);
  EXPECT_EQ(h_.tree.GetImage(h_.drive), kImageFixedDrive);
  EXPECT_EQ(ListingLines(),
            (Texts{"", "    Jazz", "jazz", "    Live", "live"}));

  EXPECT_EQ(h_.tree.GetSelection(), jazz);
}

TEST_F(OpenFoldersTest, AFolderOpenedAgainStaysListedOnce) {
  OpenFolders(h_.app, {PathOf("Music/Jazz")});
  const std::size_t nodes = h_.ChildTexts(NodeAt("Music")).size();
  OpenFolders(h_.app, {PathOf("Music/Jazz"), PathOf("Music/Jazz")});
  EXPECT_EQ(h_.ChildTexts(NodeAt("Music")).size(), nodes);
  EXPECT_EQ(h_.tree.GetImage(NodeAt("Music/Jazz")), kImageListedFolder);
  EXPECT_EQ(ListingLines(), (Texts{"", "    Jazz", "jazz"}));
}

TEST_F(OpenFoldersTest, ADriveIsListedItself) {
  h_.disk.MakeFile("top.mp3");
  OpenFolders(h_.app, {PathOf("")});
  EXPECT_EQ(h_.tree.GetImage(h_.drive), kImageListedFixedDrive);
  EXPECT_EQ(h_.tree.GetSelection(), h_.drive);
  EXPECT_EQ(ListingLines(), (Texts{"", "    " + h_.disk.Root(), "top"}));
}

#ifdef _WIN32
TEST_F(OpenFoldersTest, ANameInOtherLetterCaseFindsTheFolderOfTheTree) {
  OpenFolders(h_.app, {PathOf("Music/Jazz")});
  std::string path = PathOf("MUSIC/jazz");
  OpenFolders(h_.app, {path});
  EXPECT_EQ(h_.ChildTexts(h_.drive), (Texts{"Music", "Photos"}));
  EXPECT_EQ(h_.ChildTexts(NodeAt("Music")), (Texts{"Jazz", "Rock"}));
  EXPECT_EQ(h_.tree.GetSelection(), NodeAt("Music/Jazz"));
  EXPECT_TRUE(h_.dialogs.errors.empty());
}
#else
TEST_F(OpenFoldersTest, ALinkToAFolderOfTheTreeFindsItsNode) {
  // Hidden by its full stop, so not in the tree; the folder it leads to is.
  std::filesystem::create_directory_symlink("Jazz",
                                            h_.disk.Path("Music/.jazz"));
  OpenFolders(h_.app, {PathOf("Music/.jazz")});
  EXPECT_EQ(h_.ChildTexts(NodeAt("Music")), (Texts{"Jazz", "Rock"}));
  EXPECT_EQ(h_.tree.GetImage(NodeAt("Music/Jazz")), kImageListedFolder);
  EXPECT_EQ(h_.tree.GetSelection(), NodeAt("Music/Jazz"));
  EXPECT_EQ(ListingLines(), (Texts{"", "    Jazz", "jazz"}));
}
#endif

TEST_F(OpenFoldersTest, AFolderTheTreeDoesNotShowIsAddedInItsPlace) {
  // Hidden by its full stop, and one made after its parent was read.
  OpenFolders(h_.app, {PathOf("Music/Jazz")});
  h_.disk.MakeFile("Music/Blues/blues.mp3");
  OpenFolders(h_.app, {PathOf("Music/.cache"), PathOf("Music/Blues")});
  EXPECT_EQ(h_.ChildTexts(NodeAt("Music")),
            (Texts{".cache", "Blues", "Jazz", "Rock"}));
  EXPECT_EQ(h_.tree.GetImage(NodeAt("Music/.cache")), kImageListedFolder);
  EXPECT_EQ(ListingLines(), (Texts{"", "    .cache", "cached", "    Blues",
                                   "blues", "    Jazz", "jazz"}));
}

#ifndef _WIN32
TEST_F(OpenFoldersTest, AFolderOnNoDriveOfTheTreeComesUnderItsRoot) {
  // The drive of the tree is the temporary folder; "/" is not among them.
  const TreeItem node = OpenFolderPath(h_.app, "/");
  ASSERT_NE(node, kNullItem);
  EXPECT_EQ(h_.ChildTexts(h_.root), (Texts{h_.disk.Root(), "/"}));
  EXPECT_EQ(h_.tree.GetNextItem(node, Relation::kParent), h_.root);
  EXPECT_EQ(h_.tree.GetImage(node), h_.fs->GetDriveType("/") == DRIVE_FIXED
                                        ? kImageFixedDrive
                                        : kImageOtherDrive);
  EXPECT_EQ(h_.tree.GetParam(node), 1u);
}

TEST_F(OpenFoldersTest, ThoseThatCannotBeOpenedAreNamedInOneMessage) {
  h_.disk.Make({"Locked/inside/x.mp3", "Closed/y.mp3"});
  ASSERT_EQ(chmod(h_.disk.Path("Locked").c_str(), 0), 0);
  // Entered, but its names cannot be read.
  ASSERT_EQ(chmod(h_.disk.Path("Closed").c_str(), 0111), 0);
  PermissionsApply permissions;
  const bool rights_apply = CannotList(PathOf("Locked"));

  const Texts asked = {PathOf("Music/Gone"),      PathOf("Music/Jazz"),
                       PathOf("Music/notes.txt"), PathOf("Locked/inside"),
                       PathOf("Closed"),          PathOf("Music/Rock")};
  const Texts failed = OpenFolders(h_.app, asked);
  Texts expected = {asked[0], asked[2]};
  if (rights_apply) expected.insert(expected.end(), {asked[3], asked[4]});
  EXPECT_EQ(failed, expected);

  ASSERT_EQ(h_.dialogs.errors.size(), 1u);
  EXPECT_EQ(h_.dialogs.errors[0].caption, "Tabulon");
  const std::string denied = " cannot be read: Permission denied";
  const Texts reasons = {" does not exist", " is not a folder", denied, denied};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_NE(h_.dialogs.errors[0].text.find("\n" + expected[i] + reasons[i]),
              std::string::npos)
        << h_.dialogs.errors[0].text;
  }
  // The others open, and the last of them is selected.
  EXPECT_EQ(h_.tree.GetImage(NodeAt("Music/Jazz")), kImageListedFolder);
  EXPECT_EQ(h_.tree.GetSelection(), NodeAt("Music/Rock"));
  EXPECT_EQ(NodeAt("Music/Gone"), kNullItem);
  EXPECT_EQ(NodeAt("Music/notes.txt"), kNullItem);

  h_.dialogs.errors.clear();
  EXPECT_EQ(OpenFolders(h_.app, {PathOf("Nowhere")}), Texts{PathOf("Nowhere")});
  ASSERT_EQ(h_.dialogs.errors.size(), 1u);
  EXPECT_EQ(h_.dialogs.errors[0].text, "This folder could not be opened:\n\n" +
                                           PathOf("Nowhere") +
                                           " does not exist");

  chmod(h_.disk.Path("Locked").c_str(), 0755);
  chmod(h_.disk.Path("Closed").c_str(), 0755);
}

TEST(ResolveFolderTest, MakesPathsAbsoluteAndPlain) {
  const std::string here = std::filesystem::current_path().string();
  struct Case {
    std::string given;
    std::string expected;
  };
  for (const Case& c : std::vector<Case>{
           {"a/b/", here + "/a/b"},
           {"./a/../b", here + "/b"},
           {"/x//y/", "/x/y"},
           {"/", "/"},
           {"", ""},
       }) {
    EXPECT_EQ(ResolveFolder(c.given), c.expected) << c.given;
  }
}

#endif

}  // namespace
}  // namespace tabulon::testing
