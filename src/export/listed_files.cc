#include "export/listed_files.h"

#include <memory>
#include <utility>

#include "app/app.h"
#include "listing/listing_generator.h"
#include "platform/file_system.h"
#include "tree/folder_tree.h"

namespace tabulon {
namespace {

FileRecord MakeFileRecord(std::string name) {
  FileRecord record;
  const std::string base = PathRemoveExtension(name);
  if (base.size() < name.size())
    record.extension = name.substr(base.size() + 1);
  record.name = std::move(name);
  return record;
}

}  // namespace

std::vector<FolderRecord> CollectListedFiles(App& app) {
  std::vector<FolderRecord> folders;
  // Entering the listed folders moves the folder the node commands work
  // in; a save leaves it where it was.
  const std::string folder_path = app.tree_state.FolderPath;
  ForEachListedNode(app, [&](TreeItem node) {
    if (!BuildFolderPath(app, node)) return;
    FolderRecord folder;
    folder.path = app.tree_state.FolderPath;
    std::unique_ptr<DirectorySearch> search =
        app.fs.FindFirst(app.options.CurrentPattern);
    if (search) {
      do {
        const FindEntry& entry = search->Entry();
        if (!entry.is_directory) {
          FileRecord file = MakeFileRecord(entry.name);
          // By the name alone: the search stands in the folder, and the
          // file system need not walk the whole path again for each file.
          file.details = ReadFileDetails(app.fs, app.audio_tags, entry.name,
                                         DetailsWanted{true, true});
          folder.files.push_back(std::move(file));
        }
      } while (search->Next());
    }
    folders.push_back(std::move(folder));
  });
  app.tree_state.FolderPath = folder_path;
  if (!folder_path.empty()) app.fs.SetCurrentDirectory(folder_path);
  return folders;
}

}  // namespace tabulon
