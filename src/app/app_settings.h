// The settings between the App and a settings file or preset: what the
// window keeps between runs, and File > Presets.
#ifndef TABULON_APP_APP_SETTINGS_H_
#define TABULON_APP_APP_SETTINGS_H_

#include <optional>
#include <string>
#include <vector>

#include "settings/settings.h"
#include "state/app.h"

namespace tabulon {

// What the App holds now, "Remember settings between runs" included.
Settings CurrentSettings(const App& app);

// Sets the App's options, fonts and styles, details, page setup, save
// folder and remember choice; the caller rebuilds the listing.
void ApplySettings(App& app, const Settings& settings);

// The settings file of one run of the window.
class SettingsSession {
 public:
  explicit SettingsSession(std::string path) : path_(std::move(path)) {}

  // Reads the file; when it says to remember, sets the App from it and
  // returns what was bad in it. Off, or no file, the App stays as it is.
  std::vector<std::string> Load(App& app);
  // Writes the file when the settings differ from those read, or the
  // choice to remember changed; nothing else, so a bad file is kept until
  // a setting is changed. The message when the write failed.
  std::optional<std::string> Save(App& app);

  const std::string& path() const { return path_; }

 private:
  std::string path_;
  Settings read_;
};

// File > Presets: applies the preset `name` of `presets_folder` (a
// built-in one when the folder lacks it) and rebuilds the listing; the
// messages about what was bad in it, or why there was none.
std::vector<std::string> UsePreset(App& app, const std::string& presets_folder,
                                   const std::string& name);
// Saves the current settings as the preset `name`; the message on failure.
std::optional<std::string> SaveCurrentAsPreset(
    App& app, const std::string& presets_folder, const std::string& name);

}  // namespace tabulon

#endif  // TABULON_APP_APP_SETTINGS_H_
