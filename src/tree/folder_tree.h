// The tree of "My Computer", its drives and their folders, loaded on demand.
#ifndef TABULON_TREE_FOLDER_TREE_H_
#define TABULON_TREE_FOLDER_TREE_H_

#include <string>

#include "platform/tree_view.h"

namespace tabulon {

struct App;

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
};

// The selected image that goes with a node image.
int PartnerImage(int image);

inline constexpr char kRootText[] = "My Computer";

struct TreeState {
  TreeItem RootNode = kNullItem;
  TreeItem CurrentNode = kNullItem;
  std::string FolderPath;  // ends in exactly one separator
};

void InsertDrives(App& app);
bool BuildFolderPath(App& app, TreeItem node);
void PopulateFolder(App& app, TreeItem node);

}  // namespace tabulon

#endif  // TABULON_TREE_FOLDER_TREE_H_
