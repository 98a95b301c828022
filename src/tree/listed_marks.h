// Marking folders and drives as listed.
#ifndef TABULON_TREE_LISTED_MARKS_H_
#define TABULON_TREE_LISTED_MARKS_H_

namespace tabulon {

struct App;

// The image "&List Folder" gives a node that has `image`; -1 when it
// leaves the node as it is (the root, or a node already listed).
int ListedImage(int image);

void ListFolder(App& app);
void UnListFolder(App& app);
void MarkSubFolders(App& app, bool listed);

}  // namespace tabulon

#endif  // TABULON_TREE_LISTED_MARKS_H_
