// An application over the in-memory controls and the real file system, for
// the output commands.
#ifndef TABULON_TESTS_OUTPUT_OUTPUT_APP_H_
#define TABULON_TESTS_OUTPUT_OUTPUT_APP_H_

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/app.h"
#include "platform/memory/memory_rich_text.h"
#include "platform/memory/memory_tree_view.h"
#include "platform/memory/null_key_store.h"
#include "platform/memory/scripted_dialogs.h"
#include "platform/native_file_system.h"

namespace tabulon::testing {

struct OutputApp {
  MemoryTreeView tree;
  MemoryRichText listing;
  std::unique_ptr<FileSystem> fs = MakeNativeFileSystem();
  NullKeyStore store;
  ScriptedDialogs dialogs;
  App app{tree, listing, *fs, store, dialogs};

  // Appends text in a format, as the listing generator does.
  void Add(const CHARFORMAT& format, std::string_view text) {
    listing.SetInsertionFormat(format);
    listing.Insert(text);
  }
};

}  // namespace tabulon::testing

#endif  // TABULON_TESTS_OUTPUT_OUTPUT_APP_H_
