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
#include "platform/memory/scripted_dialogs.h"
#include "platform/native_file_system.h"

namespace tabulon::testing {

// The output commands never touch the extension store.
class UnusedKeyStore : public KeyStore {
 public:
  bool OpenStore() override { return false; }
  bool CreateStore() override { return false; }
  bool CreateEntry(std::string_view) override { return false; }
  std::optional<std::string> EnumEntry(int) override { return std::nullopt; }
  bool DeleteEntry(std::string_view) override { return false; }
  void CloseStore() override {}
};

struct OutputApp {
  MemoryTreeView tree;
  MemoryRichText listing;
  std::unique_ptr<FileSystem> fs = MakeNativeFileSystem();
  UnusedKeyStore store;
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
