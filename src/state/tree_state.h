// Where the tree stands: its roots, the node the node commands act on, and
// the folder entered last.
#ifndef TABULON_STATE_TREE_STATE_H_
#define TABULON_STATE_TREE_STATE_H_

#include <string>

#include "platform/tree_view.h"

namespace tabulon {

struct TreeState {
  TreeItem RootNode = kNullItem;
  TreeItem CurrentNode = kNullItem;
  // The top node "Catalogs" after the RootNode; none without catalogs.
  TreeItem CatalogsNode = kNullItem;
  std::string FolderPath;  // ends in exactly one separator
  // View > "All Drives": removable, network and RAM drives shown too.
  bool AllDrives = false;
  // View > "Volume Details in Headers": a drive's header line is followed
  // by its label, file system, capacity and free space.
  bool VolumeDetails = false;
};

}  // namespace tabulon

#endif  // TABULON_STATE_TREE_STATE_H_
