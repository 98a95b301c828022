// The settings that last between runs and the presets: one small text file
// of "[section]" and "key = value" lines, read with every value checked.
#ifndef TABULON_SETTINGS_SETTINGS_H_
#define TABULON_SETTINGS_SETTINGS_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dialogs.h"
#include "state/detail_options.h"
#include "state/folder_walk_options.h"
#include "state/font_state.h"
#include "state/listing_options.h"

namespace tabulon {

// The version this build writes; a file of a later one is read for the keys
// known here, the others ignored with a message.
inline constexpr int kSettingsVersion = 1;
// A file is read up to this many bytes: anything larger is no settings file
// of ours, and a link to a huge file costs no more to open.
inline constexpr std::size_t kLongestSettingsFile = 256u << 10;

struct Settings {
  // "Remember settings between runs"; never part of a preset.
  bool remember = false;
  ListingOptions options;
  FolderWalkOptions walk;
  // View > "All Drives"; never part of a preset.
  bool all_drives = false;
  FontChoice folder_font{DefaultLogFont(FW_BOLD), 0};
  FontChoice item_font{DefaultLogFont(FW_NORMAL), 0};
  DetailOptions details;
  PageSetup page;
  // The folder Save As opens in; never part of a preset.
  std::string last_save_folder;
  // A --format name; empty: none chosen.
  std::string format;
};

// What reading a file found: a message for each key or line that was bad,
// each naming the file and the key.
struct SettingsRead {
  Settings settings;
  std::vector<std::string> messages;
  // Whether the file was there.
  bool found = false;
};

// The settings `text` holds, over the defaults: what is missing or bad
// keeps its default. `file` names the file in the messages.
SettingsRead ParseSettings(std::string_view text, std::string_view file);

// The file's text. A preset leaves out what belongs to this machine alone
// (the save folder) and the choice to remember.
enum class SettingsKind { kSettings, kPreset };
std::string SerializeSettings(const Settings& settings, SettingsKind kind);

// A preset applied over `base`: the preset's settings (a key it lacks takes
// its default), the machine's own (remember, the save folder, All Drives) as
// they were.
Settings ApplyPreset(const Settings& base, const Settings& preset);

}  // namespace tabulon

#endif  // TABULON_SETTINGS_SETTINGS_H_
