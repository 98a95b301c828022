#include "settings/settings_store.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "text/messages.h"
#include "text/name_order.h"

#ifndef _WIN32
#include "platform/posix/posix_key_store.h"
#endif

namespace tabulon {
namespace {

#ifdef _WIN32
constexpr char kSeparator = '\\';
#else
constexpr char kSeparator = '/';
#endif

// The longest preset name: it is a file name, with room for its extension.
constexpr std::size_t kLongestPresetName = 64;

std::filesystem::path PathOf(std::string_view utf8) {
  return std::filesystem::path(std::u8string(
      reinterpret_cast<const char8_t*>(utf8.data()), utf8.size()));
}

std::string Utf8Of(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(reinterpret_cast<const char*>(text.data()), text.size());
}

Settings CdInsert() {
  Settings s;
  s.page.columns = 2;
  s.details = {};
  s.item_font.font.lfHeight = -8;
  s.folder_font.font.lfHeight = -9;
  return s;
}

Settings AlbumBinder() {
  Settings s;
  s.details.columns = {DetailColumn::kTrack, DetailColumn::kDuration,
                       DetailColumn::kSize};
  s.details.totals = true;
  s.page.heading = true;
  s.page.page_numbers = true;
  return s;
}

Settings Spreadsheet() {
  Settings s;
  s.format = "csv";
  s.details.columns.assign(std::begin(kAllDetailColumns),
                           std::end(kAllDetailColumns));
  return s;
}

}  // namespace

std::string SettingsFolder() {
#ifdef _WIN32
  const char* appdata = std::getenv("APPDATA");
  return std::string(appdata != nullptr ? appdata : ".") + "\\Velmont";
#else
  const std::string store = DefaultKeyStorePath();
  return store.substr(0, store.rfind('/'));
#endif
}

std::string SettingsPath(std::string_view folder) {
  return std::string(folder) + kSeparator + kSettingsFileName;
}

std::string PresetsFolder(std::string_view folder) {
  return std::string(folder) + kSeparator + kPresetsFolderName;
}

std::string PresetPath(std::string_view presets_folder, std::string_view name) {
  return std::string(presets_folder) + kSeparator + std::string(name) +
         kPresetExtension;
}

SettingsRead ReadSettingsFile(const std::string& path) {
  std::error_code error;
  const std::filesystem::path file = PathOf(path);
  if (!std::filesystem::exists(file, error)) return {};
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    SettingsRead read;
    read.found = true;
    read.messages.push_back(Fill(
        Tr("%s: cannot be read; every setting takes its default"), {path}));
    return read;
  }
  // One byte past the bound tells a file that is too large.
  std::string text(kLongestSettingsFile + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<std::size_t>(in.gcount()));
  return ParseSettings(text, path);
}

std::optional<std::string> WriteSettingsFile(FileSystem& fs,
                                             const std::string& path,
                                             const Settings& settings,
                                             SettingsKind kind) {
  std::error_code ignored;
  std::filesystem::create_directories(PathOf(path).parent_path(), ignored);
  std::string error;
  std::unique_ptr<OutputFile> file = fs.CreateOutputFile(path, error);
  if (!file) return path + ": " + error;
  if (!file->Write(SerializeSettings(settings, kind)) || !file->Commit()) {
    return path + ": " + file->Error();
  }
  return std::nullopt;
}

const std::vector<BuiltInPreset>& BuiltInPresets() {
  static const std::vector<BuiltInPreset> presets = {
      {"CD insert", CdInsert()},
      {"Album binder", AlbumBinder()},
      {"Spreadsheet", Spreadsheet()},
  };
  return presets;
}

std::optional<std::string> PresetNameError(std::string_view name) {
  if (name.empty()) return Tr("A preset needs a name.");
  if (name.size() > kLongestPresetName) {
    return Fill(Tr("A preset's name may be at most %s bytes long."),
                {std::to_string(kLongestPresetName)});
  }
  if (name.front() == '.' || name.front() == ' ' || name.back() == ' ' ||
      name.back() == '.') {
    return Tr("A preset's name may not begin or end with a dot or a space.");
  }
  for (char c : name) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F ||
        std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos) {
      return Tr(
          "A preset's name may not hold / \\ : * ? \" < > | or a control "
          "character.");
    }
  }
  return std::nullopt;
}

std::vector<std::string> ListPresets(FileSystem& fs,
                                     const std::string& presets_folder) {
  std::error_code error;
  const std::filesystem::path folder = PathOf(presets_folder);
  if (!std::filesystem::exists(folder, error)) {
    for (const BuiltInPreset& preset : BuiltInPresets()) {
      WriteSettingsFile(fs, PresetPath(presets_folder, preset.name),
                        preset.settings, SettingsKind::kPreset);
    }
  }
  std::vector<std::string> names;
  for (std::filesystem::directory_iterator it(folder, error), end;
       !error && it != end; it.increment(error)) {
    const std::filesystem::path& path = it->path();
    if (path.extension() != kPresetExtension) continue;
    std::string name = Utf8Of(path.stem());
    if (PresetNameError(name)) continue;
    names.push_back(std::move(name));
  }
  SortByName(names,
             [](const std::string& name) -> std::string_view { return name; });
  return names;
}

std::optional<SettingsRead> FindPreset(const std::string& presets_folder,
                                       const std::string& name_or_file) {
  const bool path_like = name_or_file.find('/') != std::string::npos ||
                         name_or_file.find(kSeparator) != std::string::npos ||
                         name_or_file.ends_with(kPresetExtension);
  std::error_code error;
  if (path_like && std::filesystem::exists(PathOf(name_or_file), error)) {
    return ReadSettingsFile(name_or_file);
  }
  if (!PresetNameError(name_or_file)) {
    SettingsRead read =
        ReadSettingsFile(PresetPath(presets_folder, name_or_file));
    if (read.found) return read;
    for (const BuiltInPreset& preset : BuiltInPresets()) {
      if (preset.name == name_or_file) {
        return SettingsRead{preset.settings, {}, true};
      }
    }
  }
  return std::nullopt;
}

std::optional<std::string> RenamePreset(const std::string& presets_folder,
                                        std::string_view from,
                                        std::string_view to) {
  if (std::optional<std::string> error = PresetNameError(to)) return error;
  const std::filesystem::path target = PathOf(PresetPath(presets_folder, to));
  std::error_code error;
  if (from != to && std::filesystem::exists(target, error)) {
    return Fill(Tr("There is a preset \"%s\" already."), {to});
  }
  std::filesystem::rename(PathOf(PresetPath(presets_folder, from)), target,
                          error);
  if (error) return error.message();
  return std::nullopt;
}

std::optional<std::string> DeletePreset(const std::string& presets_folder,
                                        std::string_view name) {
  std::error_code error;
  if (!std::filesystem::remove(PathOf(PresetPath(presets_folder, name)),
                               error)) {
    return error ? error.message()
                 : std::string(Tr("There is no such preset."));
  }
  return std::nullopt;
}

}  // namespace tabulon
