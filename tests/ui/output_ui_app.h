// The listing pane in a real widget, with the rest of the application in
// memory, for the output commands.
#ifndef TABULON_TESTS_UI_OUTPUT_UI_APP_H_
#define TABULON_TESTS_UI_OUTPUT_UI_APP_H_

#include <QApplication>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/app.h"
#include "output/text_styles.h"
#include "platform/memory/memory_tree_view.h"
#include "platform/memory/null_key_store.h"
#include "platform/memory/scripted_dialogs.h"
#include "platform/native_file_system.h"
#include "ui/listing_pane.h"

namespace tabulon::testing {

struct PaneApp {
  PaneApp() {
    pane.resize(600, 400);
    pane.show();
    InitTextStyles(app);
  }

  void Add(const CHARFORMAT& format, std::string_view text) {
    pane.SetInsertionFormat(format);
    pane.Insert(text);
  }

  MemoryTreeView tree;
  ui::ListingPane pane;
  std::unique_ptr<FileSystem> fs = MakeNativeFileSystem();
  NullKeyStore store;
  ScriptedDialogs dialogs;
  App app{tree, pane, *fs, store, dialogs};
};

}  // namespace tabulon::testing

#endif  // TABULON_TESTS_UI_OUTPUT_UI_APP_H_
