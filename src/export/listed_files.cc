#include "export/listed_files.h"

#include <memory>
#include <utility>
#include <vector>

#include "app/app.h"
#include "listing/listed_file_search.h"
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
  DetailsReader reader(app.fs, app.audio_tags, DetailsWanted{true, true});
  std::vector<std::string> names;
  ForEachListedNode(app, [&](TreeItem node) {
    if (!BuildFolderPath(app, node)) return;
    FolderRecord folder;
    folder.path = app.tree_state.FolderPath;
    names.clear();
    ForEachListedFile(
        app.fs, app.options, [] {},
        [&](const FindEntry& entry) {
          names.push_back(entry.name);
          return true;
        });
    // Read by their full paths meanwhile, where threads may, while the walk
    // goes on to the next folders.
    reader.Submit(folder.path, names);
    folder.files.reserve(names.size());
    for (std::string& name : names) {
      folder.files.push_back(MakeFileRecord(std::move(name)));
    }
    folders.push_back(std::move(folder));
  });
  std::vector<FileDetails> details = reader.TakeSubmitted();
  std::size_t next = 0;
  for (FolderRecord& folder : folders) {
    for (FileRecord& file : folder.files) {
      file.details = std::move(details[next++]);
    }
  }
  app.tree_state.FolderPath = folder_path;
  if (!folder_path.empty()) app.fs.SetCurrentDirectory(folder_path);
  return folders;
}

}  // namespace tabulon
