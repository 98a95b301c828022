// The tree of "My Computer", its drives and their folders, loaded on demand.
#ifndef TABULON_TREE_FOLDER_TREE_H_
#define TABULON_TREE_FOLDER_TREE_H_

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/file_system.h"
#include "platform/tree_view.h"
#include "state/contexts.h"
#include "state/tree_state.h"

namespace tabulon {

// NodeImage: a node's picture, which also says its kind and listed mark.
enum NodeImage : int {
  kImageFolder = 0,
  kImageFolderOpen = 1,
  kImageFixedDrive = 2,
  kImageComputer = 3,
  kImageListedFolder = 4,
  kImageListedFolderOpen = 5,
  kImageOtherDrive = 6,
  kImageListedFixedDrive = 7,
  kImageListedOtherDrive = 8,
  kImageCatalog = 9,
  kImageListedCatalog = 10,
  // Shown with "All Drives", or opened by path.
  kImageRemovableDrive = 11,
  kImageNetworkDrive = 12,
  kImageRamDrive = 13,
  kImageListedRemovableDrive = 14,
  kImageListedNetworkDrive = 15,
  kImageListedRamDrive = 16,
};

// The selected image that goes with a node image.
int PartnerImage(int image);

// The image "&List Folder" gives a node of `image`, and the one "&UnList
// Folder" gives back; -1 where the mark does not change (the computer, or
// a node already so marked).
int ListedImage(int image);
int UnlistedImage(int image);
bool IsListedImage(int image);

// Drives of odd type are the ones shown: no root, fixed and CD-ROM; with
// `all_drives`, removable, network and RAM drives too.
inline bool IsShownDrive(std::uint32_t type, bool all_drives = false) {
  return type % 2 == 1 ||
         (all_drives && (type == DRIVE_REMOVABLE || type == DRIVE_REMOTE ||
                         type == DRIVE_RAMDISK));
}
// The image of a drive node of the type.
int DriveImage(std::uint32_t type);

inline constexpr char kRootText[] = "My Computer";
inline constexpr char kCatalogsText[] = "Catalogs";

// Makes the root "My Computer" of an empty tree, the RootNode.
void InsertRootNode(const TreeContext& ctx);
void InsertDrives(const TreeContext& ctx);
// What following the drives did to the tree.
struct DriveChange {
  bool changed = false;
  // A node of a drive that is gone was listed, or held listed folders.
  bool listed_removed = false;
};

// Brings the drive nodes in line with the drives there are now: the node of
// a drive that is gone leaves with everything below it, and a shown drive
// without a node gets one in its place in drive order. Nodes opened for
// drives the tree does not show stay while their drive does, unless
// `drop_hidden`: then those that hold nothing listed and not the selection
// go too, as when "All Drives" is turned off.
DriveChange FollowDrives(const TreeContext& ctx, bool drop_hidden = false);

// Makes the top node "Catalogs" after "My Computer", the CatalogsNode, with
// one drive-like node for each of `names`, returned in their order.
std::vector<TreeItem> InsertCatalogs(const TreeContext& ctx,
                                     const std::vector<std::string>& names);
// The catalog node a node is or lies under; kNullItem for a live one.
TreeItem CatalogOf(const TreeContext& ctx, TreeItem node);
// Makes the file system read where the node's folders are.
void SelectSourceOf(const TreeContext& ctx, TreeItem node);
// The name a listing gives the node's folder: its text, or for a catalog's
// node the name the folder scanned has in the live tree (a drive's root
// path, else the folder's own name).
std::string NodeNameOf(const TreeView& tree, const TreeState& state,
                       const FolderSources* sources, TreeItem node);
// Whether the node is one of the tree's top nodes, which hold no folder.
bool IsTopNode(const TreeState& state, TreeItem node);
// The node's folder's full path, ending in a separator; under a catalog's
// node, the path recorded when it was scanned.
std::string FolderPathOf(const TreeContext& ctx, TreeItem node);
// Makes it the FolderPath and enters it, in the node's source; false when it
// cannot be entered.
bool BuildFolderPath(const TreeContext& ctx, TreeItem node);
// A folder that is one of its own ancestors on disk is shown but never
// given children. A walk that has already made sure the folder is none of
// them says so with `loop_checked`, which spares asking every folder above.
// Folders whose names begin with '.' are left out unless the walk options
// include hidden folders.
void PopulateFolder(const TreeContext& ctx, TreeItem node,
                    bool loop_checked = false);

// The names of the sub-folders of the current directory that the walk
// options' skip list matches, by the platform's own matching.
std::unordered_set<std::string> SkippedFolderNames(const TreeContext& ctx);

}  // namespace tabulon

#endif  // TABULON_TREE_FOLDER_TREE_H_
