// Marking folders and drives as listed.
#ifndef TABULON_TREE_LISTED_MARKS_H_
#define TABULON_TREE_LISTED_MARKS_H_

#include <functional>

#include "platform/tree_view.h"
#include "state/contexts.h"

namespace tabulon {

// "&List Folder" and "&UnList Folder" on the current node; true when its
// mark changed, and the listing must then be rebuilt.
bool ListFolder(const TreeContext& ctx);
bool UnListFolder(const TreeContext& ctx);
// Marks every folder below the current node, or clears their marks. The
// marks keep to the walk options' depth, counted from the current node as
// level 0, and pass by the folders of its skip list with all below them.
void MarkSubFolders(const TreeContext& ctx, bool listed);

// Calls `visit` for each listed node present in the tree below `root`, in
// pre-order, the order of the listing.
void ForEachListedNode(const TreeView& tree, TreeItem root,
                       const std::function<void(TreeItem)>& visit);

// ForEachListedNode over the whole tree, "My Computer" then "Catalogs", less
// the folders whose names the walk options' skip list matches: those the
// listing and the data leave out, however they were marked.
void ForEachListedFolder(const TreeContext& ctx,
                         const std::function<void(TreeItem)>& visit);

}  // namespace tabulon

#endif  // TABULON_TREE_LISTED_MARKS_H_
