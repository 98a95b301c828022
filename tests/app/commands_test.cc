#include "app/commands.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/tree_interaction.h"
#include "platform/memory/memory_rich_text.h"
#include "platform/memory/memory_tree_view.h"
#include "platform/memory/scripted_dialogs.h"
#include "state/app.h"
#include "support/scratch_key_store.h"
#include "support/temp_drive.h"
#include "tree/folder_tree.h"

namespace tabulon {
namespace {

using testing::TempDrive;

// Matches no file or folder the fixture makes, so finding it in the listing means that
// AddHandEdit's text is still there.
constexpr char kHandEdit[] = "typed by hand";

// The whole program's logic over the in-memory controls, on a real drive.
class DispatchTest : public ::testing::Test {
 protected:
  DispatchTest() {
    // One file on each of three levels, so the listing shows which levels a command reached: a for
    // Music, b for Live, c for Deep.
    disk_.Make({"Music/a.mp3", "Music/Live/b.mp3", "Music/Live/Deep/c.mp3"});
    // Counts the call and answers as a cancelled dialog, so the font stays unchanged.
    dialogs_.choose_font = [this](LOGFONT&, COLORREF&) {
      ++fonts_;
      return false;
    };
    dialogs_.print_dialog = [this]() -> std::optional<PrintChoice> {
      ++prints_;
      return std::nullopt;
    };
    dialogs_.dialog_box = [this](int resource, DialogProcedure&) {
      dialog_resources_.push_back(resource);
      return std::intptr_t{0};
    };
    // Set before StartUp, so that whatever the tree reports while starting already reaches the
    // app.
    tree_.SetNotificationSink([this](const TreeNotification& notification) {
      HandleTreeNotification(app_, notification);
    });
    StartUp(app_);
    // The order matters: a folder's children exist in the tree only after it has been visited, so
    // each right click has to come before the GetNextItem below it. Music is clicked last and is
    // the target of the commands; Live is found but never opened.
    drive_ = tree_.GetNextItem(app_.tree_state.RootNode, Relation::kChild);
    RightClick(drive_);
    music_ = tree_.GetNextItem(drive_, Relation::kChild);
    RightClick(music_);
    live_ = tree_.GetNextItem(music_, Relation::kChild);
  }

  void RightClick(TreeItem item) {
    // The notification carries no item, so the cursor must be on the item first for the handler to
    // find it.
    tree_.SetCursor(*tree_.PointOf(item));
    HandleTreeNotification(app_, {kNmRClick, kNullItem});
  }

  void AddHandEdit() {
    listing_.SetSelection({-1, -1});
    // Goes straight into the control without the app knowing, so only a rebuild of the listing
    // takes it away.
    listing_.Insert(kHandEdit);
  }

  bool HandEditKept() const {
    return listing_.PlainText().find(kHandEdit) != std::string::npos;
  }

  TempDrive disk_;
  std::unique_ptr<FileSystem> fs_ = disk_.MakeFileSystem();
  MemoryTreeView tree_;
  MemoryRichText listing_;
  testing::ScratchKeyStore store_;
  ScriptedDialogs dialogs_;
  App app_{tree_, listing_, *fs_, store_.store(), dialogs_};
  TreeItem drive_ = kNullItem;
  TreeItem music_ = kNullItem;
  TreeItem live_ = kNullItem;
  int fonts_ = 0;
  int prints_ = 0;
  std::vector<int> dialog_resources_;
};

TEST_F(DispatchTest, StartUpShowsTheDriveUnderTheOpenSelectedRoot) {
  MemoryTreeView tree;
  MemoryRichText listing;
  ScriptedDialogs dialogs;
  App app{tree, listing, *fs_, store_.store(), dialogs};
  tree.SetNotificationSink([&app](const TreeNotification& notification) {
    HandleTreeNotification(app, notification);
  });
  StartUp(app);
  const TreeItem root = app.tree_state.RootNode;
  EXPECT_EQ(tree.GetText(root), kRootText);
  EXPECT_TRUE(tree.IsExpanded(root));
  EXPECT_EQ(tree.GetSelection(), root);
  EXPECT_EQ(app.tree_state.CurrentNode, kNullItem);
  ASSERT_EQ(tree.Children(root).size(), 1u);
  const TreeItem drive = tree.Children(root)[0];
  EXPECT_EQ(tree.GetText(drive), disk_.Root());
  EXPECT_EQ(tree.GetImage(drive), kImageFixedDrive);
  // Nothing is read from disk until a drive is visited.
  EXPECT_EQ(tree.GetParam(drive), 0u);
  EXPECT_TRUE(tree.Children(drive).empty());
  EXPECT_EQ(app.SelectionGate, 1);
}

// One row of the table: a command number and everything it may change. The defaults mean no
// effect, so a row names only its differences, and a row with nothing but a number, such as
// Cancel, demands that nothing happens at all.
struct Effect {
  const char* what;
  std::uint32_t command;
  int fonts = 0, saves = 0, prints = 0, options = 0, help = 0, about = 0;
  bool rebuilt = false;
  int music_image = kImageFolder;
  int live_image = kImageFolder;
  std::optional<std::uint32_t> before = std::nullopt;  // runs first
};

class DispatchTableTest : public DispatchTest,
                          public ::testing::WithParamInterface<Effect> {};

TEST_P(DispatchTableTest, RunsWhatTheCommandNumberNames) {
  const Effect& effect = GetParam();
  // Runs before the hand edit, so that its own rebuild cannot remove the text. In ListFolderTwice
  // the first 10 rebuilds, then the text is typed, and the second 10 must leave it in place.
  if (effect.before) DispatchCommand(app_, *effect.before);
  AddHandEdit();
  ASSERT_TRUE(HandEditKept());
  const int saves_before = static_cast<int>(dialogs_.save_requests.size());

  DispatchCommand(app_, effect.command);

  EXPECT_EQ(fonts_, effect.fonts);
  EXPECT_EQ(static_cast<int>(dialogs_.save_requests.size()) - saves_before,
            effect.saves);
  EXPECT_EQ(prints_, effect.prints);
  EXPECT_EQ(static_cast<int>(dialog_resources_.size()), effect.options);
  if (effect.options > 0) {
    EXPECT_EQ(dialog_resources_[0], 1001);
  }
  EXPECT_EQ(dialogs_.help_shown, effect.help);
  EXPECT_EQ(dialogs_.about_shown, effect.about);
  // Every rebuild discards what was typed by hand.
  EXPECT_EQ(HandEditKept(), !effect.rebuilt);
  EXPECT_EQ(tree_.GetImage(music_), effect.music_image);
  EXPECT_EQ(tree_.GetImage(live_), effect.live_image);
  EXPECT_TRUE(dialogs_.posted.empty());
}

constexpr int kListed = kImageListedFolder;

// The whole 32-bit number has to match: 0x0300000A has 10 in its low word, yet must not list the
// folder. Designated initializers have to follow the order of the fields in Effect, which is why
// `before` comes last.
INSTANTIATE_TEST_SUITE_P(
    Commands, DispatchTableTest,
    ::testing::Values(
        Effect{.what = "Print", .command = 0, .prints = 1},
        Effect{.what = "SaveAs", .command = 2, .saves = 1},
        // The dialog rebuilds on its own OK; the command itself does not.
        Effect{.what = "Options", .command = 3, .options = 1},
        // Rebuilt even though the font dialog was cancelled.
        Effect{.what = "ItemFont", .command = 4, .fonts = 1, .rebuilt = true},
        Effect{.what = "FolderFont", .command = 6, .fonts = 1, .rebuilt = true},
        Effect{.what = "Help", .command = 5, .help = 1},
        Effect{.what = "About", .command = 7, .about = 1},
        Effect{.what = "ListFolder",
               .command = 10,
               .rebuilt = true,
               .music_image = kListed},
        // Listing what is listed changes nothing, not even the listing.
        Effect{.what = "ListFolderTwice",
               .command = 10,
               .music_image = kListed,
               .before = 10},
        Effect{.what = "UnListFolder",
               .command = 11,
               .rebuilt = true,
               .before = 10},
        Effect{.what = "UnListUnlisted", .command = 11},
        Effect{.what = "Cancel", .command = 12},
        // The folder itself keeps its mark; everything below is listed.
        Effect{.what = "ListSubFolders",
               .command = 13,
               .rebuilt = true,
               .live_image = kListed},
        Effect{.what = "UnListSubFolders",
               .command = 14,
               .rebuilt = true,
               .before = 13},
        Effect{.what = "One", .command = 1},
        Effect{.what = "Eight", .command = 8},
        Effect{.what = "Nine", .command = 9},
        Effect{.what = "Fifteen", .command = 15},
        Effect{.what = "Largest", .command = 0xFFFFFFFFu},
        // A pane's notification: identifier 0, a code in the high word.
        Effect{.what = "PrintWithHighWord", .command = 0x00010000u},
        Effect{.what = "ListFolderWithHighWord", .command = 0x0300000Au},
        Effect{.what = "FontWithHighWord", .command = 0x80000004u}),
    [](const ::testing::TestParamInfo<Effect>& info) {
      // Becomes part of the test's name, so each `what` must be unique and made of letters and
      // digits only.
      return std::string(info.param.what);
    });

TEST_F(DispatchTest, ListSubFoldersReadsAndMarksEveryLevelBelow) {
  const TreeItem deep = tree_.GetNextItem(live_, Relation::kChild);
  ASSERT_EQ(deep, kNullItem);  // Live was never opened

  DispatchCommand(app_, kCmdListSubFolders);

  // Asked again because the command itself has to read Live from disk; before it ran there was no
  // child to find.
  const TreeItem loaded_deep = tree_.GetNextItem(live_, Relation::kChild);
  ASSERT_NE(loaded_deep, kNullItem);
  EXPECT_EQ(tree_.GetText(loaded_deep), "Deep");
  EXPECT_EQ(tree_.GetImage(loaded_deep), kImageListedFolder);
  EXPECT_TRUE(tree_.IsExpanded(live_));
  // Extensions are left out by default: each file is its own line "b".
  const std::string listing = listing_.PlainText() + "\r";
  // Lines end in "\r", and the one added above closes the last line, so "\rb\r" matches a whole
  // line and not a b inside a longer name. The file a lies in Music itself, which this command
  // leaves out.
  EXPECT_NE(listing.find("\rb\r"), std::string::npos) << listing;
  EXPECT_NE(listing.find("\rc\r"), std::string::npos) << listing;
  EXPECT_EQ(listing.find("\ra\r"), std::string::npos) << listing;
}

}  // namespace
}  // namespace tabulon
