#include "cli/folder_chains.h"

#include <filesystem>
#include <system_error>

#include "state/app.h"
#include "tree/folder_tree.h"
#include "tree/listed_marks.h"

namespace tabulon::cli {

namespace fs = std::filesystem;

namespace {

// Enters a folder whose whole path is longer than the system takes in one
// call, a folder at a time, as the walk reaches folders that deep.
std::string EnterByParts(const std::string& resolved) {
  std::error_code error;
  fs::current_path(fs::path(resolved).root_path(), error);
  for (const fs::path& part : fs::path(resolved).relative_path()) {
    if (error) break;
    if (!part.empty()) fs::current_path(part, error);
  }
  return error ? error.message() : "";
}

}  // namespace

std::string CheckFolder(const std::string& resolved) {
  if (resolved.empty()) {
    return std::make_error_code(std::errc::no_such_file_or_directory).message();
  }
  std::error_code error;
  fs::file_status status = fs::status(resolved, error);
  if (error == std::errc::filename_too_long) return EnterByParts(resolved);
  if (error) return error.message();
  if (!fs::is_directory(status)) {
    return std::make_error_code(std::errc::not_a_directory).message();
  }
  fs::current_path(resolved, error);
  if (error) return error.message();
  return "";
}

std::string UnreadableReason(const std::string& path) {
  std::error_code error;
  fs::directory_iterator(path, error);
  return error ? error.message() : "";
}

FolderChains::FolderChains(App& app) : app_(app) {
  InsertRootNode(app_);
  for (const std::string& root : app_.fs.LogicalDriveStrings()) {
    std::uint32_t type = app_.fs.GetDriveType(root);
    if (IsShownDrive(type)) drives_.push_back({root, type});
  }
}

// The path must not be empty, since its last character is read at once; CheckFolder turns empty
// paths away.
TreeItem FolderChains::Add(const std::string& resolved) {
  const char separator = app_.fs.Separator();
  const std::string with_separator =
      resolved.back() == separator ? resolved : resolved + separator;

  // The deepest drive the window shows that holds the folder; failing that,
  // the root of its path, through which the window reaches it too.
  Drive drive{fs::path(resolved).root_path().string(), DRIVE_FIXED};
  if (drive.text.empty() || drive.text.back() != separator) {
    drive.text += separator;
  }
  // The longest match wins: with drives "/" and "/media/usb/", the folder "/media/usb" becomes
  // "/media/usb/" and takes the second, 11 characters against 1.
  std::size_t best = 0;
  for (const Drive& candidate : drives_) {
    if (candidate.text.size() > best &&
        with_separator.starts_with(candidate.text)) {
      drive = candidate;
      best = candidate.text.size();
    }
  }
  if (best == 0) {
    drive.type = app_.fs.GetDriveType(drive.text);
  }

  int drive_image = DriveImage(drive.type);
  TreeItem node =
      app_.tree.InsertItem(app_.tree_state.RootNode, InsertPosition::kLast,
                           drive.text, drive_image, PartnerImage(drive_image));

  // What follows the drive, "a/b/" for instance, gives one node per element. Empty elements are
  // skipped, and with nothing left the drive node itself is returned.
  std::string rest = with_separator.substr(drive.text.size());
  std::size_t start = 0;
  while (start < rest.size()) {
    std::size_t end = rest.find(separator, start);
    if (end == std::string::npos) end = rest.size();
    if (end > start) {
      node = app_.tree.InsertItem(node, InsertPosition::kLast,
                                  rest.substr(start, end - start), kImageFolder,
                                  kImageFolderOpen);
    }
    start = end + 1;
  }
  return node;
}

void FolderChains::MarkListed(TreeItem node, bool recursive) {
  if (int listed = ListedImage(app_.tree.GetImage(node)); listed >= 0) {
    app_.tree.SetImages(node, listed, PartnerImage(listed));
  }
  if (!recursive) return;
  // A folder the skip list names is not listed, nor anything below it.
  if (const TreeItem parent = app_.tree.GetNextItem(node, Relation::kParent);
      !app_.walk.SkipFolders.empty() &&
      app_.fs.SetCurrentDirectory(FolderPathOf(app_, parent)) &&
      SkippedFolderNames(app_).contains(app_.tree.GetText(node))) {
    return;
  }
  // As the right click before the menu: the folder is read and opened, so
  // the walk finds its subfolders.
  app_.tree_state.CurrentNode = node;
  BuildFolderPath(app_, node);
  PopulateFolder(app_, node);
  MarkSubFolders(app_, true);
}

}  // namespace tabulon::cli
