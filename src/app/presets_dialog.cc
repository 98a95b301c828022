#include "app/presets_dialog.h"

#include <vector>

#include "app/app_settings.h"
#include "settings/settings_store.h"

namespace tabulon {
namespace {

constexpr char kCaption[] = "Presets";

void Tell(App& app, const std::vector<std::string>& messages) {
  std::string text;
  for (const std::string& message : messages) {
    text += (text.empty() ? "" : "\n") + message;
  }
  if (!text.empty()) app.dialogs.ShowError(kCaption, text);
}

}  // namespace

void PresetsDialog::OnInitDialog(DialogControls& controls) {
  Fill(controls, "");
}

void PresetsDialog::Fill(DialogControls& controls, const std::string& select) {
  while (controls.GetCount(kPresetsBox) > 0) {
    controls.DeleteString(kPresetsBox, 0);
  }
  int chosen = 0;
  const std::vector<std::string> names = ListPresets(app_.fs, folder_);
  for (std::size_t i = 0; i < names.size(); ++i) {
    controls.AddString(kPresetsBox, names[i]);
    if (names[i] == select) chosen = static_cast<int>(i);
  }
  controls.SetCurSel(kPresetsBox, chosen);
  controls.SetText(kPresetNameBox, Chosen(controls));
}

std::string PresetsDialog::Chosen(const DialogControls& controls) const {
  return controls.GetLBText(kPresetsBox, controls.GetCurSel(kPresetsBox))
      .value_or("");
}

void PresetsDialog::OnCommand(DialogControls& controls, int control_id,
                              int notification_code) {
  if (control_id == kPresetsBox && notification_code == CBN_SELCHANGE) {
    controls.SetText(kPresetNameBox, Chosen(controls));
    return;
  }
  if (notification_code != BN_CLICKED) return;
  const std::string chosen = Chosen(controls);
  const std::string name = controls.GetText(kPresetNameBox);
  std::optional<std::string> error;
  switch (control_id) {
    case kUsePresetButton:
      if (!chosen.empty()) Tell(app_, UsePreset(app_, folder_, chosen));
      return;
    case kSavePresetButton:
      error = SaveCurrentAsPreset(app_, folder_, name);
      break;
    case kRenamePresetButton:
      if (chosen.empty()) return;
      error = RenamePreset(folder_, chosen, name);
      break;
    case kDeletePresetButton:
      if (chosen.empty() ||
          !app_.dialogs.AskYesNo(kCaption,
                                 "Delete the preset \"" + chosen + "\"?")) {
        return;
      }
      error = DeletePreset(folder_, chosen);
      Fill(controls, "");
      if (error) Tell(app_, {*error});
      return;
    case kCloseButton:
      controls.EndDialog(0);
      return;
    default:
      return;
  }
  if (error) {
    Tell(app_, {*error});
    return;
  }
  Fill(controls, name);
}

void RunPresetsDialog(App& app) {
  PresetsDialog dialog(app, PresetsFolder(SettingsFolder()));
  app.dialogs.DialogBox(kPresetsDialogResource, dialog);
}

}  // namespace tabulon
