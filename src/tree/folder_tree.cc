#include "tree/folder_tree.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/file_system.h"
#include "text/pattern_list.h"

namespace tabulon {
namespace {

// A node's param once its loading has been tried, so that its children are not inserted twice.
constexpr std::uint32_t kLoaded = 1;

// Each kind of node that can be listed, unlisted and listed.
struct ListedPair {
  int unlisted;
  int listed;
};
constexpr ListedPair kListedPairs[] = {
    {kImageFolder, kImageListedFolder},
    {kImageFixedDrive, kImageListedFixedDrive},
    {kImageOtherDrive, kImageListedOtherDrive},
    {kImageCatalog, kImageListedCatalog},
    {kImageRemovableDrive, kImageListedRemovableDrive},
    {kImageNetworkDrive, kImageListedNetworkDrive},
    {kImageRamDrive, kImageListedRamDrive},
};

void AddSeparator(std::string& text, char separator) {
  if (text.empty() || text.back() != separator) text += separator;
}

// True when the folder in FolderPath is one of its own ancestors on disk, as
// with a link pointing back up; loading it would repeat the tree forever.
bool LoopsBackUp(const TreeContext& ctx) {
  std::vector<FileIdentity> along =
      ctx.fs.IdentifyAlong(ctx.tree_state.FolderPath);
  if (along.empty()) return false;
  const FileIdentity self = along.back();
  along.pop_back();
  return std::find(along.begin(), along.end(), self) != along.end();
}

bool HoldsListed(const TreeView& tree, TreeItem node) {
  std::vector<TreeItem> pending{node};
  while (!pending.empty()) {
    const TreeItem item = pending.back();
    pending.pop_back();
    if (IsListedImage(tree.GetImage(item))) return true;
    for (TreeItem child = tree.GetNextItem(item, Relation::kChild);
         child != kNullItem; child = tree.GetNextItem(child, Relation::kNext)) {
      pending.push_back(child);
    }
  }
  return false;
}

bool Within(const TreeView& tree, TreeItem item, TreeItem ancestor) {
  for (; item != kNullItem; item = tree.GetNextItem(item, Relation::kParent)) {
    if (item == ancestor) return true;
  }
  return false;
}

}  // namespace

int PartnerImage(int image) {
  switch (image) {
    case kImageFolder:
      return kImageFolderOpen;
    case kImageListedFolder:
      return kImageListedFolderOpen;
    default:
      return image;
  }
}

int ListedImage(int image) {
  for (const ListedPair& pair : kListedPairs) {
    if (pair.unlisted == image) return pair.listed;
  }
  return -1;
}

int UnlistedImage(int image) {
  for (const ListedPair& pair : kListedPairs) {
    if (pair.listed == image) return pair.unlisted;
  }
  return -1;
}

bool IsListedImage(int image) { return UnlistedImage(image) >= 0; }

int DriveImage(std::uint32_t type) {
  switch (type) {
    case DRIVE_FIXED:
      return kImageFixedDrive;
    case DRIVE_REMOVABLE:
      return kImageRemovableDrive;
    case DRIVE_REMOTE:
      return kImageNetworkDrive;
    case DRIVE_RAMDISK:
      return kImageRamDrive;
    default:
      return kImageOtherDrive;
  }
}

void InsertRootNode(const TreeContext& ctx) {
  ctx.tree_state.RootNode =
      ctx.tree.InsertItem(kNullItem, InsertPosition::kLast, kRootText,
                          kImageComputer, kImageComputer);
}

void InsertDrives(const TreeContext& ctx) {
  TreeState& state = ctx.tree_state;
  InsertRootNode(ctx);
  struct Kept {
    std::string root;
    std::uint32_t type;
  };
  std::vector<Kept> kept;
  for (const std::string& root : ctx.fs.LogicalDriveStrings()) {
    std::uint32_t type = ctx.fs.GetDriveType(root);
    if (IsShownDrive(type, state.AllDrives)) kept.push_back({root, type});
  }
  for (const Kept& drive : kept) {
    int image = DriveImage(drive.type);
    ctx.tree.InsertItem(state.RootNode, InsertPosition::kLast, drive.root,
                        image, image);
  }
}

DriveChange FollowDrives(const TreeContext& ctx, bool drop_hidden) {
  TreeView& tree = ctx.tree;
  TreeState& state = ctx.tree_state;
  DriveChange change;
  // The disks' drives, whichever source the last folder entered was read
  // from; that source is selected again after.
  SelectSourceOf(ctx, state.RootNode);
  const std::vector<std::string> roots = ctx.fs.LogicalDriveStrings();
  const std::unordered_set<std::string> present(roots.begin(), roots.end());
  const char separator = ctx.fs.Separator();
  // Drive nodes are the root's children whose text ends in a separator.
  std::unordered_map<std::string, TreeItem> nodes;
  for (TreeItem node = tree.GetNextItem(state.RootNode, Relation::kChild);
       node != kNullItem;) {
    const TreeItem next = tree.GetNextItem(node, Relation::kNext);
    const std::string text = tree.GetText(node);
    const auto hidden = [&] {
      return drop_hidden &&
             !IsShownDrive(ctx.fs.GetDriveType(text), state.AllDrives) &&
             !HoldsListed(tree, node) &&
             !Within(tree, tree.GetSelection(), node);
    };
    if (!text.empty() && text.back() == separator) {
      if (present.contains(text) && !hidden()) {
        nodes.emplace(text, node);
      } else {
        if (HoldsListed(tree, node)) change.listed_removed = true;
        if (Within(tree, tree.GetSelection(), node)) {
          tree.SelectItem(state.RootNode);
        }
        if (Within(tree, state.CurrentNode, node)) {
          state.CurrentNode = state.RootNode;
        }
        tree.DeleteItem(node);
        change.changed = true;
      }
    }
    node = next;
  }
  TreeItem previous = kNullItem;
  for (const std::string& root : roots) {
    const auto known = nodes.find(root);
    if (known != nodes.end()) {
      previous = known->second;
      continue;
    }
    const std::uint32_t type = ctx.fs.GetDriveType(root);
    if (!IsShownDrive(type, state.AllDrives)) continue;
    const int image = DriveImage(type);
    previous =
        tree.InsertItemAfter(state.RootNode, previous, root, image, image);
    change.changed = true;
  }
  SelectSourceOf(ctx, state.CurrentNode);
  return change;
}

std::vector<TreeItem> InsertCatalogs(const TreeContext& ctx,
                                     const std::vector<std::string>& names) {
  TreeView& tree = ctx.tree;
  const TreeItem catalogs =
      tree.InsertItem(kNullItem, InsertPosition::kLast, kCatalogsText,
                      kImageFolderOpen, kImageFolderOpen);
  ctx.tree_state.CatalogsNode = catalogs;
  std::vector<TreeItem> nodes;
  for (const std::string& name : names) {
    nodes.push_back(tree.InsertItem(catalogs, InsertPosition::kLast, name,
                                    kImageCatalog, kImageCatalog));
  }
  tree.Expand(catalogs, ExpandAction::kExpand);
  return nodes;
}

TreeItem CatalogOf(const TreeContext& ctx, TreeItem node) {
  const TreeItem catalogs = ctx.tree_state.CatalogsNode;
  if (catalogs == kNullItem) return kNullItem;
  while (node != kNullItem) {
    const TreeItem parent = ctx.tree.GetNextItem(node, Relation::kParent);
    if (parent == catalogs) return node;
    node = parent;
  }
  return kNullItem;
}

void SelectSourceOf(const TreeContext& ctx, TreeItem node) {
  if (ctx.sources != nullptr) ctx.sources->Select(CatalogOf(ctx, node));
}

std::string NodeNameOf(const TreeView& tree, const TreeState& state,
                       const FolderSources* sources, TreeItem node) {
  if (sources == nullptr || state.CatalogsNode == kNullItem ||
      tree.GetNextItem(node, Relation::kParent) != state.CatalogsNode) {
    return tree.GetText(node);
  }
  std::string root = sources->RootPath(node);
  if (root.empty() || root == sources->Drive(node)) return root;
  const char separator = root.back();
  root.pop_back();
  return root.substr(root.rfind(separator) + 1);
}

bool IsTopNode(const TreeState& state, TreeItem node) {
  return node != kNullItem &&
         (node == state.RootNode || node == state.CatalogsNode);
}

std::string FolderPathOf(const TreeContext& ctx, TreeItem node) {
  std::string path;
  const char separator = ctx.fs.Separator();
  const TreeItem catalogs = ctx.tree_state.CatalogsNode;
  while (node != ctx.tree_state.RootNode && node != kNullItem &&
         node != catalogs) {
    const TreeItem parent = ctx.tree.GetNextItem(node, Relation::kParent);
    // A catalog's node shows its name and stands for the folder scanned.
    std::string text =
        parent != kNullItem && parent == catalogs && ctx.sources != nullptr
            ? ctx.sources->RootPath(node)
            : ctx.tree.GetText(node);
    AddSeparator(text, separator);
    path.insert(0, text);
    node = parent;
  }
  return path;
}

bool BuildFolderPath(const TreeContext& ctx, TreeItem node) {
  SelectSourceOf(ctx, node);
  ctx.tree_state.FolderPath = FolderPathOf(ctx, node);
  return ctx.fs.SetCurrentDirectory(ctx.tree_state.FolderPath);
}

void PopulateFolder(const TreeContext& ctx, TreeItem node, bool loop_checked) {
  TreeView& tree = ctx.tree;
  if (node == ctx.tree_state.RootNode) {
    if (tree.GetParam(node) == kLoaded) return;
    tree.SetParam(node, kLoaded);
    tree.Expand(node, ExpandAction::kExpand);
    return;
  }
  if (!ctx.fs.SetCurrentDirectory(ctx.tree_state.FolderPath)) return;
  if (tree.GetParam(node) == kLoaded) return;
  tree.SetParam(node, kLoaded);
  // Shown as a folder, but never given children, so no walk is endless.
  if (!loop_checked && LoopsBackUp(ctx)) return;
  std::unique_ptr<DirectorySearch> search = ctx.fs.FindFirst("*.*");
  // Every readable folder holds at least its own entry.
  if (!search) {
    ctx.progress->CannotRead(ctx.tree_state.FolderPath);
    return;
  }
  do {
    const FindEntry& entry = search->Entry();
    if (!entry.is_directory) continue;
    if (entry.name.empty() || entry.name == "." || entry.name == "..") {
      continue;
    }
    if (entry.name.front() == '.' && !ctx.walk.IncludeHiddenFolders) continue;
    tree.InsertItem(node, InsertPosition::kSort, entry.name, kImageFolder,
                    kImageFolderOpen);
  } while (search->Next());
  search.reset();
  tree.Expand(node, ExpandAction::kExpand);
}

std::unordered_set<std::string> SkippedFolderNames(const TreeContext& ctx) {
  std::unordered_set<std::string> names;
  for (const std::string& wildcard :
       SplitPatternList(ctx.walk.SkipFolders).wildcards) {
    std::unique_ptr<DirectorySearch> search = ctx.fs.FindFirst(wildcard);
    if (!search) continue;
    do {
      if (search->Entry().is_directory) names.insert(search->Entry().name);
    } while (search->Next());
  }
  return names;
}

}  // namespace tabulon
