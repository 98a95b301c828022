#include "tree/folder_tree.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "state/app.h"

namespace tabulon {
namespace {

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
};

void AddSeparator(std::string& text, char separator) {
  if (text.empty() || text.back() != separator) text += separator;
}

// True when the folder in FolderPath is one of its own ancestors on disk, as
// with a link pointing back up; loading it would repeat the tree forever.
bool LoopsBackUp(App& app) {
  std::vector<FileIdentity> along =
      app.fs.IdentifyAlong(app.tree_state.FolderPath);
  if (along.empty()) return false;
  const FileIdentity self = along.back();
  along.pop_back();
  return std::find(along.begin(), along.end(), self) != along.end();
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
  return type == DRIVE_FIXED ? kImageFixedDrive : kImageOtherDrive;
}

void InsertRootNode(App& app) {
  app.tree_state.RootNode =
      app.tree.InsertItem(kNullItem, InsertPosition::kLast, kRootText,
                          kImageComputer, kImageComputer);
}

void InsertDrives(App& app) {
  TreeState& state = app.tree_state;
  InsertRootNode(app);
  struct Kept {
    std::string root;
    std::uint32_t type;
  };
  std::vector<Kept> kept;
  for (const std::string& root : app.fs.LogicalDriveStrings()) {
    std::uint32_t type = app.fs.GetDriveType(root);
    if (IsShownDrive(type)) kept.push_back({root, type});
  }
  for (const Kept& drive : kept) {
    int image = DriveImage(drive.type);
    app.tree.InsertItem(state.RootNode, InsertPosition::kLast, drive.root,
                        image, image);
  }
}

std::string FolderPathOf(App& app, TreeItem node) {
  std::string path;
  const char separator = app.fs.Separator();
  while (node != app.tree_state.RootNode && node != kNullItem) {
    std::string text = app.tree.GetText(node);
    AddSeparator(text, separator);
    path.insert(0, text);
    node = app.tree.GetNextItem(node, Relation::kParent);
  }
  return path;
}

bool BuildFolderPath(App& app, TreeItem node) {
  app.tree_state.FolderPath = FolderPathOf(app, node);
  return app.fs.SetCurrentDirectory(app.tree_state.FolderPath);
}

void PopulateFolder(App& app, TreeItem node, bool loop_checked) {
  TreeView& tree = app.tree;
  if (node == app.tree_state.RootNode) {
    if (tree.GetParam(node) == kLoaded) return;
    tree.SetParam(node, kLoaded);
    tree.Expand(node, ExpandAction::kExpand);
    return;
  }
  if (!app.fs.SetCurrentDirectory(app.tree_state.FolderPath)) return;
  if (tree.GetParam(node) == kLoaded) return;
  tree.SetParam(node, kLoaded);
  // Shown as a folder, but never given children, so no walk is endless.
  if (!loop_checked && LoopsBackUp(app)) return;
  std::unique_ptr<DirectorySearch> search = app.fs.FindFirst("*.*");
  // Every readable folder holds at least its own entry.
  if (!search) {
    app.progress->CannotRead(app.tree_state.FolderPath);
    return;
  }
  do {
    const FindEntry& entry = search->Entry();
    if (!entry.is_directory) continue;
    // Also drops the entries for the folder itself and its parent.
    if (!entry.name.empty() && entry.name.front() == '.') continue;
    tree.InsertItem(node, InsertPosition::kSort, entry.name, kImageFolder,
                    kImageFolderOpen);
  } while (search->Next());
  search.reset();
  tree.Expand(node, ExpandAction::kExpand);
}

}  // namespace tabulon
