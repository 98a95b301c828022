#include "tree/listed_marks.h"

#include "app/app.h"
#include "listing/listing_generator.h"
#include "tree/folder_tree.h"

namespace tabulon {
namespace {

// Changes the current node's pair by the table and rebuilds the listing
// after a change. The table maps an image to its new image, or to -1.
void ChangeMark(App& app, int (*table)(int)) {
  TreeItem node = app.tree_state.CurrentNode;
  if (node == kNullItem) return;
  int image = table(app.tree.GetImage(node));
  if (image < 0) return;
  app.tree.SetImages(node, image, PartnerImage(image));
  GenerateListing(app);
}

void Enter(App& app, TreeItem node) {
  BuildFolderPath(app, node);
  PopulateFolder(app, node);
  app.tree.Expand(node, ExpandAction::kExpand);
}

}  // namespace

void ListFolder(App& app) { ChangeMark(app, ListedImage); }

void UnListFolder(App& app) { ChangeMark(app, UnlistedImage); }

void MarkSubFolders(App& app, bool listed) {
  TreeView& tree = app.tree;
  const TreeItem top = app.tree_state.CurrentNode;
  if (top == kNullItem) return;
  TreeItem node = tree.GetNextItem(top, Relation::kChild);
  if (node == kNullItem) return;
  const int image = listed ? kImageListedFolder : kImageFolder;
  const int selected = PartnerImage(image);
  // Iterative, so the depth of the tree costs no stack.
  Enter(app, node);
  for (;;) {
    for (TreeItem child = tree.GetNextItem(node, Relation::kChild);
         child != kNullItem; child = tree.GetNextItem(node, Relation::kChild)) {
      node = child;
      Enter(app, node);
    }
    for (;;) {
      tree.SetImages(node, image, selected);
      TreeItem next = tree.GetNextItem(node, Relation::kNext);
      if (next != kNullItem) {
        node = next;
        Enter(app, node);
        break;
      }
      node = tree.GetNextItem(node, Relation::kParent);
      if (node == top || node == kNullItem) return;
    }
  }
}

}  // namespace tabulon
