// Which folders the tree shows and the walks of List Sub-Folders enter: the
// Options dialog edits them, the tree and the listing read them.
#ifndef TABULON_STATE_FOLDER_WALK_OPTIONS_H_
#define TABULON_STATE_FOLDER_WALK_OPTIONS_H_

#include <cstdint>
#include <string>

namespace tabulon {

// The deepest level a walk may have; a deeper --depth is refused.
inline constexpr std::int32_t kMaxWalkDepth = 1000;

struct FolderWalkOptions {
  // The levels below a walk's top it marks, the top being level 0; 0 is
  // no limit.
  std::int32_t MaxDepth = 0;
  // Folders whose names match are neither entered by a walk, marked by it
  // nor listed; ';' joins wildcards as in the pattern. Empty: none.
  std::string SkipFolders;
  // Folders whose names begin with '.' are shown in the tree and walked.
  std::int32_t IncludeHiddenFolders = 0;
};

// The options of a tree that no one set.
inline const FolderWalkOptions kDefaultFolderWalk{};

}  // namespace tabulon

#endif  // TABULON_STATE_FOLDER_WALK_OPTIONS_H_
