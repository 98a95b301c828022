// Where a node's folders are read from: the disks, or one of the catalogs
// under the tree's "Catalogs" node. Their recorded paths may be the same as
// live ones, so the tree picks the source by the node, never by the path.
#ifndef TABULON_STATE_FOLDER_SOURCES_H_
#define TABULON_STATE_FOLDER_SOURCES_H_

#include <string>

#include "platform/tree_view.h"

namespace tabulon {

class FolderSources {
 public:
  virtual ~FolderSources() = default;
  // From now on the file system reads the catalog whose node is `catalog`,
  // or the disks for kNullItem.
  virtual void Select(TreeItem catalog) = 0;
  // The path the catalog's scan began at, ending in a separator.
  virtual std::string RootPath(TreeItem catalog) const = 0;
  // The drive its root was listed under.
  virtual std::string Drive(TreeItem catalog) const = 0;
};

}  // namespace tabulon

#endif  // TABULON_STATE_FOLDER_SOURCES_H_
