// The files of the listed folders as records, read from disk, for the data
// formats.
#ifndef TABULON_FORMATS_LISTED_FILES_H_
#define TABULON_FORMATS_LISTED_FILES_H_

#include <string>
#include <vector>

#include "details/file_details.h"
#include "state/contexts.h"

namespace tabulon {

// One listed file: a name that matches the pattern in a listed folder.
// Names are the bytes from disk, whatever the listing options show.
struct FileRecord {
  std::string name;
  // After the last '.' of the name, as the listing cuts extensions; empty
  // when there is none.
  std::string extension;
  // Everything that can be read of the file, whatever the listing shows.
  FileDetails details = {};
};

struct FolderRecord {
  std::string path;  // the full path, ending in one separator
  std::vector<FileRecord> files;
  // Why the folder could not be read ("does not exist", "cannot be read:
  // Permission denied"); empty when it was.
  std::string error = {};
};

// Every listed folder present in the tree, in tree order, with its files
// that the listing lists (pattern and skip list), in its order. A folder
// that cannot be entered is kept without files, with what failed.
std::vector<FolderRecord> CollectListedFiles(const ListedFilesContext& ctx);

// The drives the listed folders are on, in tree order, each once; each
// ends in one separator.
std::vector<std::string> ListedDrives(const TreeContext& ctx);

}  // namespace tabulon

#endif  // TABULON_FORMATS_LISTED_FILES_H_
