// Puts the folders named on the command line into the tree as the window
// would have them, each under its own drive node, and marks them listed.
#ifndef TABULON_CLI_FOLDER_CHAINS_H_
#define TABULON_CLI_FOLDER_CHAINS_H_

#include <cstdint>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "platform/tree_view.h"

namespace tabulon {
struct App;
}

namespace tabulon::cli {

// Why a resolved folder cannot be listed, or empty when it can. Enters the
// folder to find out.
std::string CheckFolder(const std::string& resolved);

// Why a folder the walk could not read cannot be read ("Permission
// denied"), found out without entering it; empty when it now can be.
std::string UnreadableReason(const std::string& path);

class FolderChains {
 public:
  // Inserts the root of an empty tree and reads the drives the window
  // would show.
  explicit FolderChains(App& app);

  // Adds a drive node and one node per path element below it for an
  // absolute folder path; the folder's node.
  TreeItem Add(const std::string& resolved);

  // Marks the node listed as "&List Folder" does, and with `recursive` all
  // below it as "List &Sub-Folders" does, without rebuilding the listing.
  void MarkListed(TreeItem node, bool recursive);

 private:
  struct Drive {
    std::string text;
    std::uint32_t type = DRIVE_FIXED;
  };

  App& app_;
  std::vector<Drive> drives_;
};

}  // namespace tabulon::cli

#endif  // TABULON_CLI_FOLDER_CHAINS_H_
