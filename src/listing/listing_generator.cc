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
#include "tree/folder_tree.h"
#include "tree/listed_marks.h"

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
bool EnterListedFolder(const ListingContext& ctx, TreeItem node) {
  if (BuildFolderPath(ctx, node)) return true;
  ctx.progress->CannotRead(ctx.tree_state.FolderPath);
  return false;
}

// The folder's header line, whatever the folder holds.
void InsertHeaderLine(const ListingContext& ctx, const std::string& text) {
  const ListingOptions& options = ctx.options;
  ctx.listing.SetInsertionFormat(ctx.FolderStyle);
  ctx.listing.Insert(kLineBreak);
  ctx.listing.Insert(kHeaderIndent);
  std::string name =
      options.CompletePathForFolderNames ? ctx.tree_state.FolderPath : text;
  ctx.listing.InsertName(ApplyCase(ctx.fs, std::move(name),
                                   options.FoldersUpperCase,
                                   options.FoldersLowerCase));
}

// The folder's header line. False, and no line, when the folder lists no
// file and empty folders are left out.
bool InsertFolderHeader(const ListingContext& ctx, const std::string& text) {
  if (!ctx.options.IncludeEmptyFolders &&
      !HasMatchingFile(ctx.fs, ctx.options)) {
    return false;
  }
  InsertHeaderLine(ctx, text);
  return true;
}

// Inserts the cells of a line after its first, one tab before each, and
// takes note of their widths.
void InsertCells(const ListingContext& ctx, DetailTable& table,
                 const std::vector<std::string>& cells, std::size_t first) {
  for (std::size_t i = first; i < cells.size(); ++i) {
    ctx.listing.Insert("\t");
    ctx.listing.Insert(cells[i]);
    table.Measure(i - first + 1,
                  ctx.listing.MeasureText(cells[i], ctx.ItemStyle));
  }
}

// A line of totals: its first cell, then the others at their tab stops.
void InsertTotals(const ListingContext& ctx, DetailTable& table,
                  const std::vector<std::string>& cells) {
  ctx.listing.SetInsertionFormat(ctx.ItemStyle);
  ctx.listing.Insert(kLineBreak);
  ctx.listing.Insert(cells.front());
  table.Measure(0, ctx.listing.MeasureText(cells.front(), ctx.ItemStyle));
  InsertCells(ctx, table, cells, 1);
}

// Files whose details are read in one batch: enough to keep every thread
// of the reader busy, few enough that a huge folder needs little memory.
constexpr std::size_t kDetailsBatch = 256;

// ListOneFolder with details beside the names: the same lines, each name
// followed by its cells, and the folder's totals after them.
void ListOneFolderWithDetails(const ListingContext& ctx, TreeItem node,
                              std::string& text, DetailTable& table,
                              DetailsReader& reader) {
  if (!EnterListedFolder(ctx, node)) return;
  const ListingOptions& options = ctx.options;
  RichText& listing = ctx.listing;
  FileSystem& fs = ctx.fs;
  const DetailOptions& details = ctx.details;
  bool contributed = false;
  // As in ListOneFolder: the header waits for the first file, when only a
  // folder with files gets one.
  bool header_due = options.ListFolderNames && !options.IncludeEmptyFolders &&
                    (options.ListItemNames || details.totals);
  if (options.ListFolderNames && !header_due) {
    if (!InsertFolderHeader(ctx, text)) return;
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
        // A tab in the name would start a cell of its own.
        for (std::size_t tab; (tab = name.find('\t')) != std::string::npos;) {
          name.replace(tab, 1, kTabPicture);
        }
        listing.InsertName(name);
        table.Measure(0, listing.MeasureText(name, ctx.ItemStyle));
        InsertCells(ctx, table, table.Cells(file), 0);
      }
      names.clear();
    };
    ForEachListedFile(
        fs, options,
        [&] {
          if (options.ListItemNames && !header_due) {
            listing.SetInsertionFormat(ctx.ItemStyle);
          }
        },
        [&](const FindEntry& entry) {
          if (header_due) {
            header_due = false;
            InsertHeaderLine(ctx, text);
            contributed = true;
            if (options.ListItemNames) {
              listing.SetInsertionFormat(ctx.ItemStyle);
            }
          }
          names.push_back(entry.name);
          if (names.size() == kDetailsBatch) list();
          return true;
        });
    list();
  }
  if (details.totals && contributed) {
    InsertTotals(ctx, table, table.TakeFolderTotals());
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

void GenerateListing(const ListingContext& ctx) {
  ProgressScope progress(*ctx.progress, Progress::Work::kRebuild);
  ctx.listing.BeginRebuild();
  ctx.listing.Clear();
  bool going = true;
  bool cut = false;  // a listed folder was passed over
  std::optional<DetailTable> details;
  std::optional<DetailsReader> reader;
  if (ctx.details.Any()) {
    details.emplace(ctx.details);
    reader.emplace(ctx.fs, ctx.audio_tags, Wanted(ctx.details));
  }
  // Once stopped, the rest of the tree is passed over without reading.
  ForEachListedFolder(ctx, [&](TreeItem node) {
    if (!going) {
      cut = true;
      return;
    }
    std::string text = NodeNameOf(ctx.tree, ctx.tree_state, ctx.sources, node);
    if (details) {
      ListOneFolderWithDetails(ctx, node, text, *details, *reader);
    } else {
      ListOneFolder(ctx, node, text);
    }
    going = ctx.progress->Step(ctx.tree_state.FolderPath);
  });
  if (details) {
    if (ctx.details.totals && details->FoldersCounted() > 0) {
      InsertTotals(ctx, *details, details->GrandTotals());
    }
    const std::vector<TabStop> stops = details->TabStops();
    if (!stops.empty()) ctx.listing.SetTabStops(stops);
  }
  if (cut) {
    // A listing cut short must not pass for the whole one, printed or saved.
    ctx.listing.SetInsertionFormat(ctx.FolderStyle);
    ctx.listing.Insert(kLineBreak);
    ctx.listing.Insert(kIncompleteNote);
  }
  ctx.listing.EndRebuild();
}

void ListOneFolder(const ListingContext& ctx, TreeItem node,
                   std::string& text) {
  if (!EnterListedFolder(ctx, node)) return;
  const ListingOptions& options = ctx.options;
  RichText& listing = ctx.listing;
  FileSystem& fs = ctx.fs;
  // A header that only a folder with files to list gets goes in before the
  // first of them: one search of the folder, not one to look and one to
  // list, and a huge folder is read and sorted once.
  bool header_due = options.ListFolderNames && options.ListItemNames &&
                    !options.IncludeEmptyFolders;
  if (options.ListFolderNames && !header_due &&
      !InsertFolderHeader(ctx, text)) {
    return;
  }
  if (!options.ListItemNames) return;
  ForEachListedFile(
      fs, options,
      [&] {
        if (!header_due) listing.SetInsertionFormat(ctx.ItemStyle);
      },
      [&](const FindEntry& entry) {
        if (header_due) {
          header_due = false;
          InsertHeaderLine(ctx, text);
          listing.SetInsertionFormat(ctx.ItemStyle);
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
