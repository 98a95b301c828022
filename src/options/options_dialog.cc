#include "options/options_dialog.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "options/extension_store.h"
#include "text/messages.h"
#include "text/pattern_list.h"
#include "text/utf8.h"

namespace tabulon {
namespace {

// A letter-case box and its option, with the box and option it excludes. Pointers to members let
// LetterCase handle every row with the same code.
struct CaseFlag {
  int box;
  std::int32_t ListingOptions::*flag;
  int opposite_box;
  std::int32_t ListingOptions::*opposite_flag;
};

// Each exclusive pair is listed in both directions, because LetterCase finds its row by the
// clicked box alone.
constexpr CaseFlag kCaseFlags[] = {
    {kItemsLowerCaseBox, &ListingOptions::ItemsLowerCase, kItemsUpperCaseBox,
     &ListingOptions::ItemsUpperCase},
    {kItemsUpperCaseBox, &ListingOptions::ItemsUpperCase, kItemsLowerCaseBox,
     &ListingOptions::ItemsLowerCase},
    {kFoldersLowerCaseBox, &ListingOptions::FoldersLowerCase,
     kFoldersUpperCaseBox, &ListingOptions::FoldersUpperCase},
    {kFoldersUpperCaseBox, &ListingOptions::FoldersUpperCase,
     kFoldersLowerCaseBox, &ListingOptions::FoldersLowerCase},
};

// The boxes and their flags, in the order the dialog sets them on opening.
constexpr std::pair<int, std::int32_t ListingOptions::*> kBoxes[] = {
    {kListItemNamesBox, &ListingOptions::ListItemNames},
    {kListFolderNamesBox, &ListingOptions::ListFolderNames},
    {kIncludeExtensionsBox, &ListingOptions::IncludeExtensions},
    {kIncludeEmptyFoldersBox, &ListingOptions::IncludeEmptyFolders},
    {kCompletePathBox, &ListingOptions::CompletePathForFolderNames},
    {kItemsLowerCaseBox, &ListingOptions::ItemsLowerCase},
    {kFoldersLowerCaseBox, &ListingOptions::FoldersLowerCase},
    {kItemsUpperCaseBox, &ListingOptions::ItemsUpperCase},
    {kFoldersUpperCaseBox, &ListingOptions::FoldersUpperCase},
};
// The first five are read back only on OK.
constexpr std::size_t kBoxesReadOnOk = 5;

// Beyond the template's boxes, read back on OK too.
constexpr std::pair<int, std::int32_t ListingOptions::*> kLaterBoxes[] = {
    {kIndentByDepthBox, &ListingOptions::IndentByDepth},
};

// The file limit box's text: nothing (or 0) for all files, else a whole
// number up to kMaxFileLimit; nothing for what is neither.
std::optional<std::int32_t> ReadFileLimit(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return 0;
  text = text.substr(first, text.find_last_not_of(' ') + 1 - first);
  if (text.size() > 9) return std::nullopt;
  std::int32_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (value > kMaxFileLimit) return std::nullopt;
  return value;
}

}  // namespace

// The question is asked in the body as well: some desktops show no title.
std::string AddQuestionText(std::string_view pattern) {
  return Fill(Tr("Add %s to the list?"), {pattern});
}

std::string RemoveQuestionText(std::string_view pattern) {
  return Fill(Tr("Remove %s from the list?"), {pattern});
}

void OptionsDialog::OnInitDialog(DialogControls& controls) {
  controls.RegisterHotKey(kCloseHotKey, VK_ESCAPE);
  controls.RegisterHotKey(kOkHotKey, VK_RETURN);
  for (const auto& [box, flag] : kBoxes) {
    controls.SetCheck(box, ctx_.options.*flag ? BST_CHECKED : BST_UNCHECKED);
  }
  for (const auto& [box, flag] : kLaterBoxes) {
    controls.SetCheck(box, ctx_.options.*flag ? BST_CHECKED : BST_UNCHECKED);
  }
  LoadExtensions(ctx_.store, controls, kExtensionBox);
  controls.SetText(kSkipBox, ctx_.options.SkipPattern);
  controls.AddString(kLevelsBox, kAllLevels);
  for (int level = 1; level <= kLevelChoices; ++level) {
    controls.AddString(kLevelsBox, std::to_string(level));
  }
  controls.SetCurSel(kLevelsBox, ctx_.walk.MaxDepth <= kLevelChoices
                                     ? ctx_.walk.MaxDepth
                                     : kLevelChoices);
  controls.SetText(kSkipFoldersBox, ctx_.walk.SkipFolders);
  controls.SetText(kFileLimitBox, ctx_.options.FileLimit > 0
                                      ? std::to_string(ctx_.options.FileLimit)
                                      : std::string());
  controls.SetCheck(kIncludeHiddenFoldersBox, ctx_.walk.IncludeHiddenFolders
                                                  ? BST_CHECKED
                                                  : BST_UNCHECKED);
  controls.SetCheck(kRememberSettingsBox, ctx_.options_dialog.RememberSettings
                                              ? BST_CHECKED
                                              : BST_UNCHECKED);
  std::int32_t saved = ctx_.options.SavedIndex;
  controls.SetCurSel(kExtensionBox, saved);
  if (std::optional<std::string> entry =
          controls.GetLBText(kExtensionBox, saved)) {
    SetCurrentPattern(*entry);
  }
}

void OptionsDialog::OnCommand(DialogControls& controls, int control_id,
                              int notification_code) {
  if (control_id == kLevelsBox) return;  // read on OK
  if (notification_code == CBN_SELCHANGE) {
    ChooseEntry(controls);
    return;
  }
  if (notification_code == CBN_EDITCHANGE) {
    ctx_.options_dialog.TypedEntryPending = 1;
    return;
  }
  if (notification_code != BN_CLICKED) return;
  switch (control_id) {
    case kOkButton:
      Ok(controls);
      break;
    case kCancelButton:
      Cancel(controls);
      break;
    case kRemoveButton:
      Remove(controls);
      break;
    case kItemsLowerCaseBox:
    case kFoldersLowerCaseBox:
    case kItemsUpperCaseBox:
    case kFoldersUpperCaseBox:
      LetterCase(controls, control_id);
      break;
    default:
      break;
  }
}

void OptionsDialog::OnClose(DialogControls& controls) { Cancel(controls); }

void OptionsDialog::OnHotKey(DialogControls& controls, int hot_key_id) {
  if (hot_key_id == kCloseHotKey) {
    OnClose(controls);
  } else if (hot_key_id == kOkHotKey) {
    OnCommand(controls, kOkButton, BN_CLICKED);
  }
}

void OptionsDialog::ChooseEntry(DialogControls& controls) {
  int selection = controls.GetCurSel(kExtensionBox);
  ctx_.options.SavedIndex = selection;
  if (std::optional<std::string> entry =
          controls.GetLBText(kExtensionBox, selection)) {
    SetCurrentPattern(*entry);
  }
  ctx_.options_dialog.TypedEntryPending = 0;
}

void OptionsDialog::LetterCase(DialogControls& controls, int box) {
  for (const CaseFlag& pair : kCaseFlags) {
    if (pair.box != box) continue;
    int state = controls.GetCheck(box);
    ctx_.options.*pair.flag = state;
    if (state == BST_CHECKED) {
      controls.SetCheck(pair.opposite_box, BST_UNCHECKED);
      ctx_.options.*pair.opposite_flag = 0;
    }
    return;
  }
}

void OptionsDialog::Ok(DialogControls& controls) {
  // A refused text changes nothing and the dialog stays open to mend it.
  const std::string skip = controls.GetText(kSkipBox);
  if (const PatternList list = SplitPatternList(skip); list.error) {
    ctx_.dialogs.ShowError(kOptionsCaption,
                           Fill(Tr("Skip: %s."), {*list.error}));
    return;
  }
  const std::string skip_folders = controls.GetText(kSkipFoldersBox);
  if (const PatternList list = SplitPatternList(skip_folders); list.error) {
    ctx_.dialogs.ShowError(kOptionsCaption,
                           Fill(Tr("Skip folders: %s."), {*list.error}));
    return;
  }
  const std::optional<std::int32_t> file_limit =
      ReadFileLimit(controls.GetText(kFileLimitBox));
  if (!file_limit) {
    ctx_.dialogs.ShowError(
        kOptionsCaption,
        Fill(Tr("File limit: a whole number from 1 to %s, or nothing for all "
                "files."),
             {std::to_string(kMaxFileLimit)}));
    return;
  }
  if (ctx_.options_dialog.TypedEntryPending == 1) {
    const TypedEntry entry = EntryFromEditText(ReadEditText(controls));
    if (entry.error) {
      ctx_.dialogs.ShowError(kOptionsCaption, *entry.error + ".");
      return;
    }
    if (ctx_.dialogs.AskYesNo(kAddQuestion, AddQuestionText(entry.pattern))) {
      AddExtension(ctx_.store, entry.name);
      SetCurrentPattern(entry.pattern);
    }
    ctx_.options_dialog.TypedEntryPending = 0;
    int position = controls.AddString(kExtensionBox, entry.pattern);
    ctx_.options.SavedIndex = position;
    controls.SetCurSel(kExtensionBox, position);
  }
  for (std::size_t i = 0; i < kBoxesReadOnOk; ++i) {
    ctx_.options.*kBoxes[i].second = controls.GetCheck(kBoxes[i].first);
  }
  for (const auto& [box, flag] : kLaterBoxes) {
    ctx_.options.*flag = controls.GetCheck(box);
  }
  ctx_.options.SkipPattern = skip;
  ctx_.walk.SkipFolders = skip_folders;
  ctx_.options.FileLimit = *file_limit;
  ctx_.walk.MaxDepth = std::max(controls.GetCurSel(kLevelsBox), 0);
  ctx_.walk.IncludeHiddenFolders =
      controls.GetCheck(kIncludeHiddenFoldersBox) == BST_CHECKED;
  ctx_.options_dialog.RememberSettings =
      controls.GetCheck(kRememberSettingsBox) == BST_CHECKED;
  controls.UnregisterHotKey(kCloseHotKey);
  controls.UnregisterHotKey(kOkHotKey);
  controls.EndDialog(1);
  if (confirmed_) confirmed_();
}

void OptionsDialog::Cancel(DialogControls& controls) {
  ctx_.options_dialog.TypedEntryPending = 0;
  controls.UnregisterHotKey(kCloseHotKey);
  controls.UnregisterHotKey(kOkHotKey);
  controls.EndDialog(0);
}

void OptionsDialog::Remove(DialogControls& controls) {
  std::string text = ReadEditText(controls);
  const TypedEntry entry = EntryFromEditText(text);
  if (entry.error) {
    ctx_.dialogs.ShowError(kOptionsCaption, *entry.error + ".");
    return;
  }
  const std::string& pattern = entry.pattern;
  if (!ctx_.dialogs.AskYesNo(kRemoveQuestion, RemoveQuestionText(pattern))) {
    return;
  }
  // The list loses the entry the store loses, whatever is selected.
  for (int index = controls.GetCount(kExtensionBox) - 1; index >= 0; --index) {
    if (controls.GetLBText(kExtensionBox, index) == pattern) {
      controls.DeleteString(kExtensionBox, index);
    }
  }
  RemoveExtension(ctx_.store, text);
}

std::string OptionsDialog::ReadEditText(DialogControls& controls) const {
  // The range 0 to -1 selects the whole edit text.
  controls.SetEditSel(kExtensionBox, 0, -1);
  std::string text = controls.GetText(kExtensionBox);
  text.resize(CapBytes(text, kEditTextLimit).size());
  return text;
}

void OptionsDialog::SetCurrentPattern(std::string_view pattern) {
  // A pattern CurrentPattern cannot hold leaves the one in force.
  if (pattern.size() <= kPatternLimit) ctx_.options.CurrentPattern = pattern;
}

void RunOptionsDialog(const OptionsContext& ctx,
                      std::function<void()> confirmed) {
  OptionsDialog dialog(ctx, std::move(confirmed));
  ctx.dialogs.DialogBox(kOptionsDialogResource, dialog);
}

}  // namespace tabulon
