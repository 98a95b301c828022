// The Options dialog's logic, over the dialog's controls by identifier.
#ifndef TABULON_OPTIONS_OPTIONS_DIALOG_H_
#define TABULON_OPTIONS_OPTIONS_DIALOG_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/dialog_procedure.h"
#include "state/contexts.h"

namespace tabulon {

inline constexpr int kOptionsDialogResource = 1001;

// Controls of dialog 1001.
enum OptionsControl : int {
  kListFolderNamesBox = 1002,
  kListItemNamesBox = 1003,
  kExtensionBox = 1004,
  kIncludeExtensionsBox = 1005,
  kOkButton = 1006,
  kCancelButton = 1007,
  kIncludeEmptyFoldersBox = 1008,
  kRemoveButton = 1009,
  kCompletePathBox = 1010,
  kItemsLowerCaseBox = 1011,
  kFoldersLowerCaseBox = 1012,
  kItemsUpperCaseBox = 1013,
  kFoldersUpperCaseBox = 1014,
  // Beyond the template, below the others: the skip list's edit field, the
  // levels List Sub-Folders marks, the folders it skips, hidden folders.
  kSkipBox = 1015,
  kLevelsBox = 1016,
  kSkipFoldersBox = 1017,
  kIncludeHiddenFoldersBox = 1018,
  // Last in the dialog: "Remember settings between runs".
  kRememberSettingsBox = 1019,
  // Above it, beside the hidden folders: headers indented by depth.
  kIndentByDepthBox = 1020,
  // Beside the indent: at most this many files of a folder (empty: all).
  kFileLimitBox = 1021,
};

// The choices of the Levels box: "all", then 1 to kLevelChoices levels; an
// entry's position is the depth it sets (0: all).
inline constexpr int kLevelChoices = 9;
inline constexpr char kAllLevels[] = "all";

// Hot keys of the dialog: Esc closes it, Enter acts as OK.
inline constexpr int kCloseHotKey = 52992;
inline constexpr int kOkHotKey = 52993;

inline constexpr char kAddQuestion[] = "Add String To List?";
inline constexpr char kRemoveQuestion[] = "Remove String From List?";
// The title of the box that says why a pattern or skip list is refused.
inline constexpr char kOptionsCaption[] = "Options";
// The questions' own text, under those titles.
std::string AddQuestionText(std::string_view pattern);
std::string RemoveQuestionText(std::string_view pattern);

// The most of the edit field's text that the dialog reads, in bytes.
inline constexpr std::size_t kEditTextLimit = 999;
// The longest pattern that CurrentPattern holds, in bytes.
inline constexpr std::size_t kPatternLimit = 260;

class OptionsDialog : public DialogProcedure {
 public:
  // `confirmed` runs on OK, once the options hold the dialog's choice: the
  // listing is rebuilt then.
  OptionsDialog(const OptionsContext& ctx, std::function<void()> confirmed)
      : ctx_(ctx), confirmed_(std::move(confirmed)) {}

  void OnInitDialog(DialogControls& controls) override;
  void OnCommand(DialogControls& controls, int control_id,
                 int notification_code) override;
  void OnClose(DialogControls& controls) override;
  void OnHotKey(DialogControls& controls, int hot_key_id) override;

 private:
  void ChooseEntry(DialogControls& controls);
  void LetterCase(DialogControls& controls, int box);
  void Ok(DialogControls& controls);
  void Cancel(DialogControls& controls);
  void Remove(DialogControls& controls);
  std::string ReadEditText(DialogControls& controls) const;
  void SetCurrentPattern(std::string_view pattern);

  OptionsContext ctx_;
  std::function<void()> confirmed_;
};

// Runs the Options dialog modally (command 3); `confirmed` as above.
void RunOptionsDialog(const OptionsContext& ctx,
                      std::function<void()> confirmed);

}  // namespace tabulon

#endif  // TABULON_OPTIONS_OPTIONS_DIALOG_H_
