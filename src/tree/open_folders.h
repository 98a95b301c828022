// Opens folders named by path in the tree, as if the user had clicked down
// to each one and chosen "&List Folder": from the command line, and from
// anything else that hands the window folders.
#ifndef TABULON_TREE_OPEN_FOLDERS_H_
#define TABULON_TREE_OPEN_FOLDERS_H_

#include <string>

#include "platform/tree_view.h"
#include "state/contexts.h"

namespace tabulon {

// `folder` made absolute against the working directory, with "." and ".."
// folded away and no trailing separator but the root's; empty when it
// cannot be made absolute.
std::string ResolveFolder(const std::string& folder);

// The node of an absolute folder path, with its drive and every folder down
// to it read and opened; kNullItem when a folder on the way cannot be
// entered, or the folder itself cannot be read. A name spelt otherwise than
// the tree has it (letter case on Windows) finds the node of the same
// folder on disk. A folder the tree does not show (its name begins with a
// full stop, or it was made after its parent was read) is added where it
// belongs, and a drive the tree leaves out, after the others.
TreeItem OpenFolderPath(const TreeContext& ctx, const std::string& path);

// The node of a folder recorded in the catalog whose node is `catalog`, by
// the absolute path it had when scanned, with every folder down to it read
// from the catalog and opened; kNullItem where the catalog has no such
// folder.
TreeItem OpenCatalogFolder(const TreeContext& ctx, TreeItem catalog,
                           const std::string& path);

// Why the folder at `path` cannot be opened, to follow its name: "does not
// exist", "is not a folder", "cannot be read: Permission denied"; in the
// user's language, or in English whatever the locale where the reason goes
// into data (a JSON listing, a catalog).
enum class ReasonLanguage { kUsers, kEnglish };
std::string UnopenedReason(const std::string& path,
                           ReasonLanguage language = ReasonLanguage::kUsers);

}  // namespace tabulon

#endif  // TABULON_TREE_OPEN_FOLDERS_H_
