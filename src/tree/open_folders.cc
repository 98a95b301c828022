#include "tree/open_folders.h"

#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>

#include "platform/file_system.h"
#include "text/messages.h"
#include "tree/folder_tree.h"

namespace tabulon {
namespace {

TreeItem ChildWithText(const TreeView& tree, TreeItem parent,
                       std::string_view text) {
  for (TreeItem child = tree.GetNextItem(parent, Relation::kChild);
       child != kNullItem; child = tree.GetNextItem(child, Relation::kNext)) {
    if (tree.GetText(child) == text) return child;
  }
  return kNullItem;
}

// The drive node that holds `path` (ending in a separator): the one with the
// longest text that begins it, so a mount inside another wins.
TreeItem DriveHolding(const TreeContext& ctx, const std::string& path) {
  TreeItem best = kNullItem;
  std::size_t best_size = 0;
  for (TreeItem drive =
           ctx.tree.GetNextItem(ctx.tree_state.RootNode, Relation::kChild);
       drive != kNullItem;
       drive = ctx.tree.GetNextItem(drive, Relation::kNext)) {
    const std::string text = ctx.tree.GetText(drive);
    if (text.size() > best_size && path.starts_with(text)) {
      best = drive;
      best_size = text.size();
    }
  }
  return best;
}

// The root of `path` with one separator; empty when it has none.
std::string RootOf(const TreeContext& ctx, const std::string& path) {
  std::string root = std::filesystem::path(path).root_path().string();
  if (root.empty()) return "";
  if (root.back() != ctx.fs.Separator()) root += ctx.fs.Separator();
  return path.starts_with(root) ? root : "";
}

// The node among `first` and its siblings whose folder on disk is the one
// at `path`, where the path spells a name otherwise than the tree does
// (letter case on Windows, a link to a sibling); `parent_path` ends in a
// separator.
TreeItem SameFolder(const TreeContext& ctx, TreeItem first,
                    const std::string& parent_path, const std::string& path) {
  const std::optional<FileIdentity> wanted = ctx.fs.Identify(path);
  if (!wanted) return kNullItem;
  for (TreeItem node = first; node != kNullItem;
       node = ctx.tree.GetNextItem(node, Relation::kNext)) {
    if (ctx.fs.Identify(parent_path + ctx.tree.GetText(node)) == wanted) {
      return node;
    }
  }
  return kNullItem;
}

// The drive node for a path no drive's text begins: one that is its root
// under another spelling, or else a new node for the root, since a drive
// the tree does not show (removable, network, RAM disk) is still where the
// user asked to go.
TreeItem DriveOfRoot(const TreeContext& ctx, const std::string& root) {
  const TreeItem first =
      ctx.tree.GetNextItem(ctx.tree_state.RootNode, Relation::kChild);
  const TreeItem same = SameFolder(ctx, first, "", root);
  if (same != kNullItem && ctx.tree.GetText(same).size() == root.size()) {
    return same;
  }
  const int image = DriveImage(ctx.fs.GetDriveType(root));
  return ctx.tree.InsertItem(ctx.tree_state.RootNode, InsertPosition::kLast,
                             root, image, image);
}

// Reads and opens the node as a visit does; false when it cannot be entered.
bool Visit(const TreeContext& ctx, TreeItem node) {
  if (!BuildFolderPath(ctx, node)) return false;
  PopulateFolder(ctx, node);
  return true;
}

// The program's paths are UTF-8 on every system; a std::filesystem path
// made from narrow text takes it in the code page of the C library on
// Windows, which made "Café" "CafÃ©".
std::filesystem::path PathOf(const std::string& text) {
#ifdef _WIN32
  return std::filesystem::path(std::u8string(
      reinterpret_cast<const char8_t*>(text.data()), text.size()));
#else
  return std::filesystem::path(text);
#endif
}

std::string TextOf(const std::filesystem::path& path) {
#ifdef _WIN32
  const std::u8string text = path.u8string();
  return std::string(reinterpret_cast<const char*>(text.data()), text.size());
#else
  return path.string();
#endif
}

}  // namespace

std::string UnopenedReason(const std::string& path, ReasonLanguage language) {
  namespace fs = std::filesystem;
  const bool english = language == ReasonLanguage::kEnglish;
  const auto say = [english](const char* text) {
    return std::string(english ? text : Tr(text));
  };
  std::error_code error;
  const fs::file_status status = fs::status(PathOf(path), error);
  if (status.type() == fs::file_type::not_found)
    return say(N_("does not exist"));
  if (!error && status.type() != fs::file_type::directory) {
    return say(N_("is not a folder"));
  }
  if (!error) fs::directory_iterator(PathOf(path), error);
  if (!error) return say(N_("cannot be read"));
  return Fill(say(N_("cannot be read: %s")),
              {english ? EnglishMessage(error) : error.message()});
}

std::string ResolveFolder(const std::string& folder) {
  namespace fs = std::filesystem;
  if (folder.empty()) return "";
  std::error_code error;
  fs::path absolute = fs::absolute(PathOf(folder), error);
  if (error) return "";
  std::string resolved = TextOf(absolute.lexically_normal());
  // "a/b/" normalises to "a/b/"; the root keeps its separator.
  std::string root = TextOf(absolute.root_path());
  while (
      resolved.size() > root.size() &&
      (resolved.back() == '/' ||
       resolved.back() == static_cast<char>(fs::path::preferred_separator))) {
    resolved.pop_back();
  }
  return resolved;
}

TreeItem OpenFolderPath(const TreeContext& ctx, const std::string& path) {
  const char separator = ctx.fs.Separator();
  if (path.empty() || ctx.tree_state.RootNode == kNullItem) return kNullItem;
  const std::string with_separator =
      path.back() == separator ? path : path + separator;

  TreeItem node = DriveHolding(ctx, with_separator);
  if (node == kNullItem) {
    const std::string root = RootOf(ctx, with_separator);
    if (root.empty()) return kNullItem;
    node = DriveOfRoot(ctx, root);
  }
  if (!Visit(ctx, node)) return kNullItem;

  std::size_t start = ctx.tree.GetText(node).size();
  while (start < with_separator.size()) {
    const std::size_t end = with_separator.find(separator, start);
    const std::string name = with_separator.substr(start, end - start);
    start = end + 1;
    if (name.empty()) continue;
    const std::string folder = with_separator.substr(0, start);
    TreeItem child = ChildWithText(ctx.tree, node, name);
    if (child == kNullItem) {
      child = SameFolder(ctx, ctx.tree.GetNextItem(node, Relation::kChild),
                         ctx.tree_state.FolderPath, folder);
    }
    if (child == kNullItem) {
      if (!ctx.fs.SetCurrentDirectory(folder)) return kNullItem;
      child = ctx.tree.InsertItem(node, InsertPosition::kSort, name,
                                  kImageFolder, kImageFolderOpen);
      ctx.tree.Expand(node, ExpandAction::kExpand);
    }
    node = child;
    if (!Visit(ctx, node)) return kNullItem;
  }
  // Entered, but its names may still be closed to us.
  if (!ctx.fs.FindFirst("*.*")) return kNullItem;
  return node;
}

TreeItem OpenCatalogFolder(const TreeContext& ctx, TreeItem catalog,
                           const std::string& path) {
  if (ctx.sources == nullptr || CatalogOf(ctx, catalog) != catalog) {
    return kNullItem;
  }
  const char separator = ctx.fs.Separator();
  const std::string root = ctx.sources->RootPath(catalog);
  const std::string with_separator =
      !path.empty() && path.back() == separator ? path : path + separator;
  if (with_separator.compare(0, root.size(), root) != 0) return kNullItem;
  TreeItem node = catalog;
  std::size_t start = root.size();
  while (node != kNullItem) {
    if (!Visit(ctx, node)) return kNullItem;
    if (start >= with_separator.size()) return node;
    const std::size_t end = with_separator.find(separator, start);
    node = ChildWithText(ctx.tree, node,
                         with_separator.substr(start, end - start));
    start = end + 1;
  }
  return kNullItem;
}

}  // namespace tabulon
