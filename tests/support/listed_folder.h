// Puts a folder on disk into a tree as the window would show it: the root,
// the drive ("/", or "C:\" on Windows), then one node per path element, the
// last one listed.
#ifndef TABULON_TESTS_SUPPORT_LISTED_FOLDER_H_
#define TABULON_TESTS_SUPPORT_LISTED_FOLDER_H_

#include <filesystem>
#include <string>

#include "platform/tree_view.h"
#include "tree/folder_tree.h"

namespace tabulon::testing {

struct ListedFolder {
  TreeItem root = kNullItem;
  TreeItem node = kNullItem;
  std::string name;  // the node's text: the folder's own name
};

inline ListedFolder InsertListedFolder(TreeView& tree,
                                       const std::filesystem::path& folder) {
  ListedFolder result;
  result.root = tree.InsertItem(kNullItem, InsertPosition::kLast, kRootText,
                                kImageComputer, kImageComputer);
  result.node = tree.InsertItem(result.root, InsertPosition::kLast,
                                folder.root_path().string(), kImageFixedDrive,
                                kImageFixedDrive);
  for (const auto& part : folder.relative_path()) {
    if (part.empty()) continue;
    result.node =
        tree.InsertItem(result.node, InsertPosition::kLast, part.string(),
                        kImageFolder, kImageFolderOpen);
    result.name = part.string();
  }
  tree.SetImages(result.node, kImageListedFolder, kImageListedFolderOpen);
  return result;
}

}  // namespace tabulon::testing

#endif  // TABULON_TESTS_SUPPORT_LISTED_FOLDER_H_
