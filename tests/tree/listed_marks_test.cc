#include "tree/listed_marks.h"

#include <gtest/gtest.h>

#if !defined(_WIN32)
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/commands.h"
#include "listing/listing_generator.h"
#include "platform/progress.h"
#include "tree/core_harness.h"

namespace tabulon::testing {
namespace {

// The memory tree, noting the order in which the walk touches nodes.
class RecordingTreeView : public MemoryTreeView {
 public:
  std::vector<std::string> first_expanded;  // each node once
  std::vector<std::string> marked;          // every SetImages

  void Expand(TreeItem item, ExpandAction action) override {
    std::string text = GetText(item);
    // A linear search over a vector keeps the order of first visits, which a set would lose. Nodes
    // are told apart by text alone, so the folders of a test need distinct names.
    if (std::find(first_expanded.begin(), first_expanded.end(), text) ==
        first_expanded.end()) {
      first_expanded.push_back(text);
    }
    MemoryTreeView::Expand(item, action);
  }
  void SetImages(TreeItem item, int image, int selected_image) override {
    // Calls made by a test itself are noted too, so a test clears this list just before the walk
    // it wants to see.
    marked.push_back(GetText(item));
    MemoryTreeView::SetImages(item, image, selected_image);
  }
};

// Notes what a walk or rebuild tells the user, and stops at a given step.
class RecordingProgress : public Progress {
 public:
  std::vector<std::string> steps;
  std::vector<std::string> unreadable;
  std::vector<std::string> events;
  std::size_t stop_at = 0;  // the step that answers stop; 0 for none

  void Begin(Work work) override {
    events.push_back(work == Work::kWalk ? "walk" : "rebuild");
  }
  bool Step(std::string_view folder) override {
    steps.emplace_back(folder);
    // The step is stored before the comparison, so the count starts at 1: with stop_at 4 the
    // fourth call answers false. A stop_at of 0 never matches, as the size is at least 1 here.
    return steps.size() != stop_at;
  }
  void End() override { events.push_back("end"); }
  void CannotRead(std::string_view folder) override {
    unreadable.emplace_back(folder);
  }
};

// One starting image and what each of the two commands makes of it. An image that is already
// listed, or that can never be listed, has -1 where the command must do nothing.
struct MarkCase {
  int before;
  int after_list;    // -1: ListFolder leaves it
  int after_unlist;  // -1: UnListFolder leaves it
};

TEST(ListFolderTest, ChangesThePairByTheTableAndRebuildsOnlyAfterAChange) {
  const MarkCase cases[] = {
      {kImageFolder, kImageListedFolder, -1},
      {kImageFixedDrive, kImageListedFixedDrive, -1},
      {kImageOtherDrive, kImageListedOtherDrive, -1},
      {kImageListedFolder, -1, kImageFolder},
      {kImageListedFixedDrive, -1, kImageFixedDrive},
      {kImageListedOtherDrive, -1, kImageOtherDrive},
      {kImageCatalog, kImageListedCatalog, -1},
      {kImageListedCatalog, -1, kImageCatalog},
      {kImageComputer, -1, -1},
  };
  for (const MarkCase& c : cases) {
    for (bool list : {true, false}) {
      SCOPED_TRACE(::testing::Message()
                   << "image " << c.before << (list ? " list" : " unlist"));
      CoreHarness h;
      h.tree.SetImages(h.drive, c.before, PartnerImage(c.before));
      h.app.tree_state.CurrentNode = h.drive;
      int clears = h.listing.ClearCalls();

      EXPECT_EQ(list ? ListFolder(h.app) : UnListFolder(h.app),
                (list ? c.after_list : c.after_unlist) >= 0);
      EXPECT_EQ(h.listing.ClearCalls(), clears) << "the command layer rebuilds";
      h.tree.SetImages(h.drive, c.before, PartnerImage(c.before));
      DispatchCommand(h.app, list ? kCmdListFolder : kCmdUnListFolder);

      int expected = list ? c.after_list : c.after_unlist;
      int image = expected < 0 ? c.before : expected;
      EXPECT_EQ(h.tree.GetImage(h.drive), image);
      EXPECT_EQ(h.tree.GetSelectedImage(h.drive), PartnerImage(image));
      EXPECT_EQ(h.listing.ClearCalls() - clears, expected < 0 ? 0 : 1);
    }
  }
}

TEST(ListFolderTest, ListingTwiceRebuildsOnce) {
  CoreHarness h;
  h.disk.Make({"Rock/a.mp3"});
  h.app.tree_state.CurrentNode = h.Open("Rock");
  DispatchCommand(h.app, kCmdListFolder);
  DispatchCommand(h.app, kCmdListFolder);
  EXPECT_EQ(h.listing.ClearCalls(), 1);
  EXPECT_EQ(h.listing.PlainText(), "\r    Rock\ra");
}

// A folder with two branches of unequal depth: a holds a1 and a2, a2 holds x, and b is empty. That
// makes five folders below top; song.mp3 gets no node. Opening top in SetUp puts a and b in the
// tree before a test starts.
class MarkSubFoldersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    h.disk.Make({"top/a/a1/", "top/a/a2/x/", "top/b/", "top/song.mp3"});
    top = h.Open("top");
  }
  // Collects the nodes below top, without top itself, using a stack instead of recursion. The last
  // child comes off first, so the result is not in tree order and suits only checks made node by
  // node.
  std::vector<TreeItem> Descendants() {
    std::vector<TreeItem> all;
    std::vector<TreeItem> pending = h.tree.Children(top);
    while (!pending.empty()) {
      TreeItem item = pending.back();
      pending.pop_back();
      all.push_back(item);
      for (TreeItem child : h.tree.Children(item)) pending.push_back(child);
    }
    return all;
  }

  BasicCoreHarness<RecordingTreeView> h;
  TreeItem top = kNullItem;
};

// Entering goes parent first, marking goes children first: a is entered before a1 and a2 but
// marked after both. A folder therefore gets its mark only once everything below it is done.
TEST_F(MarkSubFoldersTest, EntersInPreOrderAndMarksInPostOrderToFullDepth) {
  h.tree.Expand(top, ExpandAction::kCollapse);  // a loaded node, closed
  h.app.tree_state.CurrentNode = top;
  // SetUp and the collapse above already went through this view, so both logs are emptied to hold
  // the walk alone.
  h.tree.first_expanded.clear();
  h.tree.marked.clear();

  MarkSubFolders(h.app, true);

  EXPECT_EQ(h.tree.first_expanded,
            (std::vector<std::string>{"a", "a1", "a2", "x", "b"}));
  EXPECT_EQ(h.tree.marked,
            (std::vector<std::string>{"a1", "x", "a2", "a", "b"}));
  auto all = Descendants();
  EXPECT_EQ(all.size(), 5u);
  for (TreeItem node : all) {
    // A param of 1 says the folder's children have been read. The walk has to read a1, x and b as
    // well, though they turn out to be empty.
    EXPECT_EQ(h.tree.GetParam(node), 1u) << h.tree.GetText(node);
    EXPECT_EQ(h.tree.GetImage(node), kImageListedFolder);
    EXPECT_EQ(h.tree.GetSelectedImage(node), kImageListedFolderOpen);
  }
  EXPECT_TRUE(h.tree.IsExpanded(h.Child(top, "a")));
  EXPECT_TRUE(h.tree.IsExpanded(h.Child(h.Child(top, "a"), "a2")));
  // The node itself keeps its mark and stays closed.
  EXPECT_EQ(h.tree.GetImage(top), kImageFolder);
  // The walk goes through the children of top without opening top for the user, while the folders
  // it entered below stay open.
  EXPECT_FALSE(h.tree.IsExpanded(top));
  EXPECT_EQ(h.app.tree_state.CurrentNode, top);
}

// The node's own mark belongs to the user, so unlisting what lies below must leave it alone.
TEST_F(MarkSubFoldersTest, UnlistingClearsEveryMarkBelowButNotTheNode) {
  h.app.tree_state.CurrentNode = top;
  MarkSubFolders(h.app, true);
  // Marked by hand, since the walk never marks its own top; without this the last check could not
  // tell whether unlisting had touched it.
  h.tree.SetImages(top, kImageListedFolder, kImageListedFolderOpen);

  MarkSubFolders(h.app, false);

  for (TreeItem node : Descendants()) {
    EXPECT_EQ(h.tree.GetImage(node), kImageFolder) << h.tree.GetText(node);
    EXPECT_EQ(h.tree.GetSelectedImage(node), kImageFolderOpen);
  }
  EXPECT_EQ(h.tree.GetImage(top), kImageListedFolder);
}

TEST_F(MarkSubFoldersTest, AStopLeavesMarkedWhatWasWalkedWhole) {
  RecordingProgress progress;
  // The fourth step is x, at the bottom of the first branch, so the stop comes while a and a2 are
  // entered but not finished and b is not yet reached.
  progress.stop_at = 4;
  h.app.progress = &progress;
  h.app.tree_state.CurrentNode = top;
  h.tree.marked.clear();

  MarkSubFolders(h.app, true);

  EXPECT_EQ(progress.steps, (std::vector<std::string>{
                                h.PathOf("top/a"), h.PathOf("top/a/a1"),
                                h.PathOf("top/a/a2"), h.PathOf("top/a/a2/x")}));
  // The end is reported after a stop too, so every begin has its end.
  EXPECT_EQ(progress.events, (std::vector<std::string>{"walk", "end"}));
  // Only a1 was left before the stop; the folder the stop came at is not
  // read.
  EXPECT_EQ(h.tree.marked, (std::vector<std::string>{"a1"}));
  EXPECT_EQ(h.tree.GetParam(h.Child(h.Child(h.Child(top, "a"), "a2"), "x")),
            0u);
  EXPECT_EQ(h.tree.GetParam(h.Child(top, "b")), 0u);

  // The rebuild after it lists exactly what is marked.
  h.disk.Make({"top/a/a1/song.mp3", "top/b/other.mp3"});
  GenerateListing(h.app);
  // The empty first paragraph, a1 and its song. The file in b stays out because the walk never got
  // to mark b.
  ASSERT_EQ(h.listing.Content().paragraphs.size(), 3u);
  EXPECT_EQ(h.listing.Content().paragraphs[1].runs.back().text, "    a1");
}

TEST_F(MarkSubFoldersTest, AFolderThatCannotBeEnteredIsStillMarked) {
  // Removed after SetUp has read top, so the node a is still in the tree while its folder is gone
  // from the disk.
  std::filesystem::remove_all(h.disk.Path("top/a"));
  RecordingProgress progress;
  h.app.progress = &progress;
  h.app.tree_state.CurrentNode = top;
  MarkSubFolders(h.app, true);
  // Reported once, and the walk goes on: b, which comes after a, is still marked below.
  EXPECT_EQ(progress.unreadable, (std::vector<std::string>{h.PathOf("top/a")}));
  TreeItem a = h.Child(top, "a");
  EXPECT_EQ(h.tree.GetImage(a), kImageListedFolder);
  // Still 0, so the folder does not count as read although it bears the listed mark.
  EXPECT_EQ(h.tree.GetParam(a), 0u);
  EXPECT_TRUE(h.tree.Children(a).empty());
  EXPECT_EQ(h.tree.GetImage(h.Child(top, "b")), kImageListedFolder);
}

TEST_F(MarkSubFoldersTest, KeepsToTheDepthAndReadsNoFolderAtTheLastLevel) {
  const struct {
    int depth;
    std::vector<std::string> marked;
    std::vector<std::string> read;
  } cases[] = {
      {1, {"a", "b"}, {}},
      {2, {"a1", "a2", "a", "b"}, {"a", "b"}},
      {3, {"a1", "x", "a2", "a", "b"}, {"a", "a1", "a2", "b"}},
  };
  for (const auto& c : cases) {
    BasicCoreHarness<RecordingTreeView> fresh;
    fresh.disk.Make({"top/a/a1/", "top/a/a2/x/y/", "top/b/"});
    const TreeItem from = fresh.Open("top");
    fresh.app.walk.MaxDepth = c.depth;
    fresh.app.tree_state.CurrentNode = from;
    fresh.tree.first_expanded.clear();
    MarkSubFolders(fresh.app, true);
    EXPECT_EQ(fresh.tree.marked, c.marked) << c.depth;
    EXPECT_EQ(fresh.tree.first_expanded, c.read) << c.depth;
    // Unlisting clears every mark, deeper ones too.
    for (const std::string& below : {"top/a/a2/x/y", "top/b"}) {
      fresh.tree.SetImages(fresh.Open(below), kImageListedFolder,
                           kImageListedFolderOpen);
    }
    fresh.app.tree_state.CurrentNode = from;
    MarkSubFolders(fresh.app, false);
    EXPECT_EQ(fresh.tree.GetImage(fresh.Open("top/a/a2/x/y")), kImageFolder);
  }
}

TEST_F(MarkSubFoldersTest, SkippedFoldersAreNeitherReadMarkedNorListed) {
  h.disk.Make({"top/a/a1/one.mp3", "top/a/a2/x/two.mp3", "top/b/three.mp3",
               "top/song.mp3"});
  h.app.walk.SkipFolders = "A2; b";  // the platform's matching: any case
  h.app.tree_state.CurrentNode = top;
  h.tree.first_expanded.clear();
  MarkSubFolders(h.app, true);
  EXPECT_EQ(h.tree.marked, (std::vector<std::string>{"a1", "a"}));
  EXPECT_EQ(h.tree.first_expanded, (std::vector<std::string>{"a", "a1"}));
  const TreeItem a2 = h.Child(h.Child(top, "a"), "a2");
  EXPECT_EQ(h.tree.GetParam(a2), 0u);

  // Marked by hand, a skipped folder is still left out of the listing.
  h.tree.SetImages(top, kImageListedFolder, kImageListedFolderOpen);
  h.tree.SetImages(h.Child(top, "b"), kImageListedFolder,
                   kImageListedFolderOpen);
  GenerateListing(h.app);
  EXPECT_EQ(h.Lines(),
            (std::vector<std::string>{"", "    top", "song", "    a1", "one"}));
}

TEST_F(MarkSubFoldersTest, DoesNothingBelowANodeWithoutChildren) {
  TreeItem b = h.Child(top, "b");
  // Visiting b reads it, so the tree knows it to be empty before the walk is asked to start there.
  h.Visit(b);
  h.app.tree_state.CurrentNode = b;
  h.tree.marked.clear();
  int clears = h.listing.ClearCalls();
  MarkSubFolders(h.app, true);
  EXPECT_TRUE(h.tree.marked.empty());
  EXPECT_EQ(h.listing.ClearCalls(), clears) << "the caller rebuilds";
}

#if !defined(_WIN32)
// Mounts of this process's own, gone with it.
std::string MountPseudo(const std::string& dir, const char* type) {
  // Tries a mount of its own first and falls back to binding the system's /proc or /sys, which may
  // work where a new mount is refused. Returns an empty string on success, otherwise the reason
  // for the skip message.
  if (mount(type, dir.c_str(), type, 0, nullptr) == 0) return "";
  const std::string source =
      std::string("/") + (type[0] == 'p' ? "proc" : "sys");
  if (mount(source.c_str(), dir.c_str(), nullptr, MS_BIND, nullptr) == 0) {
    return "";
  }
  return std::string("cannot mount ") + type + ": " + std::strerror(errno);
}

TEST(MarkSubFoldersPseudoTest, PseudoFileSystemsBelowAreNotWalked) {
  CoreHarness h;
  h.disk.Make({"top/a/x.mp3", "top/proc/", "top/sys/"});
  // The order matters: the process first gets a mount namespace of its own, and only then is
  // everything in it made private, so the mounts below do not spread to the rest of the system.
  // Both calls need rights that an ordinary user may lack, hence the skip.
  if (unshare(CLONE_NEWNS) != 0 ||
      mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
    GTEST_SKIP() << "no mount namespace here: " << std::strerror(errno);
  }
  for (const auto& [dir, type] :
       {std::pair{"top/proc", "proc"}, std::pair{"top/sys", "sysfs"}}) {
    std::string why = MountPseudo(h.disk.Path(dir).string(), type);
    if (!why.empty()) GTEST_SKIP() << why;
  }
  TreeItem top = h.Open("top");
  h.app.tree_state.CurrentNode = top;
  MarkSubFolders(h.app, true);

  EXPECT_EQ(h.tree.GetImage(h.Child(top, "a")), kImageListedFolder);
  for (const char* name : {"proc", "sys"}) {
    TreeItem pseudo = h.Child(top, name);
    // The folders do appear in the tree; it is only the walk that passes them by, leaving them
    // unmarked and unread.
    ASSERT_NE(pseudo, kNullItem) << name;
    EXPECT_EQ(h.tree.GetImage(pseudo), kImageFolder) << name;
    EXPECT_TRUE(h.tree.Children(pseudo).empty()) << name;
    // By hand it still opens.
    h.Visit(pseudo);
    EXPECT_FALSE(h.tree.Children(pseudo).empty()) << name;
  }
  // MNT_DETACH takes the mount out of the tree at once even if something still uses it, where a
  // plain unmount would fail as busy.
  umount2(h.disk.Path("top/proc").c_str(), MNT_DETACH);
  umount2(h.disk.Path("top/sys").c_str(), MNT_DETACH);
}

TEST(MarkSubFoldersBindTest,
     FoldersMountedBelowOrBesideThemselvesAreNotWalked) {
  CoreHarness h;
  h.disk.Make({"top/a/b/up/", "top/a/x.mp3", "top/side/", "top/z/"});
  if (unshare(CLONE_NEWNS) != 0 ||
      mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
    GTEST_SKIP() << "no mount namespace here: " << std::strerror(errno);
  }
  // No link to see through: the same folder, mounted again.
  const std::pair<const char*, const char*> binds[] = {
      {"top", "top/a/b/up"},  // the walk's top, below itself
      {"top/a", "top/side"},  // a folder the walk entered, beside
      {"top/a/b", "top/z"},   // one it entered, further down the order
  };
  // A bind mount shows the same folder under a second path, and neither path resolves to the
  // other. Comparing paths therefore cannot reveal that the walk has been there before.
  for (const auto& [from, onto] : binds) {
    if (mount(h.disk.Path(from).c_str(), h.disk.Path(onto).c_str(), nullptr,
              MS_BIND, nullptr) != 0) {
      GTEST_SKIP() << "cannot bind " << from << ": " << std::strerror(errno);
    }
  }
  alarm(60);  // a walk that does not end fails instead of hanging
  TreeItem top = h.Open("top");
  h.app.tree_state.CurrentNode = top;
  MarkSubFolders(h.app, true);
  // Cancels the pending alarm; left running, its signal would end the whole process during some
  // later test.
  alarm(0);

  TreeItem a = h.Child(top, "a");
  TreeItem b = h.Child(a, "b");
  EXPECT_EQ(h.tree.GetImage(a), kImageListedFolder);
  EXPECT_EQ(h.tree.GetImage(b), kImageListedFolder);
  // The repeated folders have nodes but keep the plain image and no children, so they were neither
  // marked nor read.
  for (TreeItem again :
       {h.Child(b, "up"), h.Child(top, "side"), h.Child(top, "z")}) {
    ASSERT_NE(again, kNullItem);
    EXPECT_EQ(h.tree.GetImage(again), kImageFolder) << h.tree.GetText(again);
    EXPECT_TRUE(h.tree.Children(again).empty()) << h.tree.GetText(again);
  }
  for (const auto& [from, onto] : binds) {
    umount2(h.disk.Path(onto).c_str(), MNT_DETACH);
  }
}
#endif

// A chain of single folders, each named d, to show that depth alone does not stop the walk.
TEST(MarkSubFoldersDeepTest, WalksATreeTwoHundredFoldersDeep) {
  CoreHarness h;
  // As deep as the platform allows, up to 200: Windows paths may stop at
  // MAX_PATH.
  int made = 0;
  std::filesystem::path path = h.disk.Path("");
  // A failed creation leaves the loop before the increment, so made counts just the folders that
  // exist.
  for (std::error_code ec; made < 200; ++made) {
    path /= "d";
    if (!std::filesystem::create_directory(path, ec)) break;
  }
#if !defined(_WIN32)
  ASSERT_EQ(made, 200);
#endif
  // Reads the drive first, so that the first d is in the tree; the walk does nothing below a node
  // without children.
  h.Visit(h.drive);
  h.app.tree_state.CurrentNode = h.drive;

  MarkSubFolders(h.app, true);

  int depth = 0;
  // Follows the chain down until there is no further child. The depth reached is compared with the
  // number made, so a walk that ended early is noticed.
  for (TreeItem node = h.Child(h.drive, "d"); node != kNullItem;
       node = h.Child(node, "d")) {
    EXPECT_EQ(h.tree.GetImage(node), kImageListedFolder);
    ++depth;
  }
#if !defined(_WIN32)
  EXPECT_EQ(depth, made);
#else
  EXPECT_GT(depth, 0);  // entering stops where the current folder cannot go
#endif
}

}  // namespace
}  // namespace tabulon::testing
