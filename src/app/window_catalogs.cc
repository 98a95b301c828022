#include "app/window_catalogs.h"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

#include "app/commands.h"
#include "catalog/catalog_scan.h"
#include "platform/sqlite/sqlite_catalog_store.h"
#include "text/utf8.h"
#include "tree/folder_tree.h"
#include "tree/listed_marks.h"
#include "tree/open_folders.h"

namespace tabulon {
namespace {

bool FileExists(const std::string& file) {
  std::error_code missing;
#ifdef _WIN32
  return std::filesystem::exists(
      std::filesystem::path(std::u8string(file.begin(), file.end())), missing);
#else
  return std::filesystem::exists(file, missing);
#endif
}

// Takes the "Catalogs" node and its catalogs away; a listing that held a
// catalog's folder is made again without them.
void RemoveCatalogs(App& app, CatalogSources& sources) {
  TreeState& state = app.tree_state;
  if (state.CatalogsNode == kNullItem) return;
  bool listed = false;
  ForEachListedFolder(app, [&](TreeItem node) {
    listed = listed || CatalogOf(app, node) != kNullItem;
  });
  if (CatalogOf(app, state.CurrentNode) != kNullItem) {
    state.CurrentNode = state.RootNode;
  }
  sources.Select(kNullItem);
  app.tree.DeleteItem(state.CatalogsNode);
  state.CatalogsNode = kNullItem;
  sources.Clear();
  app.sources = nullptr;
  if (app.audio_tags == &sources) app.audio_tags = sources.LiveAudio();
  if (app.tree.GetSelection() == kNullItem) {
    app.tree.SelectItem(state.CurrentNode);
  }
  if (listed) RebuildListing(app);
}

// Puts these catalogs under the "Catalogs" node, made if it is not there.
void ShowCatalogs(App& app, CatalogSources& sources,
                  const std::vector<std::string>& names,
                  std::vector<CatalogSources::Catalog> catalogs) {
  if (names.empty()) return;
  std::vector<TreeItem> nodes;
  if (app.tree_state.CatalogsNode == kNullItem) {
    nodes = InsertCatalogs(app, names);
  } else {
    for (const std::string& name : names) {
      nodes.push_back(app.tree.InsertItem(app.tree_state.CatalogsNode,
                                          InsertPosition::kLast, name,
                                          kImageCatalog, kImageCatalog));
    }
  }
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    sources.Add(nodes[i], std::move(catalogs[i]));
  }
  if (app.audio_tags != &sources) {
    sources.SetLiveAudio(app.audio_tags);
    app.audio_tags = &sources;
  }
  app.sources = &sources;
}

}  // namespace

void OpenWindowCatalogs(App& app, CatalogSources& sources,
                        const std::string& file) {
  std::vector<std::string> names;
  std::vector<CatalogSources::Catalog> catalogs;
  if (FileExists(file)) {
    const auto open = [file] { return OpenSqliteCatalogStore(file, false); };
    for (const CatalogInfo& info :
         open()->Begin(CatalogStore::Access::kRead)->Catalogs()) {
      names.push_back(info.name);
      catalogs.push_back(sources.Read(open, info.name));
    }
  }
  RemoveCatalogs(app, sources);
  ShowCatalogs(app, sources, names, std::move(catalogs));
}

CatalogItem CatalogItemOf(App& app, TreeItem node) {
  if (node == kNullItem || IsTopNode(app.tree_state, node) ||
      CatalogOf(app, node) != kNullItem) {
    return CatalogItem::kNone;
  }
  return app.tree.GetNextItem(node, Relation::kParent) ==
                 app.tree_state.RootNode
             ? CatalogItem::kDrive
             : CatalogItem::kFolder;
}

bool FitsAsCatalogName(const std::string& name) {
  if (name.empty()) return false;
  for (std::size_t pos = 0; pos < name.size();) {
    const TextUnit unit = DecodeUnitAt(name, pos);
    if (!unit.valid || unit.code_point < 0x20 || unit.code_point == 0x7f) {
      return false;
    }
    pos += unit.length;
  }
  return true;
}

std::string OfferedCatalogName(const std::string& label,
                               const std::string& folder, char separator) {
  if (FitsAsCatalogName(label)) return label;
  std::string bare = folder;
  while (bare.size() > 1 && bare.back() == separator) bare.pop_back();
  const std::size_t slash = bare.rfind(separator);
  const std::string name =
      slash == std::string::npos ? bare : bare.substr(slash + 1);
  // A drive's root has no name of its own: "C:" or "/".
  return FitsAsCatalogName(name) && name.back() != ':' ? name : bare;
}

CatalogOutcome CatalogNodeFolder(App& app, CatalogSources& sources,
                                 FileSystem& live, const std::string& file,
                                 TreeItem node, CatalogInfo info) {
  std::unique_ptr<CatalogStore> store = OpenSqliteCatalogStore(file, true);
  // Before the walk, which may be long.
  if (store->Begin(CatalogStore::Access::kRead)->Find(info.name)) {
    return CatalogOutcome::kNameTaken;
  }
  AudioTagReader* audio =
      app.audio_tags == &sources ? sources.LiveAudio() : app.audio_tags;
  info.scanned = static_cast<std::int64_t>(std::time(nullptr));
  std::optional<Scan> scan = ScanFolders(live, audio, FolderPathOf(app, node),
                                         info.details, *app.progress);
  if (!scan) return CatalogOutcome::kCancelled;
  WriteNewCatalog(*store, info, *scan);
  const auto open = [file] { return OpenSqliteCatalogStore(file, false); };
  std::vector<CatalogSources::Catalog> catalogs;
  catalogs.push_back(sources.Read(open, info.name));
  ShowCatalogs(app, sources, {info.name}, std::move(catalogs));
  return CatalogOutcome::kMade;
}

bool ShowCatalogFolder(App& app, const std::string& name,
                       const std::string& path) {
  const TreeItem catalogs = app.tree_state.CatalogsNode;
  if (catalogs == kNullItem) return false;
  for (TreeItem node = app.tree.GetNextItem(catalogs, Relation::kChild);
       node != kNullItem; node = app.tree.GetNextItem(node, Relation::kNext)) {
    if (app.tree.GetText(node) != name) continue;
    const TreeItem folder = OpenCatalogFolder(app, node, path);
    if (folder == kNullItem) return false;
    // The selection handler makes it the current node, as a click would.
    app.tree.SelectItem(folder);
    return true;
  }
  return false;
}

}  // namespace tabulon
