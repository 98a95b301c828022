#include "listing/listing_generator.h"

#include <memory>

#include "app/app.h"
#include "platform/file_system.h"
#include "tree/folder_tree.h"

namespace tabulon {
namespace {

std::string ApplyCase(const FileSystem& fs, std::string text, bool upper,
                      bool lower) {
  if (upper) return fs.ToUpper(text);
  if (lower) return fs.ToLower(text);
  return text;
}

// Whether the pattern matches at least one entry that is not a folder.
bool HasMatchingFile(FileSystem& fs, const std::string& pattern) {
  std::unique_ptr<DirectorySearch> search = fs.FindFirst(pattern);
  if (!search) return false;
  do {
    if (!search->Entry().is_directory) return true;
  } while (search->Next());
  return false;
}

}  // namespace

std::string PathRemoveExtension(const std::string& name) {
  std::string::size_type dot = name.rfind('.');
  if (dot == std::string::npos) return name;
  // After a space it is not an extension.
  if (name.find(' ', dot) != std::string::npos) return name;
  return name.substr(0, dot);
}

void GenerateListing(App& app) {
  app.listing.BeginRebuild();
  app.listing.Clear();
  ForEachListedNode(app, [&app](TreeItem node) {
    std::string text = app.tree.GetText(node);
    ListOneFolder(app, node, text);
  });
  app.listing.EndRebuild();
}

void ForEachListedNode(App& app, const std::function<void(TreeItem)>& visit) {
  TreeView& tree = app.tree;
  const TreeItem root = app.tree_state.RootNode;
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

void ListOneFolder(App& app, TreeItem node, std::string& text) {
  if (!BuildFolderPath(app, node)) return;
  const ListingOptions& options = app.options;
  RichText& listing = app.listing;
  FileSystem& fs = app.fs;
  if (options.ListFolderNames) {
    if (!options.IncludeEmptyFolders &&
        !HasMatchingFile(fs, options.CurrentPattern)) {
      return;
    }
    listing.SetInsertionFormat(app.FolderStyle);
    listing.Insert(kLineBreak);
    listing.Insert(kHeaderIndent);
    std::string name =
        options.CompletePathForFolderNames ? app.tree_state.FolderPath : text;
    listing.InsertName(ApplyCase(fs, std::move(name), options.FoldersUpperCase,
                                 options.FoldersLowerCase));
  }
  if (!options.ListItemNames) return;
  std::unique_ptr<DirectorySearch> search =
      fs.FindFirst(options.CurrentPattern);
  if (!search) return;
  listing.SetInsertionFormat(app.ItemStyle);
  do {
    const FindEntry& entry = search->Entry();
    if (entry.is_directory) continue;
    listing.Insert(kLineBreak);
    std::string name = options.IncludeExtensions
                           ? entry.name
                           : PathRemoveExtension(entry.name);
    listing.InsertName(ApplyCase(fs, std::move(name), options.ItemsUpperCase,
                                 options.ItemsLowerCase));
  } while (search->Next());
}

}  // namespace tabulon
