// Where the settings and the presets are kept, and their files read and
// written: the settings file beside the pattern store, the presets as one
// file each in a folder beside it.
#ifndef TABULON_SETTINGS_SETTINGS_STORE_H_
#define TABULON_SETTINGS_SETTINGS_STORE_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"
#include "settings/settings.h"

namespace tabulon {

inline constexpr char kSettingsFileName[] = "settings.ini";
inline constexpr char kPresetsFolderName[] = "presets";
inline constexpr char kPresetExtension[] = ".ini";

// The folder of the settings file: $XDG_CONFIG_HOME/Velmont (as the pattern
// store), on Windows %APPDATA%\Velmont.
std::string SettingsFolder();
std::string SettingsPath(std::string_view folder);
std::string PresetsFolder(std::string_view folder);

// Reads a settings or preset file: up to kLongestSettingsFile bytes and no
// more, whatever its size. A missing file is not found, with no message.
SettingsRead ReadSettingsFile(const std::string& path);

// Writes the file whole or not at all, making its folder: another process
// saving at once leaves one whole file, never a mix. The message on failure.
std::optional<std::string> WriteSettingsFile(FileSystem& fs,
                                             const std::string& path,
                                             const Settings& settings,
                                             SettingsKind kind);

// The presets that come with Tabulon: "CD insert", "Album binder" and
// "Spreadsheet".
struct BuiltInPreset {
  std::string name;
  Settings settings;
};
const std::vector<BuiltInPreset>& BuiltInPresets();

// Why a name cannot be a preset's (it names its file): empty, too long,
// beginning with '.', or holding a separator, a control character or a
// character Windows refuses in a file name.
std::optional<std::string> PresetNameError(std::string_view name);

// The presets in `presets_folder`, by name in name order; when the folder
// does not exist yet it is made with the built-in presets in it, so that
// they can be renamed and deleted as any other.
std::vector<std::string> ListPresets(FileSystem& fs,
                                     const std::string& presets_folder);
std::string PresetPath(std::string_view presets_folder, std::string_view name);

// The preset `name_or_file` names: a file when it holds a path separator or
// ends with kPresetExtension and exists, else a preset of the folder, else a
// built-in one. Nothing, with the message in `read.messages`, when none.
std::optional<SettingsRead> FindPreset(const std::string& presets_folder,
                                       const std::string& name_or_file);

// Renames or deletes a preset's file; the message on failure.
std::optional<std::string> RenamePreset(const std::string& presets_folder,
                                        std::string_view from,
                                        std::string_view to);
std::optional<std::string> DeletePreset(const std::string& presets_folder,
                                        std::string_view name);

}  // namespace tabulon

#endif  // TABULON_SETTINGS_SETTINGS_STORE_H_
