#include "tree/listed_marks.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <unordered_set>
#include <utility>

#include "listing/listing_generator.h"
#include "state/app.h"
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

enum class Entered { kDescend, kPassBy, kStop };

// The folders a walk has entered, by identity. Hashed: a walk of a whole
// drive holds tens of thousands.
struct IdentityHash {
  std::size_t operator()(const FileIdentity& id) const {
    return std::hash<std::uint64_t>()(id.inode * 0x9E3779B97F4A7C15ULL ^
                                      id.device);
  }
};
using EnteredSet = std::unordered_set<FileIdentity, IdentityHash>;

// Enters a node for the walk. Folders of a pseudo file system, and folders
// this walk has entered already under another path (links that fan out),
// are passed by: neither read, opened nor marked. A user can still open
// them by hand.
Entered Enter(App& app, TreeItem node, EnteredSet& entered) {
  const bool reached = BuildFolderPath(app, node);
  if (!app.progress->Step(app.tree_state.FolderPath)) return Entered::kStop;
  if (!reached) app.progress->CannotRead(app.tree_state.FolderPath);
  const std::optional<FileIdentity> self =
      reached ? app.fs.IdentifyCurrent(app.tree_state.FolderPath)
              : std::nullopt;
  if (self &&
      (app.fs.IsPseudoFileSystem(*self) || !entered.insert(*self).second)) {
    return Entered::kPassBy;
  }
  // The folders above it on disk are among those entered (the ones above
  // the walk's top too), so a folder new to the walk loops back to none of
  // them; only one that cannot be identified is asked about them all.
  PopulateFolder(app, node, self.has_value());
  app.tree.Expand(node, ExpandAction::kExpand);
  return Entered::kDescend;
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
  ProgressScope progress(*app.progress, Progress::Work::kWalk);
  // The folders above count as entered: a link up to one of them is a
  // folder reached again.
  EnteredSet entered;
  BuildFolderPath(app, top);
  for (const FileIdentity& up :
       app.fs.IdentifyAlong(app.tree_state.FolderPath)) {
    entered.insert(up);
  }
  // Iterative, so the depth of the tree costs no stack. Entered in
  // pre-order, left (and marked) in post-order: a stop leaves marked
  // exactly the folders whose whole sub-tree was walked.
  for (;;) {
    const Entered how = Enter(app, node, entered);
    if (how == Entered::kStop) return;
    if (how == Entered::kDescend) {
      if (TreeItem child = tree.GetNextItem(node, Relation::kChild);
          child != kNullItem) {
        node = child;
        continue;
      }
    }
    bool mark = how != Entered::kPassBy;
    for (;;) {
      if (mark) tree.SetImages(node, image, selected);
      mark = true;
      TreeItem next = tree.GetNextItem(node, Relation::kNext);
      if (next != kNullItem) {
        node = next;
        break;
      }
      node = tree.GetNextItem(node, Relation::kParent);
      if (node == top || node == kNullItem) return;
    }
  }
}

}  // namespace tabulon
