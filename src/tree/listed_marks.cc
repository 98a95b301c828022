#include "tree/listed_marks.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "tree/folder_tree.h"

namespace tabulon {
namespace {

// Changes the current node's pair by the table; false when nothing
// changed. The table maps an image to its new image, or to -1.
bool ChangeMark(const TreeContext& ctx, int (*table)(int)) {
  TreeItem node = ctx.tree_state.CurrentNode;
  if (node == kNullItem) return false;
  int image = table(ctx.tree.GetImage(node));
  if (image < 0) return false;
  ctx.tree.SetImages(node, image, PartnerImage(image));
  return true;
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
// them by hand. One at the walk's last level is marked without being read.
Entered Enter(const TreeContext& ctx, TreeItem node, EnteredSet& entered,
              bool read) {
  const bool reached = BuildFolderPath(ctx, node);
  if (!ctx.progress->Step(ctx.tree_state.FolderPath)) return Entered::kStop;
  if (!reached) ctx.progress->CannotRead(ctx.tree_state.FolderPath);
  const std::optional<FileIdentity> self =
      reached ? ctx.fs.IdentifyCurrent(ctx.tree_state.FolderPath)
              : std::nullopt;
  if (self &&
      (ctx.fs.IsPseudoFileSystem(*self) || !entered.insert(*self).second)) {
    return Entered::kPassBy;
  }
  if (!read) return Entered::kDescend;
  // The folders above it on disk are among those entered (the ones above
  // the walk's top too), so a folder new to the walk loops back to none of
  // them; only one that cannot be identified is asked about them all.
  PopulateFolder(ctx, node, self.has_value());
  ctx.tree.Expand(node, ExpandAction::kExpand);
  return Entered::kDescend;
}

}  // namespace

bool ListFolder(const TreeContext& ctx) { return ChangeMark(ctx, ListedImage); }

bool UnListFolder(const TreeContext& ctx) {
  return ChangeMark(ctx, UnlistedImage);
}

void MarkSubFolders(const TreeContext& ctx, bool listed) {
  TreeView& tree = ctx.tree;
  const TreeItem top = ctx.tree_state.CurrentNode;
  if (top == kNullItem) return;
  TreeItem node = tree.GetNextItem(top, Relation::kChild);
  if (node == kNullItem) return;
  const int image = listed ? kImageListedFolder : kImageFolder;
  const int selected = PartnerImage(image);
  // Only listing keeps to the depth and the skip list: unlisting clears
  // every mark below, wherever it came from.
  const std::int32_t last_level = listed ? ctx.walk.MaxDepth : 0;
  const bool skipping = listed && !ctx.walk.SkipFolders.empty();
  ProgressScope progress(*ctx.progress, Progress::Work::kWalk);
  // The folders above count as entered: a link up to one of them is a
  // folder reached again.
  EnteredSet entered;
  BuildFolderPath(ctx, top);
  for (const FileIdentity& up :
       ctx.fs.IdentifyAlong(ctx.tree_state.FolderPath)) {
    entered.insert(up);
  }
  // The skipped names among each level's folders, from the top down to
  // the node's parent.
  std::vector<std::unordered_set<std::string>> skipped;
  if (skipping) skipped.push_back(SkippedFolderNames(ctx));
  std::int32_t level = 1;
  // Iterative, so the depth of the tree costs no stack. Entered in
  // pre-order, left (and marked) in post-order: a stop leaves marked
  // exactly the folders whose whole sub-tree was walked.
  for (;;) {
    const bool deeper = last_level == 0 || level < last_level;
    const Entered how = skipping && skipped.back().contains(tree.GetText(node))
                            ? Entered::kPassBy
                            : Enter(ctx, node, entered, deeper);
    if (how == Entered::kStop) return;
    if (how == Entered::kDescend && deeper) {
      if (TreeItem child = tree.GetNextItem(node, Relation::kChild);
          child != kNullItem) {
        if (skipping) skipped.push_back(SkippedFolderNames(ctx));
        node = child;
        ++level;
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
      if (skipping) skipped.pop_back();
      --level;
    }
  }
}

void ForEachListedNode(const TreeView& tree, TreeItem root,
                       const std::function<void(TreeItem)>& visit) {
  const auto consider = [&](TreeItem node) {
    if (IsListedImage(tree.GetImage(node))) visit(node);
  };
  TreeItem node = root;
  // Pre-order over every node present, the root itself not visited.
  while (root != kNullItem) {
    for (TreeItem child = tree.GetNextItem(node, Relation::kChild);
         child != kNullItem; child = tree.GetNextItem(node, Relation::kChild)) {
      node = child;
      consider(node);
    }
    TreeItem next = kNullItem;
    while (node != root && node != kNullItem) {
      next = tree.GetNextItem(node, Relation::kNext);
      if (next != kNullItem) break;
      node = tree.GetNextItem(node, Relation::kParent);
    }
    if (next == kNullItem) break;
    node = next;
    consider(node);
  }
}

void ForEachListedFolder(const TreeContext& ctx,
                         const std::function<void(TreeItem)>& visit) {
  for (const TreeItem root :
       {ctx.tree_state.RootNode, ctx.tree_state.CatalogsNode}) {
    if (root == kNullItem) continue;
    if (ctx.walk.SkipFolders.empty()) {
      ForEachListedNode(ctx.tree, root, visit);
      continue;
    }
    // Each parent's folder is searched once for the names it skips.
    std::unordered_map<TreeItem, std::unordered_set<std::string>> skipped;
    ForEachListedNode(ctx.tree, root, [&](TreeItem node) {
      const TreeItem parent = ctx.tree.GetNextItem(node, Relation::kParent);
      auto found = skipped.find(parent);
      if (found == skipped.end()) {
        std::unordered_set<std::string> names;
        if (parent != root) {
          SelectSourceOf(ctx, parent);
          if (ctx.fs.SetCurrentDirectory(FolderPathOf(ctx, parent))) {
            names = SkippedFolderNames(ctx);
          }
        }
        found = skipped.emplace(parent, std::move(names)).first;
      }
      if (!found->second.contains(ctx.tree.GetText(node))) visit(node);
    });
  }
}

}  // namespace tabulon
