// The Win32 window's File > Presets, its procedure over in-memory controls
// and real preset files: use, save, rename, delete (after a Yes), and a
// name that cannot be a file's refused with a message.
#include "app/presets_dialog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "options/memory_dialog_controls.h"
#include "settings/settings_store.h"
#include "support/app_fixture.h"
#include "support/temp_tree.h"

namespace tabulon::testing {
namespace {

TEST(PresetsDialogProcedure, UsesSavesRenamesAndDeletes) {
  TempTree tree;
  const std::string folder = tree.Root() + "presets";
  MemoryApp fixture;
  App& app = fixture.app;
  PresetsDialog procedure(app, folder);
  MemoryDialogControls controls(procedure);
  controls.Open();
  EXPECT_EQ(
      controls.combos[kPresetsBox].entries,
      (std::vector<std::string>{"Album binder", "CD insert", "Spreadsheet"}));
  EXPECT_EQ(controls.GetText(kPresetNameBox), "Album binder");

  controls.Choose(kPresetsBox, 1);
  EXPECT_EQ(controls.GetText(kPresetNameBox), "CD insert");
  controls.ClickButton(kUsePresetButton);
  EXPECT_EQ(app.page_setup.columns, 2);
  EXPECT_EQ(app.ItemStyle.yHeight, 8 * 16);

  app.options.CurrentPattern = "*.flac";
  controls.SetText(kPresetNameBox, "Flac");
  controls.ClickButton(kSavePresetButton);
  EXPECT_EQ(controls.combos[kPresetsBox].entries.size(), 4u);
  EXPECT_EQ(controls.GetText(kPresetNameBox), "Flac");
  controls.SetText(kPresetNameBox, "Lossless");
  controls.ClickButton(kRenamePresetButton);
  EXPECT_TRUE(std::filesystem::exists(PresetPath(folder, "Lossless")));
  EXPECT_FALSE(std::filesystem::exists(PresetPath(folder, "Flac")));

  controls.SetText(kPresetNameBox, "a/b");
  controls.ClickButton(kSavePresetButton);
  ASSERT_EQ(fixture.dialogs.errors.size(), 1u);
  EXPECT_EQ(fixture.dialogs.errors[0].caption, "Presets");

  // No keeps it; Yes deletes it.
  controls.ClickButton(kDeletePresetButton);
  EXPECT_TRUE(std::filesystem::exists(PresetPath(folder, "Lossless")));
  fixture.dialogs.answers = {true};
  controls.ClickButton(kDeletePresetButton);
  EXPECT_FALSE(std::filesystem::exists(PresetPath(folder, "Lossless")));
  EXPECT_EQ(controls.combos[kPresetsBox].entries.size(), 3u);
  EXPECT_FALSE(controls.Ended());
  controls.ClickButton(kCloseButton);
  EXPECT_TRUE(controls.Ended());
}

}  // namespace
}  // namespace tabulon::testing
