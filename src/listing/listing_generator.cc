#include "listing/listing_generator.h"

#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "details/detail_table.h"
#include "details/file_details.h"
#include "listing/listed_file_search.h"
#include "platform/file_system.h"
#include "state/app.h"
#include "tree/folder_tree.h"

namespace tabulon {
namespace {

std::string ApplyCase(const FileSystem& fs, std::string text, bool upper,
                      bool lower) {
  if (upper) return fs.ToUpper(text);
  if (lower) return fs.ToLower(text);
  return text;
}

// Whether the folder holds at least one file to list.
bool HasMatchingFile(FileSystem& fs, const ListingOptions& options) {
  bool found = false;
  ForEachListedFile(
      fs, options, [] {},
      [&](const FindEntry&) {
        found = true;
        return false;
      });
  return found;
}

// Enters the node's folder; one that cannot be read is reported.
bool EnterListedFolder(App& app, TreeItem node) {
  if (BuildFolderPath(app, node)) return true;
  app.progress->CannotRead(app.tree_state.FolderPath);
  return false;
}

// The folder's header line, whatever the folder holds.
void InsertHeaderLine(App& app, const std::string& text) {
  const ListingOptions& options = app.options;
  app.listing.SetInsertionFormat(app.FolderStyle);
  app.listing.Insert(kLineBreak);
  app.listing.Insert(kHeaderIndent);
  std::string name =
      options.CompletePathForFolderNames ? app.tree_state.FolderPath : text;
  app.listing.InsertName(ApplyCase(app.fs, std::move(name),
                                   options.FoldersUpperCase,
                                   options.FoldersLowerCase));
}

// The folder's header line. False, and no line, when the folder lists no
// file and empty folders are left out.
bool InsertFolderHeader(App& app, const std::string& text) {
  if (!app.options.IncludeEmptyFolders &&
      !HasMatchingFile(app.fs, app.options)) {
    return false;
  }
  InsertHeaderLine(app, text);
  return true;
}

// Inserts the cells of a line after its first, one tab before each, and
// takes note of their widths.
void InsertCells(App& app, DetailTable& table,
                 const std::vector<std::string>& cells, std::size_t first) {
  for (std::size_t i = first; i < cells.size(); ++i) {
    app.listing.Insert("\t");
    app.listing.Insert(cells[i]);
    table.Measure(i - first + 1,
                  app.listing.MeasureText(cells[i], app.ItemStyle));
  }
}

// A line of totals: its first cell, then the others at their tab stops.
void InsertTotals(App& app, DetailTable& table,
                  const std::vector<std::string>& cells) {
  app.listing.SetInsertionFormat(app.ItemStyle);
  app.listing.Insert(kLineBreak);
  app.listing.Insert(cells.front());
  table.Measure(0, app.listing.MeasureText(cells.front(), app.ItemStyle));
  InsertCells(app, table, cells, 1);
}

// Files whose details are read in one batch: enough to keep every thread
// of the reader busy, few enough that a huge folder needs little memory.
constexpr std::size_t kDetailsBatch = 256;

// ListOneFolder with details beside the names: the same lines, each name
// followed by its cells, and the folder's totals after them.
void ListOneFolderWithDetails(App& app, TreeItem node, std::string& text,
                              DetailTable& table, DetailsReader& reader) {
  if (!EnterListedFolder(app, node)) return;
  const ListingOptions& options = app.options;
  RichText& listing = app.listing;
  FileSystem& fs = app.fs;
  const DetailOptions& details = app.details;
  bool contributed = false;
  // As in ListOneFolder: the header waits for the first file, when only a
  // folder with files gets one.
  bool header_due = options.ListFolderNames && !options.IncludeEmptyFolders &&
                    (options.ListItemNames || details.totals);
  if (options.ListFolderNames && !header_due) {
    if (!InsertFolderHeader(app, text)) return;
    contributed = true;
  }
  // Totals count the matching files even where their names are not
  // listed, so that a listing of headers and totals sums a collection up.
  if (options.ListItemNames || details.totals) {
    // By the name alone: the search stands in the folder, so the file
    // system need not walk the whole path again for each file.
    std::vector<std::string> names;
    const auto list = [&] {
      const std::vector<FileDetails> read = reader.Read(names);
      for (std::size_t i = 0; i < names.size(); ++i) {
        const FileDetails& file = read[i];
        table.Count(file);
        contributed = true;
        if (!options.ListItemNames) continue;
        listing.Insert(kLineBreak);
        std::optional<std::string> title = table.Title(file);
        std::string name = title ? std::move(*title)
                           : options.IncludeExtensions
                               ? std::move(names[i])
                               : PathRemoveExtension(names[i]);
        name = ApplyCase(fs, std::move(name), options.ItemsUpperCase,
                         options.ItemsLowerCase);
        listing.InsertName(name);
        table.Measure(0, listing.MeasureText(name, app.ItemStyle));
        InsertCells(app, table, table.Cells(file), 0);
      }
      names.clear();
    };
    ForEachListedFile(
        fs, options,
        [&] {
          if (options.ListItemNames && !header_due) {
            listing.SetInsertionFormat(app.ItemStyle);
          }
        },
        [&](const FindEntry& entry) {
          if (header_due) {
            header_due = false;
            InsertHeaderLine(app, text);
            contributed = true;
            if (options.ListItemNames) {
              listing.SetInsertionFormat(app.ItemStyle);
            }
          }
          names.push_back(entry.name);
          if (names.size() == kDetailsBatch) list();
          return true;
        });
    list();
  }
  if (details.totals && contributed) {
    InsertTotals(app, table, table.TakeFolderTotals());
  }
}

}  // namespace

std::string PathRemoveExtension(const std::string& name) {
  std::string::size_type dot = name.rfind('.');
  if (dot == std::string::npos) return name;
  // After a space it is not an extension.
  if (name.find(' ', dot) != std::string::npos) return name;
  return name.substr(0, dot);
}

void GenerateListing(App& app) {
  ProgressScope progress(*app.progress, Progress::Work::kRebuild);
  app.listing.BeginRebuild();
  app.listing.Clear();
  bool going = true;
  bool cut = false;  // a listed folder was passed over
  std::optional<DetailTable> details;
  std::optional<DetailsReader> reader;
  if (app.details.Any()) {
    details.emplace(app.details);
    reader.emplace(app.fs, app.audio_tags, Wanted(app.details));
  }
  // Once stopped, the rest of the tree is passed over without reading.
  ForEachListedNode(app, [&](TreeItem node) {
    if (!going) {
      cut = true;
      return;
    }
    std::string text = app.tree.GetText(node);
    if (details) {
      ListOneFolderWithDetails(app, node, text, *details, *reader);
    } else {
      ListOneFolder(app, node, text);
    }
    going = app.progress->Step(app.tree_state.FolderPath);
  });
  if (details) {
    if (app.details.totals && details->FoldersCounted() > 0) {
      InsertTotals(app, *details, details->GrandTotals());
    }
    const std::vector<TabStop> stops = details->TabStops();
    if (!stops.empty()) app.listing.SetTabStops(stops);
  }
  if (cut) {
    // A listing cut short must not pass for the whole one, printed or saved.
    app.listing.SetInsertionFormat(app.FolderStyle);
    app.listing.Insert(kLineBreak);
    app.listing.Insert(kIncompleteNote);
  }
  app.listing.EndRebuild();
}

void ForEachListedNode(App& app, const std::function<void(TreeItem)>& visit) {
  TreeView& tree = app.tree;
  const TreeItem root = app.tree_state.RootNode;
  const auto consider = [&](TreeItem node) {
    if (IsListedImage(tree.GetImage(node))) visit(node);
  };
  TreeItem node = root;
  // Pre-order over every node present, the root itself not visited.
  while (root != kNullItem) {
    for (TreeItem child = tree.GetNextItem(node, Relation::kChild);
         child != kNullItem; child = tree.GetNextItem(node, Relation::kChild)) {
      node = child;
      consider(node);
    }
    TreeItem next = kNullItem;
    while (node != root && node != kNullItem) {
      next = tree.GetNextItem(node, Relation::kNext);
      if (next != kNullItem) break;
      node = tree.GetNextItem(node, Relation::kParent);
    }
    if (next == kNullItem) break;
    node = next;
    consider(node);
  }
}

void ListOneFolder(App& app, TreeItem node, std::string& text) {
  if (!EnterListedFolder(app, node)) return;
  const ListingOptions& options = app.options;
  RichText& listing = app.listing;
  FileSystem& fs = app.fs;
  // A header that only a folder with files to list gets goes in before the
  // first of them: one search of the folder, not one to look and one to
  // list, and a huge folder is read and sorted once.
  bool header_due = options.ListFolderNames && options.ListItemNames &&
                    !options.IncludeEmptyFolders;
  if (options.ListFolderNames && !header_due &&
      !InsertFolderHeader(app, text)) {
    return;
  }
  if (!options.ListItemNames) return;
  ForEachListedFile(
      fs, options,
      [&] {
        if (!header_due) listing.SetInsertionFormat(app.ItemStyle);
      },
      [&](const FindEntry& entry) {
        if (header_due) {
          header_due = false;
          InsertHeaderLine(app, text);
          listing.SetInsertionFormat(app.ItemStyle);
        }
        listing.Insert(kLineBreak);
        std::string name = options.IncludeExtensions
                               ? entry.name
                               : PathRemoveExtension(entry.name);
        listing.InsertName(ApplyCase(fs, std::move(name),
                                     options.ItemsUpperCase,
                                     options.ItemsLowerCase));
        return true;
      });
}

}  // namespace tabulon
