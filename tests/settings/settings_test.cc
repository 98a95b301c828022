// The settings file and presets: what a file holds comes back, every bad
// value or file falls back to defaults with a message naming file and key.
#include "settings/settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/native_file_system.h"
#include "settings/changed_settings.h"
#include "settings/settings_store.h"
#include "support/temp_tree.h"

namespace tabulon::testing {

// Every setting away from its default.
Settings Changed() {
  Settings s;
  s.remember = true;
  s.options.ListItemNames = 0;
  s.options.IncludeExtensions = 1;
  s.options.FoldersUpperCase = 1;
  s.options.CurrentPattern = "*.flac;*.ogg";
  s.options.SkipPattern = "*live*";
  s.walk.SkipFolders = ".git;tmp";
  s.walk.IncludeHiddenFolders = 1;
  s.walk.MaxDepth = 7;
  s.all_drives = true;
  s.options.IndentByDepth = 1;
  s.options.FileLimit = 25;
  s.folder_font.font.lfFaceName = "DejaVu Serif = Book";
  s.folder_font.font.lfHeight = -20;
  s.folder_font.font.lfItalic = 1;
  s.folder_font.color = 0x00336699;
  s.item_font.font.lfWeight = 600;
  s.details.columns = {DetailColumn::kArtist, DetailColumn::kSize};
  s.details.totals = true;
  s.details.tree_totals = true;
  s.details.sort = {SortKey::kDuration, true};
  s.details.units = SizeUnits::kBinary;
  s.page = {3, true, "Rock, Ünïcode [A-Z]", true};
  s.last_save_folder = "/home/ann/Listings = mine";
  s.format = "csv";
  s.page.paper = "letter";
  return s;
}

namespace {

TEST(SettingsFile, EverySettingComesBack) {
  const Settings changed = Changed();
  const std::string text = SerializeSettings(changed, SettingsKind::kSettings);
  const SettingsRead read = ParseSettings(text, "settings.ini");
  EXPECT_TRUE(read.messages.empty()) << read.messages.front();
  EXPECT_EQ(SerializeSettings(read.settings, SettingsKind::kSettings), text);
  EXPECT_EQ(read.settings.folder_font.color, 0x00336699u);
  EXPECT_EQ(read.settings.page.title, "Rock, Ünïcode [A-Z]");
  EXPECT_EQ(read.settings.options.CurrentPattern, "*.flac;*.ogg");
  EXPECT_EQ(read.settings.details, changed.details);
  // What is this machine's alone stays out of a preset.
  const SettingsRead preset =
      ParseSettings(SerializeSettings(changed, SettingsKind::kPreset), "p.ini");
  EXPECT_TRUE(preset.messages.empty());
  EXPECT_FALSE(preset.settings.remember);
  EXPECT_EQ(preset.settings.last_save_folder, "");
  EXPECT_FALSE(preset.settings.all_drives);
  EXPECT_EQ(preset.settings.walk.MaxDepth, 7);
  EXPECT_TRUE(read.settings.all_drives);
  const Settings applied = ApplyPreset(Settings{}, preset.settings);
  EXPECT_EQ(applied.last_save_folder, "");
  EXPECT_TRUE(ApplyPreset(changed, Settings{}).all_drives);
  EXPECT_EQ(applied.page, changed.page);
}

TEST(SettingsFile, BadValuesKeepTheirDefaultsAndAreNamed) {
  const struct {
    const char* text;
    const char* key;
  } cases[] = {
      {"[listing]\nitem-names = yes\n", "key listing.item-names"},
      {"[listing]\npattern =\n", "key listing.pattern"},
      {"[listing]\npattern = a;;b\n", "key listing.pattern"},
      {"[folders]\ndepth = 1001\n", "key folders.depth"},
      {"[details]\nsort = length\n", "key details.sort"},
      {"[details]\nsort = size,down\n", "key details.sort"},
      {"[details]\nunits = SI\n", "key details.units"},
      {"[listing]\nfile-limit = -1\n", "key listing.file-limit"},
      {"[folders]\ndepth = -1\n", "key folders.depth"},
      {"[folders]\ndepth = 99999999999999999999\n", "key folders.depth"},
      {"[page]\ncolumns = 4\n", "key page.columns"},
      {"[page]\ncolumns = 2x\n", "key page.columns"},
      {"[details]\ncolumns = size,colour\n", "key details.columns"},
      {"[folder-font]\ncolor = #12345\n", "key folder-font.color"},
      {"[folder-font]\ncolor = #gg0000\n", "key folder-font.color"},
      {"[item-font]\nheight = 100000\n", "key item-font.height"},
      {"[item-font]\nface =\n", "key item-font.face"},
      {"[output]\nformat = exe\n", "key output.format"},
      {"[page]\npaper = A5\n", "key page.paper"},
      {"[page]\ntitle = a\x01z\n", "key page.title"},
      {"[page]\ntitle = \xff\xfe\n", "key page.title"},
      {"[listing]\nno-such-key = 1\n", "unknown key listing.no-such-key"},
      {"[listing\npattern = *.txt\n", "line 1: a section"},
      {"pattern *.txt\n", "line 1"},
  };
  const std::string defaults =
      SerializeSettings(Settings{}, SettingsKind::kSettings);
  for (const auto& c : cases) {
    const SettingsRead read = ParseSettings(c.text, "/cfg/settings.ini");
    ASSERT_EQ(read.messages.size(), 1u) << c.text;
    EXPECT_TRUE(read.messages[0].starts_with("/cfg/settings.ini: "))
        << read.messages[0];
    EXPECT_NE(read.messages[0].find(c.key), std::string::npos)
        << read.messages[0];
    EXPECT_EQ(SerializeSettings(read.settings, SettingsKind::kSettings),
              defaults)
        << c.text;
  }
}

TEST(SettingsFile, WholeFilesThatAreNoSettings) {
  const std::string defaults =
      SerializeSettings(Settings{}, SettingsKind::kSettings);
  const std::string full =
      SerializeSettings(Changed(), SettingsKind::kSettings);
  const struct {
    std::string text;
    std::size_t messages;
  } cases[] = {
      {"", 0},
      {"\n\n# nothing\n", 0},
      {std::string("[listing]\0pattern = *.txt\n", 26), 1},  // binary
      {std::string(kLongestSettingsFile + 1, '#'), 1},       // huge
  };
  for (const auto& c : cases) {
    const SettingsRead read = ParseSettings(c.text, "s.ini");
    EXPECT_EQ(read.messages.size(), c.messages);
    EXPECT_EQ(SerializeSettings(read.settings, SettingsKind::kSettings),
              defaults);
  }
  // Cut short: the whole lines before the cut still count.
  const std::string cut = full.substr(0, full.find("[details]") + 23);
  const SettingsRead read = ParseSettings(cut, "s.ini");
  EXPECT_EQ(read.settings.walk.MaxDepth, 7);
  EXPECT_EQ(read.settings.page, PageSetup{});
  ASSERT_EQ(read.messages.size(), 1u);
  EXPECT_NE(read.messages[0].find("key details.columns"), std::string::npos);
}

TEST(SettingsFile, AFileFromAWindowsEditorReadsTheSame) {
  const std::string text = SerializeSettings(Changed(), SettingsKind::kPreset);
  std::string windows = "\xEF\xBB\xBF";
  for (char c : text)
    windows += c == '\n' ? std::string("\r\n") : std::string(1, c);
  const SettingsRead read = ParseSettings(windows, "p.ini");
  EXPECT_TRUE(read.messages.empty()) << read.messages.front();
  EXPECT_EQ(SerializeSettings(read.settings, SettingsKind::kPreset), text);
}

TEST(SettingsFile, ALaterVersionsKeysAreIgnoredWithOneMessage) {
  const SettingsRead read = ParseSettings(
      "[listing]\nsort = size\npattern = *.txt\n[tabulon]\nversion = 3\n"
      "[cloud]\nsync = true\n",
      "s.ini");
  ASSERT_EQ(read.messages.size(), 1u);
  EXPECT_NE(read.messages[0].find("version 3"), std::string::npos);
  EXPECT_EQ(read.settings.options.CurrentPattern, "*.txt");
}

class SettingsStore : public ::testing::Test {
 protected:
  std::string Folder() const { return tree_.Root() + "Velmont"; }
  TempTree tree_;
  std::unique_ptr<FileSystem> owned_fs_ = MakeNativeFileSystem();
  FileSystem& fs_ = *owned_fs_;
};

TEST_F(SettingsStore, ReadsRealFilesWithinABound) {
  EXPECT_FALSE(ReadSettingsFile(tree_.Root() + "none.ini").found);
  // A sparse file of a gigabyte is read no further than the bound.
  const std::string huge = tree_.Root() + "huge.ini";
  std::filesystem::resize_file((std::ofstream(huge), huge), 1u << 30);
  const SettingsRead read = ReadSettingsFile(huge);
  EXPECT_TRUE(read.found);
  ASSERT_EQ(read.messages.size(), 1u);
  EXPECT_TRUE(read.messages[0].starts_with(huge + ": larger than"));

  const std::string path = SettingsPath(Folder());
  ASSERT_EQ(WriteSettingsFile(fs_, path, Changed(), SettingsKind::kSettings),
            std::nullopt);
  const SettingsRead back = ReadSettingsFile(path);
  EXPECT_TRUE(back.messages.empty());
  EXPECT_EQ(SerializeSettings(back.settings, SettingsKind::kSettings),
            SerializeSettings(Changed(), SettingsKind::kSettings));
}

TEST_F(SettingsStore, PresetsAreFilesToSaveRenameDeleteAndFind) {
  const std::string presets = PresetsFolder(Folder());
  EXPECT_EQ(
      ListPresets(fs_, presets),
      (std::vector<std::string>{"Album binder", "CD insert", "Spreadsheet"}));
  ASSERT_EQ(RenamePreset(presets, "CD insert", "Jewel case"), std::nullopt);
  EXPECT_NE(RenamePreset(presets, "Jewel case", "Spreadsheet"), std::nullopt);
  ASSERT_EQ(DeletePreset(presets, "Spreadsheet"), std::nullopt);
  EXPECT_EQ(ListPresets(fs_, presets),
            (std::vector<std::string>{"Album binder", "Jewel case"}));
  // The renamed file holds the built-in's settings.
  const std::optional<SettingsRead> jewel = FindPreset(presets, "Jewel case");
  ASSERT_TRUE(jewel);
  EXPECT_EQ(jewel->settings.page.columns, 2);
  // A deleted built-in is still there by name; a copied file by its path.
  const std::optional<SettingsRead> sheet = FindPreset(presets, "Spreadsheet");
  ASSERT_TRUE(sheet);
  EXPECT_EQ(sheet->settings.format, "csv");
  const std::string copy = tree_.Root() + "copied.ini";
  std::filesystem::copy_file(PresetPath(presets, "Album binder"), copy);
  const std::optional<SettingsRead> binder = FindPreset(presets, copy);
  ASSERT_TRUE(binder);
  EXPECT_TRUE(binder->settings.details.totals);
  EXPECT_TRUE(binder->messages.empty());
  EXPECT_FALSE(FindPreset(presets, "No such"));
  EXPECT_FALSE(FindPreset(presets, "../settings"));
}

TEST(PresetNames, OnlyNamesThatAreSafeFileNames) {
  for (const char* name : {"CD insert", "Rock 2024", "Ünïcode"}) {
    EXPECT_EQ(PresetNameError(name), std::nullopt) << name;
  }
  for (const char* name : {"", ".hidden", "a/b", "a\\b", "con:", "a*", "tab\t",
                           "trailing ", "dot.",
                           "0123456789012345678901234567890123456789"
                           "01234567890123456789012345"}) {
    EXPECT_NE(PresetNameError(name), std::nullopt) << name;
  }
}

}  // namespace
}  // namespace tabulon::testing
