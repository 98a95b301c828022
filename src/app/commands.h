// Command numbers and their dispatch.
#ifndef TABULON_APP_COMMANDS_H_
#define TABULON_APP_COMMANDS_H_

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/tree_view.h"

namespace tabulon {

struct App;

enum Command : std::uint32_t {
  kCmdPrint = 0,
  kCmdSaveAs = 2,
  kCmdOptions = 3,
  kCmdItemFont = 4,
  kCmdHelp = 5,
  kCmdFolderFont = 6,
  kCmdAbout = 7,
  kCmdListFolder = 10,
  kCmdUnListFolder = 11,
  kCmdCancel = 12,
  kCmdListSubFolders = 13,
  kCmdUnListSubFolders = 14,
  // Beyond the original menus.
  kCmdPrintPreview = 30,
  kCmdPageSetup = 31,
  kCmdDetails = 40,
  // File > Presets; the Qt window runs its own dialog.
  kCmdPresets = 41,
  kCmdAllDrives = 50,
  kCmdVolumeDetails = 51,
  // The Qt window's catalogs: the node menu's "Catalog Drive..." or
  // "Catalog Folder...", and File > "Catalogs File...".
  kCmdCatalogFolder = 52,
  kCmdCatalogsFile = 53,
  // The node menu's "Compare With Disc..." (on a catalog) and "Compare With
  // Catalog..." (on a drive).
  kCmdCompareWithDisc = 54,
  kCmdCompareWithCatalog = 55,
};

// The whole WM_COMMAND word; numbers outside the table do nothing.
void DispatchCommand(App& app, std::uint32_t command);

// The one place that rebuilds the listing: after a command that changed the
// marks, the options, the details or the styles.
void RebuildListing(App& app);

// Opens each absolute folder path, lists it as "&List Folder" does with one
// rebuild of the listing, and selects the last one opened. Those that could
// not be opened are named with their reasons in one message box, and first
// one a line to `also_tell` when given ("'/a' does not exist"); they are
// returned.
using UnopenedLines = std::function<void(const std::string& line)>;
std::vector<std::string> OpenFolders(App& app,
                                     const std::vector<std::string>& paths,
                                     const UnopenedLines& also_tell = {});

// A folder to open and list: a live one by its absolute path or, with
// `catalog` (a catalog's node), one recorded in that catalog by the path it
// had when scanned, listed from the catalog.
struct FolderPlace {
  std::string path;
  TreeItem catalog = kNullItem;
};
// As OpenFolders, for folders live or in catalogs; those that could not be
// opened are returned as their lines of the message.
std::vector<std::string> OpenFolderPlaces(
    App& app, const std::vector<FolderPlace>& places);

// The drives changed: the tree follows them, and when a listed folder went
// with a drive, the listing is rebuilt once.
void FollowDriveChanges(App& app);

// Start-up of the logic once both panes exist: styles, drives, root opened
// and selected.
void StartUp(App& app);

}  // namespace tabulon

#endif  // TABULON_APP_COMMANDS_H_
