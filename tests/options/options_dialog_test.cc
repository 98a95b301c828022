#include "options/options_dialog.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/commands.h"
#include "options/extension_store.h"
#include "options/memory_dialog_controls.h"
#include "platform/memory/memory_rich_text.h"
#include "platform/memory/memory_tree_view.h"
#include "platform/memory/scripted_dialogs.h"
#include "platform/native_file_system.h"
#include "state/app.h"
#include "support/listed_folder.h"
#include "support/scratch_key_store.h"
#include "support/temp_tree.h"

namespace tabulon {
namespace {

using testing::MemoryDialogControls;
using Entries = std::vector<std::string>;
using Asked = std::vector<std::pair<std::string, std::string>>;

const Entries kDefaults = {"mp3", "txt", "jpg", "bmp"};

// `names` and then `name`, unless it is empty.
Entries With(Entries names, const std::string& name) {
  if (!name.empty()) names.push_back(name);
  return names;
}

// A listed folder holding a.mp3, b.txt and c.dat, reached in the tree
// from the root drive, and the real store in a temporary config folder.
class OptionsDialogTest : public ::testing::Test {
 protected:
  OptionsDialogTest() {
    files_.Make({"a.mp3", "b.txt", "c.dat"});
    const testing::ListedFolder listed =
        testing::InsertListedFolder(tree_, files_.Path(""));
    app_.tree_state.RootNode = listed.root;
    // Kept for ListingOf(), since the header line shows the name the folder has in the tree.
    folder_ = listed.name;
    Reset(kDefaults);
  }

  // The store as given, the options and the listing as at start, no
  // questions yet.
  void Reset(const Entries& store) {
    store_.Hold(store);
    app_.options = ListingOptions();
    app_.walk = FolderWalkOptions();
    app_.options_dialog = OptionsDialogState();
    dialogs_.questions.clear();
    dialogs_.answers.clear();
    dialogs_.errors.clear();
    listing_.Clear();
    listing_.Insert("stale");
  }

  // Each call gives new controls but the same procedure_, so anything carried from one opening to
  // the next comes through app_ or the store file.
  MemoryDialogControls Open() {
    MemoryDialogControls dialog(procedure_);
    dialog.Open();
    return dialog;
  }

  Entries StoreContent() const { return store_.Names(); }

  // The listing of the folder with these file names.
  std::string ListingOf(const std::string& names) const {
    // A carriage return comes before each line, the first included, and names lack their extension
    // by default: ListingOf("a") is "\r", four spaces, the folder, "\r" and "a".
    return "\r    " + folder_ + (names.empty() ? "" : "\r" + names);
  }

  // The questions asked, caption and text.
  Asked Questions() const {
    Asked asked;
    for (const auto& q : dialogs_.questions)
      asked.emplace_back(q.caption, q.text);
    return asked;
  }

  // Takes the dialog without const because operator[] on a map may insert.
  static Entries EntriesOf(MemoryDialogControls& dialog) {
    return dialog.combos[kExtensionBox].entries;
  }

  testing::TempTree files_;
  std::string folder_;
  testing::ScratchKeyStore store_;
  MemoryTreeView tree_;
  MemoryRichText listing_;
  std::unique_ptr<FileSystem> fs_ = MakeNativeFileSystem();
  ScriptedDialogs dialogs_;
  App app_{tree_, listing_, *fs_, store_.store(), dialogs_};
  OptionsDialog procedure_{app_, [this] { RebuildListing(app_); }};
};

TEST_F(OptionsDialogTest,
       OpeningShowsTheOptionsAndTakesEntryZeroEvenIfCancelled) {
  Reset({"txt", "mp3"});
  MemoryDialogControls dialog = Open();
  const std::pair<int, int> boxes[] = {
      {kListItemNamesBox, 1},     {kListFolderNamesBox, 1},
      {kIncludeExtensionsBox, 0}, {kIncludeEmptyFoldersBox, 0},
      {kCompletePathBox, 0},      {kItemsLowerCaseBox, 0},
      {kFoldersLowerCaseBox, 0},  {kItemsUpperCaseBox, 0},
      {kFoldersUpperCaseBox, 0},
  };
  for (const auto& [box, state] : boxes) {
    EXPECT_EQ(dialog.GetCheck(box), state) << "box " << box;
  }
  EXPECT_EQ(EntriesOf(dialog), (Entries{"*.txt", "*.mp3"}));
  EXPECT_EQ(dialog.GetCurSel(kExtensionBox), 0);
  EXPECT_EQ(dialog.GetText(kExtensionBox), "*.txt");
  EXPECT_EQ(app_.options.CurrentPattern, "*.txt");
  EXPECT_EQ(dialog.hot_keys, (std::map<int, int>{{kCloseHotKey, VK_ESCAPE},
                                                 {kOkHotKey, VK_RETURN}}));

  dialog.ClickButton(kCancelButton);
  EXPECT_EQ(dialog.result, 0);
  EXPECT_TRUE(dialog.hot_keys.empty());
  EXPECT_EQ(app_.options.CurrentPattern, "*.txt");
  EXPECT_EQ(listing_.PlainText(), "stale") << "Cancel rebuilt the listing";
  EXPECT_TRUE(dialogs_.questions.empty());
}

TEST_F(OptionsDialogTest, SavedIndexSelectsByPosition) {
  const struct {
    Entries store;
    std::int32_t saved;
    int selection;
    std::string pattern;
  } cases[] = {
      {{"jpg", "ogg", "mp3"}, 1, 1, "*.ogg"},
      {{"jpg", "ogg"}, 2, CB_ERR, "*.zzz"},
      {{"jpg", "ogg"}, -1, CB_ERR, "*.zzz"},
      {{}, 0, CB_ERR, "*.zzz"},
  };
  for (const auto& c : cases) {
    Reset(c.store);
    app_.options.SavedIndex = c.saved;
    app_.options.CurrentPattern = "*.zzz";
    MemoryDialogControls dialog = Open();
    EXPECT_EQ(dialog.GetCurSel(kExtensionBox), c.selection) << c.saved;
    EXPECT_EQ(app_.options.CurrentPattern, c.pattern) << c.saved;
  }
}

TEST_F(OptionsDialogTest, EscAfterTypingLeavesNothingPendingForTheNextOk) {
  MemoryDialogControls first = Open();
  first.Type(kExtensionBox, "*.dat");
  // Typing only sets this flag; the question comes at OK. The flag is kept in app_ and not in the
  // controls, so Esc has to clear it.
  EXPECT_EQ(app_.options_dialog.TypedEntryPending, 1);
  first.PressKey(VK_ESCAPE);
  EXPECT_EQ(first.result, 0);
  EXPECT_EQ(app_.options_dialog.TypedEntryPending, 0);
  EXPECT_EQ(listing_.PlainText(), "stale");

  MemoryDialogControls second = Open();
  // Enter acts as OK on the first entry, *.mp3, which lists a.mp3 as "a". A flag left from the
  // first dialog would have raised a question here.
  second.PressKey(VK_RETURN);
  EXPECT_EQ(second.result, 1);
  EXPECT_TRUE(dialogs_.questions.empty());
  EXPECT_EQ(listing_.PlainText(), ListingOf("a"));
  EXPECT_EQ(StoreContent(), kDefaults);
}

TEST_F(OptionsDialogTest, ChoosingAnEntryAfterTypingAsksNothing) {
  MemoryDialogControls dialog = Open();
  dialog.Type(kExtensionBox, "*.dat");
  // Choosing replaces the typed text in the edit field, clears the flag and puts entry 1, *.txt,
  // in force before OK is clicked.
  dialog.Choose(kExtensionBox, 1);
  EXPECT_EQ(app_.options_dialog.TypedEntryPending, 0);
  EXPECT_EQ(app_.options.SavedIndex, 1);
  EXPECT_EQ(app_.options.CurrentPattern, "*.txt");
  dialog.ClickButton(kOkButton);
  EXPECT_TRUE(dialogs_.questions.empty());
  EXPECT_EQ(listing_.PlainText(), ListingOf("b"));
}

TEST_F(OptionsDialogTest, TypedTextGivesTheNameAndPatternOnYes) {
  const struct {
    std::string typed;
    std::string name;
    std::string pattern;
    std::string listed;
  } cases[] = {
      {"*.dat", "dat", "*.dat", "c"},
      {"*xdat", "dat", "*.dat", "c"},  // any second character goes
      {"dat", "dat", "*.dat", "c"},
      {"*\xC3\xA9"
       "dat",
       "dat", "*.dat", "c"},        // a whole character goes
      {"*.txt", "", "*.txt", "b"},  // stored already
#ifndef _WIN32
      // What "*." matches is the directory search's: nothing here, every
      // file in the Win32 search under Wine.
      {"", "", "*.", ""},
      {"*", "", "*.", ""},
#endif
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("typed \"" + c.typed + "\"");
    Reset(kDefaults);
    dialogs_.answers = {true};
    MemoryDialogControls dialog = Open();
    dialog.Type(kExtensionBox, c.typed);
    dialog.ClickButton(kOkButton);
    EXPECT_EQ(Questions(),
              (Asked{{kAddQuestion, "Add " + c.pattern + " to the list?"}}));
    EXPECT_EQ(StoreContent(), With(kDefaults, c.name));
    EXPECT_EQ(app_.options.CurrentPattern, c.pattern);
    EXPECT_EQ(EntriesOf(dialog).back(), c.pattern);
    EXPECT_EQ(dialog.GetCurSel(kExtensionBox), 4);
    EXPECT_EQ(app_.options.SavedIndex, 4);
    EXPECT_EQ(app_.options_dialog.TypedEntryPending, 0);
    EXPECT_EQ(dialog.result, 1);
    EXPECT_TRUE(dialog.hot_keys.empty());
    EXPECT_EQ(listing_.PlainText(),
              c.listed.empty() ? "" : ListingOf(c.listed));
  }
}

TEST_F(OptionsDialogTest, NoStillListsAndSelectsThePatternForThisOpeningOnly) {
  dialogs_.answers = {false};
  MemoryDialogControls dialog = Open();
  dialog.Type(kExtensionBox, "*.dat");
  dialog.ClickButton(kOkButton);
  EXPECT_EQ(dialogs_.questions.size(), 1u);
  // After a No, the pattern from the opening still decides the listing, although the box selects
  // the new entry and the saved index points to it.
  EXPECT_EQ(app_.options.CurrentPattern, "*.mp3");
  EXPECT_EQ(StoreContent(), kDefaults);
  EXPECT_EQ(EntriesOf(dialog).back(), "*.dat");
  EXPECT_EQ(app_.options.SavedIndex, 4);
  EXPECT_EQ(dialog.GetCurSel(kExtensionBox), 4);
  EXPECT_EQ(listing_.PlainText(), ListingOf("a"));

  // The list is read again from the store, which did not take *.dat. The saved index 4 is now past
  // the four entries, so nothing is selected and *.mp3 stays in force.
  MemoryDialogControls again = Open();
  EXPECT_EQ(EntriesOf(again).size(), 4u);
  EXPECT_EQ(again.GetCurSel(kExtensionBox), CB_ERR);
  EXPECT_EQ(app_.options.CurrentPattern, "*.mp3");
}

TEST_F(OptionsDialogTest, LetterCaseBoxesActAtTheClickAndOutlastCancel) {
  // Items lower, items upper, folders lower, folders upper: the flags, and
  // the boxes that show them.
  using Case4 = std::array<int, 4>;
  // In the same order as the values of Case4, so that one index finds both a box and its flag.
  const int boxes[] = {kItemsLowerCaseBox, kItemsUpperCaseBox,
                       kFoldersLowerCaseBox, kFoldersUpperCaseBox};
  // Within a pair, checking one box clears the other: 0,1,0,0 becomes 1,0,0,0 after a click on
  // items lower case. Two clicks on items upper case take it from 0 to 1 and back, with folders
  // lower case still at 1.
  const struct {
    const char* what;
    Case4 before;
    std::vector<int> clicks;
    Case4 after;
  } cases[] = {
      {"items lower case unchecks items upper case",
       {0, 1, 0, 0},
       {kItemsLowerCaseBox},
       {1, 0, 0, 0}},
      {"items upper case unchecks items lower case",
       {1, 0, 0, 0},
       {kItemsUpperCaseBox},
       {0, 1, 0, 0}},
      {"folders lower case unchecks folders upper case",
       {0, 0, 0, 1},
       {kFoldersLowerCaseBox},
       {0, 0, 1, 0}},
      {"folders upper case unchecks folders lower case",
       {0, 0, 1, 0},
       {kFoldersUpperCaseBox},
       {0, 0, 0, 1}},
      {"the items boxes leave the folders boxes alone",
       {0, 1, 1, 0},
       {kItemsLowerCaseBox},
       {1, 0, 1, 0}},
      {"the folders boxes leave the items boxes alone",
       {1, 0, 0, 1},
       {kFoldersLowerCaseBox},
       {1, 0, 1, 0}},
      {"unchecking clears only the box's own flag",
       {0, 0, 1, 0},
       {kItemsUpperCaseBox, kItemsUpperCaseBox},
       {0, 0, 1, 0}},
      {"the last of two clicked boxes wins",
       {0, 0, 0, 0},
       {kFoldersUpperCaseBox, kFoldersLowerCaseBox},
       {0, 0, 1, 0}},
  };
  // Reads the options at each call, so the same check serves before and after Cancel.
  const auto flags = [this] {
    const ListingOptions& o = app_.options;
    return Case4{o.ItemsLowerCase, o.ItemsUpperCase, o.FoldersLowerCase,
                 o.FoldersUpperCase};
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Reset(kDefaults);
    // Set before the dialog opens, because the boxes take their first state from the options at
    // that moment.
    app_.options.ItemsLowerCase = c.before[0];
    app_.options.ItemsUpperCase = c.before[1];
    app_.options.FoldersLowerCase = c.before[2];
    app_.options.FoldersUpperCase = c.before[3];
    MemoryDialogControls dialog = Open();
    for (int box : c.clicks) dialog.ClickCheck(box);
    EXPECT_EQ(flags(), c.after);
    for (std::size_t i = 0; i < 4; ++i) {
      EXPECT_EQ(dialog.GetCheck(boxes[i]),
                c.after[i] ? BST_CHECKED : BST_UNCHECKED)
          << boxes[i];
    }
    dialog.ClickButton(kCancelButton);
    EXPECT_EQ(flags(), c.after) << "after Cancel";
  }
}

TEST_F(OptionsDialogTest, TheOtherFiveBoxesTakeEffectOnlyOnOk) {
  // Pairs each box with a pointer to its option, so the loops can click a box and read the
  // matching field without naming it again.
  const std::pair<int, std::int32_t ListingOptions::*> boxes[] = {
      {kListItemNamesBox, &ListingOptions::ListItemNames},
      {kListFolderNamesBox, &ListingOptions::ListFolderNames},
      {kIncludeExtensionsBox, &ListingOptions::IncludeExtensions},
      {kIncludeEmptyFoldersBox, &ListingOptions::IncludeEmptyFolders},
      {kCompletePathBox, &ListingOptions::CompletePathForFolderNames},
  };
  const ListingOptions defaults;
  MemoryDialogControls cancelled = Open();
  for (const auto& [box, flag] : boxes) cancelled.ClickCheck(box);
  cancelled.PressKey(VK_ESCAPE);
  for (const auto& [box, flag] : boxes) {
    // Esc throws the clicks away; the letter case boxes, in contrast, write their flags at once.
    EXPECT_EQ(app_.options.*flag, defaults.*flag) << "box " << box;
  }

  MemoryDialogControls confirmed = Open();
  for (const auto& [box, flag] : boxes) confirmed.ClickCheck(box);
  confirmed.ClickButton(kOkButton);
  for (const auto& [box, flag] : boxes) {
    // One click inverts a box, so the options with a default of 1, the two for names, are now 0
    // and the others are 1.
    EXPECT_EQ(app_.options.*flag, defaults.*flag ? 0 : 1) << "box " << box;
  }
  // Neither kind of line is listed now.
  EXPECT_EQ(listing_.PlainText(), "");
}

TEST_F(OptionsDialogTest, RemoveDeletesTheConfirmedNameFromListAndStore) {
  Reset({"mp3", "txt", "t", "jpg"});
  MemoryDialogControls dialog = Open();
  dialog.Choose(kExtensionBox, 3);
  dialog.Type(kExtensionBox, "txt");

  dialogs_.answers = {true};
  dialog.ClickButton(kRemoveButton);
  EXPECT_EQ(Questions(),
            (Asked{{kRemoveQuestion, "Remove *.txt from the list?"}}));
  EXPECT_EQ(StoreContent(), (Entries{"mp3", "t", "jpg"}));
  EXPECT_EQ(EntriesOf(dialog), (Entries{"*.mp3", "*.t", "*.jpg"}));
  EXPECT_EQ(dialog.GetCurSel(kExtensionBox), 2) << "still *.jpg";
  EXPECT_FALSE(dialog.Ended());
  EXPECT_EQ(app_.options.CurrentPattern, "*.jpg");
  EXPECT_EQ(app_.options.SavedIndex, 3);
  EXPECT_EQ(app_.options_dialog.TypedEntryPending, 1);

  dialogs_.answers = {false};
  dialog.Type(kExtensionBox, "*.mp3");
  dialog.ClickButton(kRemoveButton);
  EXPECT_EQ(StoreContent(), (Entries{"mp3", "t", "jpg"}));
  EXPECT_EQ(EntriesOf(dialog).size(), 3u);

  // The pattern in force stays in force once removed.
  dialogs_.answers = {true};
  dialog.Choose(kExtensionBox, 2);
  dialog.ClickButton(kRemoveButton);
  EXPECT_EQ(dialogs_.questions.back().text, "Remove *.jpg from the list?");
  EXPECT_EQ(EntriesOf(dialog), (Entries{"*.mp3", "*.t"}));
  EXPECT_EQ(dialog.GetCurSel(kExtensionBox), CB_ERR);
  EXPECT_EQ(StoreContent(), (Entries{"mp3", "t"}));
  EXPECT_EQ(app_.options.CurrentPattern, "*.jpg");

  dialog.ClickButton(kCancelButton);
  EXPECT_EQ(StoreContent(), (Entries{"mp3", "t"}))
      << "a removal outlasts Cancel";
}

TEST_F(OptionsDialogTest, OverlongTextsStayWithinTheirLimits) {
  // With 49 bytes a name is still stored; with 50 it is put in force but not stored.
  const std::string name49(49, 'n');
  // The star, the dot and 996 letters make 998 bytes, and the two-byte é brings them to 1000. A
  // cut at 999 would fall inside the é, so the whole character goes and 998 bytes remain.
  const std::string x996(996, 'x');
  const struct {
    std::string typed;
    std::string asked;
    bool stored;
    bool in_force;
  } cases[] = {
      {"*." + name49, "*." + name49, true, true},
      {"*." + name49 + "n", "*." + name49 + "n", false, true},
      {std::string(300, 'y'), "*." + std::string(300, 'y'), false, false},
      // Read as its first 999 bytes, never splitting a character.
      {std::string(1500, 'z'), "*." + std::string(999, 'z'), false, false},
      {"*." + x996 + "\xC3\xA9", "*." + x996, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed.size());
    Reset(kDefaults);
    dialogs_.answers = {true};
    MemoryDialogControls dialog = Open();
    dialog.Type(kExtensionBox, c.typed);
    dialog.ClickButton(kOkButton);
    ASSERT_EQ(dialogs_.questions.size(), 1u);
    EXPECT_EQ(dialogs_.questions[0].text, "Add " + c.asked + " to the list?");
    EXPECT_EQ(StoreContent() != kDefaults, c.stored);
    // A pattern that is too long to be put in force leaves *.mp3 from the opening, yet the dialog
    // still ends with OK.
    EXPECT_EQ(app_.options.CurrentPattern, c.in_force ? c.asked : "*.mp3");
    EXPECT_EQ(dialog.result, 1);
  }
}

TEST_F(OptionsDialogTest, OnlyItsOwnCommandsAct) {
  MemoryDialogControls dialog = Open();
  // IDOK and IDCANCEL, as the platform may send them, and unknown codes.
  procedure_.OnCommand(dialog, 1, BN_CLICKED);
  procedure_.OnCommand(dialog, 2, BN_CLICKED);
  procedure_.OnCommand(dialog, kOkButton, 3);
  // Opening binds the two hot keys for closing and for OK; an identifier that is neither of them
  // is ignored.
  procedure_.OnHotKey(dialog, 7);
  EXPECT_FALSE(dialog.Ended());
  // The notification code decides, whichever control sends it.
  procedure_.OnCommand(dialog, kOkButton, CBN_EDITCHANGE);
  EXPECT_FALSE(dialog.Ended());
  // An edit change counts as typing even when it carries the OK button's identifier, so the flag
  // is set and the dialog stays open.
  EXPECT_EQ(app_.options_dialog.TypedEntryPending, 1);
  // Closing the window acts as Cancel: the result is 0 and the pending flag is cleared.
  procedure_.OnClose(dialog);
  EXPECT_EQ(dialog.result, 0);
  EXPECT_EQ(app_.options_dialog.TypedEntryPending, 0);
}

TEST_F(OptionsDialogTest, RunOpensResource1001) {
  int resource = 0;
  dialogs_.dialog_box = [&](int id, DialogProcedure& procedure) {
    resource = id;
    MemoryDialogControls dialog(procedure);
    dialog.Open();
    dialog.ClickButton(kOkButton);
    return *dialog.result;
  };
  DispatchCommand(app_, kCmdOptions);
  EXPECT_EQ(resource, kOptionsDialogResource);
  EXPECT_EQ(listing_.PlainText(), ListingOf("a"));
}

TEST_F(OptionsDialogTest, ATypedListIsOneEntryOfSeveralPatterns) {
  files_.Make({"d.flac"});
  for (const char* typed : {"mp3;flac", "*.mp3;*.flac", " *.mp3 ; flac "}) {
    SCOPED_TRACE(typed);
    Reset(kDefaults);
    dialogs_.answers = {true};
    MemoryDialogControls dialog = Open();
    dialog.Type(kExtensionBox, typed);
    dialog.ClickButton(kOkButton);
    EXPECT_EQ(Questions(),
              (Asked{{kAddQuestion, "Add *.mp3;*.flac to the list?"}}));
    EXPECT_EQ(StoreContent(), With(kDefaults, "mp3;*.flac"));
    EXPECT_EQ(app_.options.CurrentPattern, "*.mp3;*.flac");
    EXPECT_EQ(EntriesOf(dialog).back(), "*.mp3;*.flac");
    EXPECT_TRUE(dialog.Ended());
    // Both kinds, in the folder's order.
    const std::string listing = listing_.PlainText();
    EXPECT_NE(listing.find("\ra"), std::string::npos) << listing;
    EXPECT_NE(listing.find("\rd"), std::string::npos) << listing;
  }

  // Shown again as it was stored; chosen and removed as one entry.
  MemoryDialogControls again = Open();
  EXPECT_EQ(EntriesOf(again).back(), "*.mp3;*.flac");
  again.Choose(kExtensionBox, 4);
  EXPECT_EQ(app_.options.CurrentPattern, "*.mp3;*.flac");
  dialogs_.answers = {true};
  again.ClickButton(kRemoveButton);
  EXPECT_EQ(Questions().back().second, "Remove *.mp3;*.flac from the list?");
  EXPECT_EQ(StoreContent(), kDefaults);
  EXPECT_EQ(EntriesOf(again).size(), 4u);
}

TEST_F(OptionsDialogTest, ARefusedListSaysWhyAndChangesNothing) {
  // In the last case the typed list is valid and would lead to a question, so the missing question
  // shows that the skip list was refused first.
  const struct {
    const char* typed;  // in the extension box, or null
    const char* skip;
    const char* says;
  } cases[] = {
      {"mp3;;flac", "", "empty pattern"}, {"mp3;", "", "empty pattern"},
      {nullptr, "*.tmp;", "Skip: "},      {nullptr, ";", "empty pattern"},
      {"mp3;flac", " ; ", "Skip: "},  // the skip list is checked first
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.typed ? c.typed : "") + " / " + c.skip);
    Reset(kDefaults);
    // An answer is ready so that a question asked by mistake would be granted and show up in the
    // store.
    dialogs_.answers = {true};
    MemoryDialogControls dialog = Open();
    if (c.typed) dialog.Type(kExtensionBox, c.typed);
    dialog.SetText(kSkipBox, c.skip);
    dialog.ClickButton(kOkButton);
    // Stops the test here if there is no error, since the checks below read the first one.
    ASSERT_EQ(dialogs_.errors.size(), 1u);
    EXPECT_EQ(dialogs_.errors[0].caption, kOptionsCaption);
    EXPECT_NE(dialogs_.errors[0].text.find(c.says), std::string::npos)
        << dialogs_.errors[0].text;
    EXPECT_TRUE(Questions().empty());
    EXPECT_FALSE(dialog.Ended()) << "open, to mend the text";
    EXPECT_EQ(StoreContent(), kDefaults);
    EXPECT_EQ(app_.options.CurrentPattern, "*.mp3");
    EXPECT_EQ(app_.options.SkipPattern, "");
    EXPECT_EQ(listing_.PlainText(), "stale");
  }
}

TEST_F(OptionsDialogTest, TheSkipListTakesEffectOnOkAndShowsAgain) {
  MemoryDialogControls dialog = Open();
  EXPECT_EQ(dialog.GetText(kSkipBox), "");
  // Setting the text sends no message to the procedure, so the skip list is read when OK is
  // clicked.
  dialog.SetText(kSkipBox, "*.tmp");
  dialog.ClickButton(kCancelButton);
  EXPECT_EQ(app_.options.SkipPattern, "") << "Cancel keeps the old list";

  MemoryDialogControls confirmed = Open();
  confirmed.Choose(kExtensionBox, 0);
  // Matches a.mp3 although the letter case differs, and is kept as typed. That is the only file
  // *.mp3 would list, so the header goes as well.
  confirmed.SetText(kSkipBox, "A.*");
  confirmed.ClickButton(kOkButton);
  EXPECT_EQ(app_.options.SkipPattern, "A.*");
  EXPECT_EQ(listing_.PlainText(), "") << "a.mp3 skipped: an empty folder";
  EXPECT_EQ(Open().GetText(kSkipBox), "A.*");
}

TEST_F(OptionsDialogTest, TheFolderWalkBoxesTakeEffectOnOkAndShowAgain) {
  MemoryDialogControls dialog = Open();
  EXPECT_EQ(dialog.combos[kLevelsBox].entries,
            (Entries{"all", "1", "2", "3", "4", "5", "6", "7", "8", "9"}));
  EXPECT_EQ(dialog.GetCurSel(kLevelsBox), 0);
  const int pattern = dialog.GetCurSel(kExtensionBox);
  dialog.Choose(kLevelsBox, 2);
  EXPECT_EQ(dialog.GetCurSel(kExtensionBox), pattern)
      << "the levels are not a pattern";
  dialog.SetText(kSkipFoldersBox, "*live*; Demos");
  dialog.ClickCheck(kIncludeHiddenFoldersBox);
  dialog.ClickButton(kCancelButton);
  EXPECT_EQ(app_.walk.MaxDepth, 0);
  EXPECT_EQ(app_.walk.SkipFolders, "");
  EXPECT_EQ(app_.walk.IncludeHiddenFolders, 0);

  // A refused list names its box and keeps the dialog open.
  MemoryDialogControls confirmed = Open();
  confirmed.Choose(kLevelsBox, 2);
  confirmed.SetText(kSkipFoldersBox, "*live*;");
  confirmed.ClickCheck(kIncludeHiddenFoldersBox);
  confirmed.ClickButton(kOkButton);
  ASSERT_EQ(dialogs_.errors.size(), 1u);
  EXPECT_NE(dialogs_.errors[0].text.find("Skip folders: "), std::string::npos)
      << dialogs_.errors[0].text;
  EXPECT_FALSE(confirmed.Ended());
  EXPECT_EQ(app_.walk.IncludeHiddenFolders, 0);
  confirmed.SetText(kSkipFoldersBox, "*live*; Demos");
  confirmed.ClickButton(kOkButton);
  EXPECT_EQ(app_.walk.MaxDepth, 2);
  EXPECT_EQ(app_.walk.SkipFolders, "*live*; Demos");
  EXPECT_EQ(app_.walk.IncludeHiddenFolders, 1);

  MemoryDialogControls again = Open();
  EXPECT_EQ(again.GetCurSel(kLevelsBox), 2);
  EXPECT_EQ(again.GetText(kSkipFoldersBox), "*live*; Demos");
  EXPECT_EQ(again.GetCheck(kIncludeHiddenFoldersBox), BST_CHECKED);
}

TEST_F(OptionsDialogTest, TheFileLimitBoxTakesANumberOrNothing) {
  EXPECT_EQ(Open().GetText(kFileLimitBox), "") << "all files";
  const struct {
    const char* text;
    std::int32_t limit;  // -1: refused, the dialog stays open
  } cases[] = {
      {"25", 25},           {" 7 ", 7},          {"", 0},    {"0", 0},
      {"1000000", 1000000}, {"1000001", -1},     {"-3", -1}, {"ten", -1},
      {"2.5", -1},          {"99999999999", -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    app_.options.FileLimit = 4;
    dialogs_.errors.clear();
    MemoryDialogControls dialog = Open();
    EXPECT_EQ(dialog.GetText(kFileLimitBox), "4");
    dialog.SetText(kFileLimitBox, c.text);
    dialog.ClickButton(kOkButton);
    if (c.limit < 0) {
      ASSERT_EQ(dialogs_.errors.size(), 1u);
      EXPECT_NE(dialogs_.errors[0].text.find("File limit: "), std::string::npos)
          << dialogs_.errors[0].text;
      EXPECT_FALSE(dialog.Ended());
      EXPECT_EQ(app_.options.FileLimit, 4);
    } else {
      EXPECT_TRUE(dialogs_.errors.empty());
      EXPECT_TRUE(dialog.Ended());
      EXPECT_EQ(app_.options.FileLimit, c.limit);
    }
  }
}

}  // namespace
}  // namespace tabulon
