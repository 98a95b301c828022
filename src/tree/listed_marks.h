// Marking folders and drives as listed.
#ifndef TABULON_TREE_LISTED_MARKS_H_
#define TABULON_TREE_LISTED_MARKS_H_

namespace tabulon {

struct App;

void ListFolder(App& app);
void UnListFolder(App& app);
void MarkSubFolders(App& app, bool listed);

}  // namespace tabulon

#endif  // TABULON_TREE_LISTED_MARKS_H_
