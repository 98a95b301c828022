// File > Presets as a dialog template's procedure, for the Win32 window:
// a box of the presets, a name, and Use, Save Current, Rename and Delete.
#ifndef TABULON_APP_PRESETS_DIALOG_H_
#define TABULON_APP_PRESETS_DIALOG_H_

#include <string>

#include "platform/dialog_procedure.h"
#include "state/app.h"

namespace tabulon {

inline constexpr int kPresetsDialogResource = 1501;

enum PresetsControl : int {
  kCloseButton = 2,  // IDCANCEL: Esc and the close box too
  kPresetsBox = 1502,
  kPresetNameBox = 1503,
  kUsePresetButton = 1504,
  kSavePresetButton = 1505,
  kRenamePresetButton = 1506,
  kDeletePresetButton = 1507,
};

class PresetsDialog : public DialogProcedure {
 public:
  PresetsDialog(App& app, std::string presets_folder)
      : app_(app), folder_(std::move(presets_folder)) {}

  void OnInitDialog(DialogControls& controls) override;
  void OnCommand(DialogControls& controls, int control_id,
                 int notification_code) override;
  void OnClose(DialogControls& controls) override { controls.EndDialog(0); }
  void OnHotKey(DialogControls&, int) override {}

 private:
  // Lists the presets anew, `select` chosen when it is there.
  void Fill(DialogControls& controls, const std::string& select);
  std::string Chosen(const DialogControls& controls) const;

  App& app_;
  std::string folder_;
};

// Runs it modally over the presets of the user's settings folder.
void RunPresetsDialog(App& app);

}  // namespace tabulon

#endif  // TABULON_APP_PRESETS_DIALOG_H_
