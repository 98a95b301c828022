#include "app/app_settings.h"

#include "app/commands.h"
#include "settings/settings_store.h"
#include "tree/folder_tree.h"

namespace tabulon {

Settings CurrentSettings(const App& app) {
  Settings settings;
  settings.remember = app.options_dialog.RememberSettings != 0;
  settings.options = app.options;
  settings.walk = app.walk;
  settings.all_drives = app.tree_state.AllDrives;
  settings.folder_font = app.fonts.FolderFont;
  settings.item_font = app.fonts.ItemFont;
  settings.details = app.details;
  settings.page = app.page_setup;
  settings.last_save_folder = app.save.LastSaveFolder;
  settings.format = app.save.Format;
  return settings;
}

void ApplySettings(App& app, const Settings& settings) {
  app.options_dialog.RememberSettings = settings.remember ? 1 : 0;
  app.options = settings.options;
  app.walk = settings.walk;
  if (app.tree_state.AllDrives != settings.all_drives) {
    app.tree_state.AllDrives = settings.all_drives;
    // The tree as the choice has it; drives with listed folders stay.
    FollowDrives(app, true);
  }
  app.fonts.FolderFont = settings.folder_font;
  app.fonts.ItemFont = settings.item_font;
  SetStyleFromFont(settings.folder_font.font, settings.folder_font.color,
                   app.FolderStyle);
  SetStyleFromFont(settings.item_font.font, settings.item_font.color,
                   app.ItemStyle);
  app.details = settings.details;
  app.page_setup = settings.page;
  app.save.LastSaveFolder = settings.last_save_folder;
  app.save.Format = settings.format;
}

std::vector<std::string> SettingsSession::Load(App& app) {
  SettingsRead read = ReadSettingsFile(path_);
  if (!read.found || !read.settings.remember) return {};
  read_ = read.settings;
  ApplySettings(app, read_);
  return read.messages;
}

std::optional<std::string> SettingsSession::Save(App& app) {
  const Settings now = CurrentSettings(app);
  if (!now.remember && !read_.remember) return std::nullopt;
  if (SerializeSettings(now, SettingsKind::kSettings) ==
      SerializeSettings(read_, SettingsKind::kSettings)) {
    return std::nullopt;
  }
  if (std::optional<std::string> error =
          WriteSettingsFile(app.fs, path_, now, SettingsKind::kSettings)) {
    return error;
  }
  read_ = now;
  return std::nullopt;
}

std::vector<std::string> UsePreset(App& app, const std::string& presets_folder,
                                   const std::string& name) {
  const std::optional<SettingsRead> read = FindPreset(presets_folder, name);
  if (!read) return {"There is no preset \"" + name + "\"."};
  ApplySettings(app, ApplyPreset(CurrentSettings(app), read->settings));
  RebuildListing(app);
  return read->messages;
}

std::optional<std::string> SaveCurrentAsPreset(
    App& app, const std::string& presets_folder, const std::string& name) {
  if (std::optional<std::string> error = PresetNameError(name)) return error;
  return WriteSettingsFile(app.fs, PresetPath(presets_folder, name),
                           CurrentSettings(app), SettingsKind::kPreset);
}

}  // namespace tabulon
