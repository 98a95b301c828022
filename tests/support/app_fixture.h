// The application over controls of the test's choice: the in-memory tree
// and listing by default, or the real panes; the machine's file system or
// one over a temporary drive; scripted platform dialogs. Every fixture that
// needs an App builds on this one.
#ifndef TABULON_TESTS_SUPPORT_APP_FIXTURE_H_
#define TABULON_TESTS_SUPPORT_APP_FIXTURE_H_

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/memory/memory_rich_text.h"
#include "platform/memory/memory_tree_view.h"
#include "platform/memory/null_key_store.h"
#include "platform/memory/scripted_dialogs.h"
#include "platform/native_file_system.h"
#include "state/app.h"

namespace tabulon::testing {

template <typename Tree = MemoryTreeView, typename Listing = MemoryRichText,
          typename Store = NullKeyStore, typename Files = FileSystem>
struct AppFixture {
  // The store is made from `store_arguments`.
  template <typename... StoreArguments>
  explicit AppFixture(std::unique_ptr<Files> file_system,
                      StoreArguments&&... store_arguments)
      : fs(std::move(file_system)),
        store(std::forward<StoreArguments>(store_arguments)...) {}
  AppFixture() : AppFixture(MakeFiles()) {}

  // The child of `parent` with this text, or kNullItem.
  TreeItem Child(TreeItem parent, std::string_view text) const {
    for (TreeItem child = tree.GetNextItem(parent, Relation::kChild);
         child != kNullItem; child = tree.GetNextItem(child, Relation::kNext)) {
      if (tree.GetText(child) == text) return child;
    }
    return kNullItem;
  }

  std::vector<std::string> ChildTexts(TreeItem parent) const {
    std::vector<std::string> texts;
    for (TreeItem child = tree.GetNextItem(parent, Relation::kChild);
         child != kNullItem; child = tree.GetNextItem(child, Relation::kNext)) {
      texts.push_back(tree.GetText(child));
    }
    return texts;
  }

  // Appends text in a format, as the listing generator does.
  void Add(const CHARFORMAT& format, std::string_view text) {
    listing.SetInsertionFormat(format);
    listing.Insert(text);
  }

  // The listing as plain lines, one per paragraph.
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    for (const Paragraph& paragraph : listing.Content().paragraphs) {
      std::string line;
      for (const TextRun& run : paragraph.runs) line += run.text;
      lines.push_back(line);
    }
    return lines;
  }

  Tree tree;
  Listing listing;
  std::unique_ptr<Files> fs;
  Store store;
  ScriptedDialogs dialogs;
  App app{tree, listing, *fs, store, dialogs};

 private:
  static std::unique_ptr<Files> MakeFiles() { return MakeNativeFileSystem(); }
};

using MemoryApp = AppFixture<>;

}  // namespace tabulon::testing

#endif  // TABULON_TESTS_SUPPORT_APP_FIXTURE_H_
