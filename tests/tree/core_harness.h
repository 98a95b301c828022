// An App over the in-memory controls and the machine's real file system,
// with a temporary folder tree standing in as a drive under the root.
#ifndef TABULON_TESTS_TREE_CORE_HARNESS_H_
#define TABULON_TESTS_TREE_CORE_HARNESS_H_

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/app_fixture.h"
#include "support/temp_tree.h"
#include "tree/folder_tree.h"

namespace tabulon::testing {

template <typename Tree = MemoryTreeView>
struct BasicCoreHarness : AppFixture<Tree> {
  TempTree disk;
  std::filesystem::path start_dir = std::filesystem::current_path();
  TreeItem root = kNullItem;
  TreeItem drive = kNullItem;

  BasicCoreHarness() {
    Tree& tree = this->tree;
    root = tree.InsertItem(kNullItem, InsertPosition::kLast, kRootText,
                           kImageComputer, kImageComputer);
    this->app.tree_state.RootNode = root;
    drive = tree.InsertItem(root, InsertPosition::kLast, disk.Root(),
                            kImageFixedDrive, kImageFixedDrive);
    tree.SetParam(root, 1);
    tree.Expand(root, ExpandAction::kExpand);
  }

  ~BasicCoreHarness() {
    // Out of the temporary tree, so it can be removed.
    std::error_code ec;
    std::filesystem::current_path(start_dir, ec);
  }

  // BuildFolderPath and PopulateFolder, as a visit does.
  void Visit(TreeItem node) {
    BuildFolderPath(this->app, node);
    PopulateFolder(this->app, node);
  }

  // Visits each folder of a '/'-separated relative path from the drive
  // down and returns the last one's node.
  TreeItem Open(std::string_view relative) {
    TreeItem node = drive;
    Visit(node);
    while (!relative.empty() && node != kNullItem) {
      std::size_t slash = relative.find('/');
      node = this->Child(node, relative.substr(0, slash));
      if (node != kNullItem) Visit(node);
      relative.remove_prefix(slash == std::string_view::npos ? relative.size()
                                                             : slash + 1);
    }
    return node;
  }

  // The FolderPath a folder gets: the drive's text, then each name followed
  // by the separator.
  std::string PathOf(std::string_view relative) const {
    std::string path = disk.Root();
    while (!relative.empty()) {
      std::size_t slash = relative.find('/');
      path += relative.substr(0, slash);
      path += this->fs->Separator();
      relative.remove_prefix(slash == std::string_view::npos ? relative.size()
                                                             : slash + 1);
    }
    return path;
  }
};

using CoreHarness = BasicCoreHarness<>;

}  // namespace tabulon::testing

#endif  // TABULON_TESTS_TREE_CORE_HARNESS_H_
