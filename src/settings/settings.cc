#include "settings/settings.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <functional>
#include <optional>

#include "details/detail_options.h"
#include "formats/format_table.h"
#include "output/page_layout.h"
#include "text/messages.h"
#include "text/pattern_list.h"
#include "text/utf8.h"

namespace tabulon {
namespace {

// A text value longer than this is refused: no pattern, name or folder
// needs more.
constexpr std::size_t kLongestValue = 4096;
// The keys below a section line that is not one are ignored, not read as
// those of another section.
constexpr char kBadSection[] = "\n";

using Reader =
    std::function<std::optional<std::string>(std::string_view, Settings&)>;
using Writer = std::function<std::string(const Settings&)>;

struct Key {
  std::string_view section;
  std::string_view name;
  Writer write;
  Reader read;
  bool machine = false;  // left out of presets
};

std::string Quoted(std::string_view text) {
  return "'" + std::string(text) + "'";
}

std::string BoolText(bool value) { return value ? "true" : "false"; }

std::optional<bool> ParseBool(std::string_view text) {
  if (text == "true") return true;
  if (text == "false") return false;
  return std::nullopt;
}

std::optional<std::int64_t> ParseNumber(std::string_view text,
                                        std::int64_t least, std::int64_t most) {
  std::int64_t value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || ptr != end) return std::nullopt;
  if (value < least || value > most) return std::nullopt;
  return value;
}

bool IsWellFormedText(std::string_view text) {
  for (std::size_t pos = 0; pos < text.size();) {
    const TextUnit unit = DecodeUnitAt(text, pos);
    if (!unit.valid || unit.code_point < 0x20 || unit.code_point == 0x7F) {
      return false;
    }
    pos += unit.length;
  }
  return true;
}

// A true-or-false setting, however the state holds it.
Key SwitchKey(std::string_view section, std::string_view name,
              std::function<bool(const Settings&)> get,
              std::function<void(Settings&, bool)> set) {
  return {
      section, name, [get](const Settings& s) { return BoolText(get(s)); },
      [set](std::string_view text, Settings& s) -> std::optional<std::string> {
        const std::optional<bool> value = ParseBool(text);
        if (!value) return Tr("must be true or false");
        set(s, *value);
        return std::nullopt;
      }};
}

Key BoolKey(std::string_view section, std::string_view name,
            std::function<bool&(Settings&)> field) {
  return SwitchKey(
      section, name,
      [field](const Settings& s) { return field(const_cast<Settings&>(s)); },
      [field](Settings& s, bool value) { field(s) = value; });
}

// A 0/1 flag of the listing's options, written as true or false.
Key FlagKey(std::string_view name, std::int32_t ListingOptions::*field) {
  return SwitchKey(
      "listing", name,
      [field](const Settings& s) { return s.options.*field != 0; },
      [field](Settings& s, bool value) { s.options.*field = value ? 1 : 0; });
}

Key NumberKey(std::string_view section, std::string_view name,
              std::int64_t least, std::int64_t most,
              std::function<std::int64_t(const Settings&)> get,
              std::function<void(Settings&, std::int64_t)> set) {
  return {
      section, name,
      [get](const Settings& s) { return std::to_string(get(s)); },
      [=](std::string_view text, Settings& s) -> std::optional<std::string> {
        const std::optional<std::int64_t> value =
            ParseNumber(text, least, most);
        if (!value) {
          return Fill(Tr("must be a whole number from %s to %s"),
                      {std::to_string(least), std::to_string(most)});
        }
        set(s, *value);
        return std::nullopt;
      }};
}

// A text of one line; `check` refuses what the value cannot be.
Key TextKey(
    std::string_view section, std::string_view name,
    std::function<std::string&(Settings&)> field,
    std::function<std::optional<std::string>(std::string_view)> check = nullptr,
    bool machine = false) {
  return {
      section, name,
      [field](const Settings& s) { return field(const_cast<Settings&>(s)); },
      [field, check](std::string_view text,
                     Settings& s) -> std::optional<std::string> {
        if (text.size() > kLongestValue) {
          return Fill(Tr("is longer than %s bytes"),
                      {std::to_string(kLongestValue)});
        }
        if (!IsWellFormedText(text)) {
          return Tr("is not text (UTF-8 without control characters)");
        }
        if (check) {
          if (std::optional<std::string> error = check(text)) return error;
        }
        field(s) = std::string(text);
        return std::nullopt;
      },
      machine};
}

// A list of wildcards as the pattern and skip lists hold them; the empty
// list when `may_be_empty`.
std::function<std::optional<std::string>(std::string_view)> PatternCheck(
    bool may_be_empty) {
  return [may_be_empty](std::string_view text) -> std::optional<std::string> {
    if (text.empty()) {
      if (may_be_empty) return std::nullopt;
      return std::optional<std::string>(Tr("must not be empty"));
    }
    if (IsSingleWildcard(text)) {
      if (text.size() > kWildcardLimit) return Tr("is too long for a wildcard");
      return std::nullopt;
    }
    const PatternList list = SplitPatternList(text);
    if (list.error) return *list.error;
    return std::nullopt;
  };
}

std::string ColorText(COLORREF color) {
  // COLORREF keeps red in its low byte; the file shows #rrggbb.
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text = "#";
  for (int shift : {0, 8, 16}) {
    const unsigned byte = (color >> shift) & 0xFF;
    text += kDigits[byte >> 4];
    text += kDigits[byte & 0xF];
  }
  return text;
}

std::optional<COLORREF> ParseColor(std::string_view text) {
  if (text.size() != 7 || text[0] != '#') return std::nullopt;
  COLORREF color = 0;
  for (int i = 0; i < 3; ++i) {
    unsigned byte = 0;
    const char* begin = text.data() + 1 + 2 * i;
    const auto [ptr, error] = std::from_chars(begin, begin + 2, byte, 16);
    if (error != std::errc() || ptr != begin + 2) return std::nullopt;
    color |= static_cast<COLORREF>(byte) << (8 * i);
  }
  return color;
}

void AddFontKeys(std::vector<Key>& keys, std::string_view section,
                 FontChoice Settings::*choice) {
  const auto font = [choice](Settings& s) -> LOGFONT& {
    return (s.*choice).font;
  };
  keys.push_back(TextKey(
      section, "face",
      [=](Settings& s) -> std::string& { return font(s).lfFaceName; },
      [](std::string_view text) -> std::optional<std::string> {
        if (text.empty()) return Tr("must not be empty");
        if (text.size() > 255)
          return Fill(Tr("is longer than %s bytes"), {"255"});
        return std::nullopt;
      }));
  // LOGFONT heights: negative for the character's height, as the font
  // dialog gives them; the listing uses the size alone.
  keys.push_back(NumberKey(
      section, "height", -400, 400,
      [=](const Settings& s) { return (s.*choice).font.lfHeight; },
      [=](Settings& s, std::int64_t v) {
        font(s).lfHeight = static_cast<std::int32_t>(v);
      }));
  keys.push_back(NumberKey(
      section, "weight", 0, 1000,
      [=](const Settings& s) { return (s.*choice).font.lfWeight; },
      [=](Settings& s, std::int64_t v) {
        font(s).lfWeight = static_cast<std::int32_t>(v);
      }));
  const auto flag = [&](std::string_view name, std::uint8_t LOGFONT::*field) {
    keys.push_back(SwitchKey(
        section, name,
        [=](const Settings& s) { return (s.*choice).font.*field != 0; },
        [=](Settings& s, bool value) { font(s).*field = value ? 1 : 0; }));
  };
  flag("italic", &LOGFONT::lfItalic);
  flag("underline", &LOGFONT::lfUnderline);
  flag("strikeout", &LOGFONT::lfStrikeOut);
  keys.push_back(NumberKey(
      section, "charset", 0, 255,
      [=](const Settings& s) { return (s.*choice).font.lfCharSet; },
      [=](Settings& s, std::int64_t v) {
        font(s).lfCharSet = static_cast<std::uint8_t>(v);
      }));
  keys.push_back(NumberKey(
      section, "pitch-and-family", 0, 255,
      [=](const Settings& s) { return (s.*choice).font.lfPitchAndFamily; },
      [=](Settings& s, std::int64_t v) {
        font(s).lfPitchAndFamily = static_cast<std::uint8_t>(v);
      }));
  keys.push_back(
      {section, "color",
       [=](const Settings& s) { return ColorText((s.*choice).color); },
       [=](std::string_view text, Settings& s) -> std::optional<std::string> {
         const std::optional<COLORREF> color = ParseColor(text);
         if (!color) return Tr("must be a colour as #rrggbb");
         (s.*choice).color = *color;
         return std::nullopt;
       }});
}

std::string DetailsText(const std::vector<DetailColumn>& columns) {
  std::string text;
  for (DetailColumn column : columns) {
    text += (text.empty() ? "" : ",") + std::string(DetailColumnName(column));
  }
  return text;
}

std::optional<std::string> ParseDetailsText(std::string_view text,
                                            std::vector<DetailColumn>& out) {
  std::vector<DetailColumn> columns;
  for (std::size_t start = 0; !text.empty() && start <= text.size();) {
    std::size_t comma = text.find(',', start);
    if (comma == std::string_view::npos) comma = text.size();
    const std::string_view name = text.substr(start, comma - start);
    const std::optional<DetailColumn> column = DetailColumnFromName(name);
    if (!column) return Fill(Tr("names an unknown detail %s"), {Quoted(name)});
    if (std::find(columns.begin(), columns.end(), *column) == columns.end()) {
      columns.push_back(*column);
    }
    start = comma + 1;
  }
  out = std::move(columns);
  return std::nullopt;
}

// Every key, in the order written.
const std::vector<Key>& Keys() {
  static const std::vector<Key> keys = [] {
    std::vector<Key> k;
    k.push_back(BoolKey("tabulon", "remember",
                        [](Settings& s) -> bool& { return s.remember; }));
    k.back().machine = true;
    k.push_back(FlagKey("item-names", &ListingOptions::ListItemNames));
    k.push_back(FlagKey("folder-names", &ListingOptions::ListFolderNames));
    k.push_back(
        FlagKey("include-extensions", &ListingOptions::IncludeExtensions));
    k.push_back(
        FlagKey("include-empty-folders", &ListingOptions::IncludeEmptyFolders));
    k.push_back(
        FlagKey("full-path", &ListingOptions::CompletePathForFolderNames));
    k.push_back(FlagKey("items-lower-case", &ListingOptions::ItemsLowerCase));
    k.push_back(FlagKey("items-upper-case", &ListingOptions::ItemsUpperCase));
    k.push_back(
        FlagKey("folders-lower-case", &ListingOptions::FoldersLowerCase));
    k.push_back(
        FlagKey("folders-upper-case", &ListingOptions::FoldersUpperCase));
    k.push_back(TextKey(
        "listing", "pattern",
        [](Settings& s) -> std::string& { return s.options.CurrentPattern; },
        PatternCheck(false)));
    // The pattern list's entry the Options dialog shows chosen.
    k.push_back(NumberKey(
        "listing", "pattern-entry", 0, 100000,
        [](const Settings& s) { return s.options.SavedIndex; },
        [](Settings& s, std::int64_t v) {
          s.options.SavedIndex = static_cast<std::int32_t>(v);
        }));
    k.push_back(TextKey(
        "listing", "skip",
        [](Settings& s) -> std::string& { return s.options.SkipPattern; },
        PatternCheck(true)));
    k.push_back(FlagKey("nested", &ListingOptions::IndentByDepth));
    k.push_back(NumberKey(
        "listing", "file-limit", 0, kMaxFileLimit,
        [](const Settings& s) { return s.options.FileLimit; },
        [](Settings& s, std::int64_t v) {
          s.options.FileLimit = static_cast<std::int32_t>(v);
        }));
    k.push_back(TextKey(
        "folders", "skip",
        [](Settings& s) -> std::string& { return s.walk.SkipFolders; },
        PatternCheck(true)));
    k.push_back(SwitchKey(
        "folders", "hidden",
        [](const Settings& s) { return s.walk.IncludeHiddenFolders != 0; },
        [](Settings& s, bool value) {
          s.walk.IncludeHiddenFolders = value ? 1 : 0;
        }));
    k.push_back(NumberKey(
        "folders", "depth", 0, kMaxWalkDepth,
        [](const Settings& s) { return s.walk.MaxDepth; },
        [](Settings& s, std::int64_t v) {
          s.walk.MaxDepth = static_cast<std::int32_t>(v);
        }));
    // The drives of this machine alone, so not in a preset.
    k.push_back(BoolKey("folders", "all-drives",
                        [](Settings& s) -> bool& { return s.all_drives; }));
    k.back().machine = true;
    k.push_back(
        {"details", "columns",
         [](const Settings& s) { return DetailsText(s.details.columns); },
         [](std::string_view text, Settings& s) {
           return ParseDetailsText(text, s.details.columns);
         }});
    k.push_back(BoolKey("details", "title-from-tags", [](Settings& s) -> bool& {
      return s.details.title_from_tags;
    }));
    k.push_back(BoolKey("details", "totals",
                        [](Settings& s) -> bool& { return s.details.totals; }));
    k.push_back(BoolKey("details", "tree-totals", [](Settings& s) -> bool& {
      return s.details.tree_totals;
    }));
    // As --sort takes it: "duration,desc".
    k.push_back(
        {"details", "sort",
         [](const Settings& s) {
           return std::string(SortKeyName(s.details.sort.key)) +
                  (s.details.sort.descending ? ",desc" : "");
         },
         [](std::string_view text, Settings& s) -> std::optional<std::string> {
           const std::size_t comma = text.find(',');
           const std::optional<SortKey> key =
               SortKeyFromName(text.substr(0, comma));
           const std::string_view order =
               comma == std::string_view::npos ? "" : text.substr(comma + 1);
           if (!key || (order != "" && order != "desc")) {
             return std::optional<std::string>(
                 Tr("must be a sort key, then ',desc' if need be"));
           }
           s.details.sort = {*key, order == "desc"};
           return std::nullopt;
         }});
    k.push_back(
        {"details", "units",
         [](const Settings& s) {
           return std::string(SizeUnitsName(s.details.units));
         },
         [](std::string_view text, Settings& s) -> std::optional<std::string> {
           const std::optional<SizeUnits> units = SizeUnitsFromName(text);
           if (!units) {
             return std::optional<std::string>(Tr("must be si, iec or bytes"));
           }
           s.details.units = *units;
           return std::nullopt;
         }});
    AddFontKeys(k, "folder-font", &Settings::folder_font);
    AddFontKeys(k, "item-font", &Settings::item_font);
    k.push_back(NumberKey(
        "page", "columns", 1, kMaxColumns,
        [](const Settings& s) { return s.page.columns; },
        [](Settings& s, std::int64_t v) {
          s.page.columns = static_cast<int>(v);
        }));
    k.push_back(BoolKey("page", "heading",
                        [](Settings& s) -> bool& { return s.page.heading; }));
    k.push_back(TextKey("page", "title", [](Settings& s) -> std::string& {
      return s.page.title;
    }));
    k.push_back(BoolKey("page", "page-numbers", [](Settings& s) -> bool& {
      return s.page.page_numbers;
    }));
    k.push_back(TextKey(
        "page", "paper",
        [](Settings& s) -> std::string& { return s.page.paper; },
        [](std::string_view text) -> std::optional<std::string> {
          if (text.empty() || text == "a4" || text == "letter") {
            return std::nullopt;
          }
          return std::optional<std::string>(Tr("must be a4, letter or empty"));
        }));
    k.push_back(TextKey(
        "output", "format",
        [](Settings& s) -> std::string& { return s.format; },
        [](std::string_view text) -> std::optional<std::string> {
          if (!text.empty() && FormatNamed(text) == nullptr) {
            return Fill(Tr("names an unknown format %s"), {Quoted(text)});
          }
          return std::nullopt;
        }));
    k.push_back(TextKey(
        "output", "save-folder",
        [](Settings& s) -> std::string& { return s.last_save_folder; }, nullptr,
        true));
    return k;
  }();
  return keys;
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
    text.remove_prefix(1);
  }
  while (!text.empty() &&
         (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
    text.remove_suffix(1);
  }
  return text;
}

}  // namespace

SettingsRead ParseSettings(std::string_view text, std::string_view file) {
  SettingsRead read;
  read.found = true;
  const std::string where(file);
  const auto complain = [&](const std::string& message) {
    read.messages.push_back(where + ": " + message);
  };
  if (text.size() > kLongestSettingsFile) {
    complain(Fill(Tr("larger than %s KB, not read; every setting takes its "
                     "default"),
                  {std::to_string(kLongestSettingsFile >> 10)}));
    return read;
  }
  if (text.find('\0') != std::string_view::npos) {
    complain(Tr("not a text file, not read; every setting takes its default"));
    return read;
  }
  // The version first, wherever it stands, so that keys of a later version
  // are known to be such before they are met.
  int version = 0;
  std::vector<std::pair<std::string, std::string>> entries;  // key, value
  std::vector<int> lines;
  std::string section;
  int line_number = 0;
  // A byte-order mark, as Windows editors write one, is no part of a line.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = Trim(text.substr(start, end - start));
    start = end + 1;
    ++line_number;
    if (line.empty() || line.front() == '#' || line.front() == ';') continue;
    if (line.front() == '[') {
      if (line.back() != ']') {
        complain(Fill(Tr("line %s: a section's name must end with ']'; its "
                         "keys are ignored"),
                      {std::to_string(line_number)}));
        section = kBadSection;
        continue;
      }
      section = std::string(Trim(line.substr(1, line.size() - 2)));
      continue;
    }
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
      complain(Fill(Tr("line %s: not a \"key = value\" line"),
                    {std::to_string(line_number)}));
      continue;
    }
    if (section == kBadSection) continue;
    const std::string key =
        section + "." + std::string(Trim(line.substr(0, equals)));
    const std::string value(Trim(line.substr(equals + 1)));
    if (key == "tabulon.version") {
      const std::optional<std::int64_t> number = ParseNumber(value, 1, 1000000);
      if (number) {
        version = static_cast<int>(*number);
      } else {
        complain(Fill(Tr("key tabulon.version: %s is not a version; read as "
                         "version %s"),
                      {Quoted(value), std::to_string(kSettingsVersion)}));
      }
      continue;
    }
    entries.emplace_back(key, value);
    lines.push_back(line_number);
  }
  const bool newer = version > kSettingsVersion;
  if (newer) {
    complain(Fill(Tr("written by a later Tabulon (version %s); the keys this "
                     "version does not know are ignored"),
                  {std::to_string(version)}));
  }
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const auto& [key, value] = entries[i];
    const Key* found = nullptr;
    for (const Key& each : Keys()) {
      if (key.size() == each.section.size() + 1 + each.name.size() &&
          key.starts_with(each.section) && key.ends_with(each.name) &&
          key[each.section.size()] == '.') {
        found = &each;
      }
    }
    if (found == nullptr) {
      if (!newer) {
        complain(Fill(Tr("line %s: unknown key %s"),
                      {std::to_string(lines[i]), key}));
      }
      continue;
    }
    if (std::optional<std::string> error = found->read(value, read.settings)) {
      // The key keeps its default, not a half-read value.
      complain(Fill(Tr("key %s: %s %s; its default is used"),
                    {key, Quoted(CapBytes(value, 80)), *error}));
    }
  }
  return read;
}

std::string SerializeSettings(const Settings& settings, SettingsKind kind) {
  std::string text =
      kind == SettingsKind::kPreset
          ? "# A Tabulon preset: copy it to another machine's presets folder.\n"
          : "# Tabulon's settings, kept while \"Remember settings between "
            "runs\" is on.\n";
  text += "[tabulon]\nversion = " + std::to_string(kSettingsVersion) + "\n";
  std::string_view section = "tabulon";
  for (const Key& key : Keys()) {
    if (key.machine && kind == SettingsKind::kPreset) continue;
    if (key.section != section) {
      section = key.section;
      text += "\n[" + std::string(section) + "]\n";
    }
    text += std::string(key.name) + " = " + key.write(settings) + "\n";
  }
  return text;
}

Settings ApplyPreset(const Settings& base, const Settings& preset) {
  Settings result = preset;
  result.remember = base.remember;
  result.last_save_folder = base.last_save_folder;
  result.all_drives = base.all_drives;
  return result;
}

}  // namespace tabulon
