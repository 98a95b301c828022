#include "listing/listing_generator.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "details/detail_format.h"
#include "details/detail_table.h"
#include "details/file_details.h"
#include "listing/file_order.h"
#include "listing/listed_file_search.h"
#include "listing/volume_reading.h"
#include "platform/file_system.h"
#include "text/messages.h"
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

// The folder's header line, whatever the folder holds, after `indent`.
void InsertHeaderLine(const ListingContext& ctx, const std::string& text,
                      const std::string& indent) {
  const ListingOptions& options = ctx.options;
  ctx.listing.SetInsertionFormat(ctx.FolderStyle);
  ctx.listing.Insert(kLineBreak);
  ctx.listing.Insert(indent);
  std::string name =
      options.CompletePathForFolderNames ? ctx.tree_state.FolderPath : text;
  ctx.listing.InsertName(ApplyCase(ctx.fs, std::move(name),
                                   options.FoldersUpperCase,
                                   options.FoldersLowerCase));
  // Only a drive's text ends in a separator.
  if (ctx.tree_state.VolumeDetails && !text.empty() &&
      text.back() == ctx.fs.Separator()) {
    const std::optional<VolumeFacts> facts =
        ReadVolumeWithin(ctx.fs, text, kVolumeWait);
    const std::string details =
        facts ? VolumeDetailsText(*facts) : Tr("unavailable");
    if (!details.empty()) ctx.listing.Insert("  (" + details + ")");
  }
}

// The folder's header line. False, and no line, when the folder lists no
// file and empty folders are left out.
bool InsertFolderHeader(const ListingContext& ctx, const std::string& text,
                        const std::string& indent) {
  if (!ctx.options.IncludeEmptyFolders &&
      !HasMatchingFile(ctx.fs, ctx.options)) {
    return false;
  }
  InsertHeaderLine(ctx, text, indent);
  return true;
}

// The line after a folder's first FileLimit files.
void InsertMoreLine(const ListingContext& ctx, std::uint64_t more) {
  ctx.listing.Insert(kLineBreak);
  ctx.listing.Insert(MoreFilesText(more));
}

// A file's name as its line shows it.
std::string ShownName(const ListingContext& ctx, const std::string& name) {
  const ListingOptions& options = ctx.options;
  return ApplyCase(ctx.fs,
                   options.IncludeExtensions ? name : PathRemoveExtension(name),
                   options.ItemsUpperCase, options.ItemsLowerCase);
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

// A listed folder's matching files, in name order, and their details once
// read (all of them, or none yet).
struct FolderFiles {
  bool entered = false;
  std::vector<std::string> names;
  std::vector<FileDetails> details;
};

// The listing with details beside the names: each name followed by its
// cells, the folder's totals after them, and the totals of all at the end.
class DetailedListing {
 public:
  explicit DetailedListing(const ListingContext& ctx)
      : ctx_(ctx),
        table_(ctx.details),
        reader_(ctx.fs, ctx.audio_tags, Wanted(ctx.details)) {}

  // Whether a folder's files are all read before its first line: to order
  // them, or to sum whole sub-trees before any line is written.
  bool ReadsWholeFolders() const {
    return !ctx_.details.sort.ByName() || SubTreeTotals();
  }
  bool SubTreeTotals() const {
    return ctx_.details.totals && ctx_.details.tree_totals;
  }

  // Enters the node's folder and finds its files; with `whole`, reads all
  // their details too.
  FolderFiles Find(TreeItem node, bool whole) {
    FolderFiles files;
    files.entered = EnterListedFolder(ctx_, node);
    if (!files.entered) return files;
    ForEachListedFile(
        ctx_.fs, ctx_.options, [] {},
        [&](const FindEntry& entry) {
          files.names.push_back(entry.name);
          return true;
        });
    if (whole && !files.names.empty())
      files.details = reader_.Read(files.names);
    return files;
  }

  // The folder's lines. `below`: the sums of the listed folders below it,
  // for sub-tree totals.
  void Write(const std::string& text, const std::string& indent,
             FolderFiles& files, const DetailSums& below) {
    if (!files.entered) return;
    const ListingOptions& options = ctx_.options;
    const DetailOptions& details = ctx_.details;
    const bool has_files = !files.names.empty();
    // Totals count the matching files even where their names are not
    // listed, so that a listing of headers and totals sums a collection up.
    if (!options.ListItemNames && !details.totals) {
      if (options.ListFolderNames &&
          (options.IncludeEmptyFolders || has_files)) {
        InsertHeaderLine(ctx_, text, indent);
      }
      return;
    }
    const bool own =
        options.ListFolderNames && (options.IncludeEmptyFolders || has_files);
    const bool header = own || (options.ListFolderNames && below.files > 0);
    if (header) InsertHeaderLine(ctx_, text, indent);
    if (!header && !has_files) return;
    if (options.ListItemNames && (header || has_files)) {
      ctx_.listing.SetInsertionFormat(ctx_.ItemStyle);
    }
    if (files.details.empty() && ReadsWholeFolders() && has_files) {
      files.details = reader_.Read(files.names);
    }
    if (files.details.empty()) {
      WriteInBatches(files.names);
    } else {
      WriteInOrder(files);
    }
    if (details.totals) {
      InsertTotals(ctx_, table_,
                   table_.TakeFolderTotals(below, own || has_files));
    }
  }

  // The totals of all and the tab stops.
  void Finish() {
    if (ctx_.details.totals && table_.FoldersCounted() > 0) {
      InsertTotals(ctx_, table_, table_.GrandTotals());
    }
    const std::vector<TabStop> stops = table_.TabStops();
    if (!stops.empty()) ctx_.listing.SetTabStops(stops);
  }

 private:
  void InsertFileLine(const std::string& name, const FileDetails& file) {
    RichText& listing = ctx_.listing;
    listing.Insert(kLineBreak);
    std::optional<std::string> title = table_.Title(file);
    std::string shown = title ? std::move(*title) : ShownName(ctx_, name);
    // A tab in the name would start a cell of its own.
    for (std::size_t tab; (tab = shown.find('\t')) != std::string::npos;) {
      shown.replace(tab, 1, kTabPicture);
    }
    listing.InsertName(shown);
    table_.Measure(0, listing.MeasureText(shown, ctx_.ItemStyle));
    InsertCells(ctx_, table_, table_.Cells(file), 0);
  }

  // Counts a file, and lists it unless the folder's limit is reached.
  void Take(const std::string& name, const FileDetails& file,
            std::uint64_t& shown) {
    table_.Count(file);
    if (!ctx_.options.ListItemNames) return;
    const std::int32_t limit = ctx_.options.FileLimit;
    if (limit > 0 && shown >= static_cast<std::uint64_t>(limit)) return;
    ++shown;
    InsertFileLine(name, file);
  }

  void EndFiles(std::size_t count, std::uint64_t shown) {
    if (ctx_.options.ListItemNames && shown < count) {
      InsertMoreLine(ctx_, count - shown);
    }
  }

  // By the name alone: the search stands in the folder, so the file system
  // need not walk the whole path again for each file.
  void WriteInBatches(std::vector<std::string>& names) {
    std::uint64_t shown = 0;
    std::vector<std::string> batch;
    for (std::size_t start = 0; start < names.size(); start += kDetailsBatch) {
      const std::size_t end = std::min(names.size(), start + kDetailsBatch);
      batch.assign(names.begin() + start, names.begin() + end);
      const std::vector<FileDetails> read = reader_.Read(batch);
      for (std::size_t i = 0; i < batch.size(); ++i) {
        Take(batch[i], read[i], shown);
      }
    }
    EndFiles(names.size(), shown);
  }

  void WriteInOrder(const FolderFiles& files) {
    std::uint64_t shown = 0;
    for (std::size_t i :
         SortedOrder(files.names, files.details, ctx_.details.sort)) {
      Take(files.names[i], files.details[i], shown);
    }
    EndFiles(files.names.size(), shown);
  }

  const ListingContext& ctx_;
  DetailTable table_;
  DetailsReader reader_;
};

// The indent of each listed folder's header: one step more for each level
// it lies below the highest listed folder, when asked for.
class HeaderIndents {
 public:
  explicit HeaderIndents(const ListingContext& ctx) : ctx_(ctx) {
    if (!ctx.options.IndentByDepth) return;
    ForEachListedFolder(
        ctx, [&](TreeItem node) { top_ = std::min(top_, Depth(node)); });
  }

  std::string For(TreeItem node) const {
    std::string indent = kHeaderIndent;
    if (!ctx_.options.IndentByDepth) return indent;
    for (std::size_t level = Depth(node) - top_; level > 0; --level) {
      indent += kNestingStep;
    }
    return indent;
  }

 private:
  std::size_t Depth(TreeItem node) const {
    std::size_t depth = 0;
    while ((node = ctx_.tree.GetNextItem(node, Relation::kParent)) !=
           kNullItem) {
      ++depth;
    }
    return depth;
  }

  const ListingContext& ctx_;
  std::size_t top_ = SIZE_MAX;
};

// ListOneFolder with the header's indent given.
void ListFolderLines(const ListingContext& ctx, TreeItem node,
                     const std::string& text, const std::string& indent) {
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
      !InsertFolderHeader(ctx, text, indent)) {
    return;
  }
  if (!options.ListItemNames) return;
  const std::uint64_t limit =
      options.FileLimit > 0 ? static_cast<std::uint64_t>(options.FileLimit)
                            : UINT64_MAX;
  std::uint64_t found = 0;
  ForEachListedFile(
      fs, options,
      [&] {
        if (!header_due) listing.SetInsertionFormat(ctx.ItemStyle);
      },
      [&](const FindEntry& entry) {
        if (header_due) {
          header_due = false;
          InsertHeaderLine(ctx, text, indent);
          listing.SetInsertionFormat(ctx.ItemStyle);
        }
        if (found++ >= limit) return true;
        listing.Insert(kLineBreak);
        listing.InsertName(ShownName(ctx, entry.name));
        return true;
      });
  if (found > limit) InsertMoreLine(ctx, found - limit);
}

}  // namespace

std::string VolumeDetailsText(const VolumeFacts& volume) {
  std::vector<std::string> parts;
  if (!volume.label.empty()) parts.push_back(volume.label);
  if (!volume.fs_type.empty()) parts.push_back(volume.fs_type);
  if (volume.capacity) parts.push_back(FormatSize(*volume.capacity));
  if (volume.free) {
    parts.push_back(Fill(Tr("%s free"), {FormatSize(*volume.free)}));
  }
  std::string text;
  for (const std::string& part : parts) {
    if (!text.empty()) text += ", ";
    text += part;
  }
  return text;
}

std::string PathRemoveExtension(const std::string& name) {
  std::string::size_type dot = name.rfind('.');
  if (dot == std::string::npos) return name;
  // After a space it is not an extension.
  if (name.find(' ', dot) != std::string::npos) return name;
  return name.substr(0, dot);
}

std::string MoreFilesText(std::uint64_t more) {
  return Fill(Tr("... and %s more"), {std::to_string(more)});
}

void GenerateListing(const ListingContext& ctx) {
  ProgressScope progress(*ctx.progress, Progress::Work::kRebuild);
  ctx.listing.BeginRebuild();
  ctx.listing.Clear();
  bool going = true;
  bool cut = false;  // a listed folder was passed over
  const HeaderIndents indents(ctx);
  std::optional<DetailedListing> detailed;
  if (ctx.details.Any()) detailed.emplace(ctx);
  if (detailed && detailed->SubTreeTotals()) {
    // Every folder is read first, its details once: a folder's totals
    // line, after its own files, sums the listed folders below it too.
    struct Read {
      TreeItem node;
      std::string text;
      FolderFiles files;
      DetailSums below;
    };
    std::vector<Read> folders;
    std::unordered_map<TreeItem, std::size_t> at;
    ForEachListedFolder(ctx, [&](TreeItem node) {
      if (!going) {
        cut = true;
        return;
      }
      at.emplace(node, folders.size());
      folders.push_back(
          {node,
           NodeNameOf(ctx.tree, ctx.tree_state, ctx.sources, node),
           detailed->Find(node, true),
           {}});
      going = ctx.progress->Step(ctx.tree_state.FolderPath);
    });
    for (const Read& folder : folders) {
      DetailSums own;
      for (const FileDetails& file : folder.files.details) own.Add(file);
      for (TreeItem up = ctx.tree.GetNextItem(folder.node, Relation::kParent);
           up != kNullItem; up = ctx.tree.GetNextItem(up, Relation::kParent)) {
        if (auto found = at.find(up); found != at.end()) {
          folders[found->second].below.Add(own);
        }
      }
    }
    for (Read& folder : folders) {
      BuildFolderPath(ctx, folder.node);
      detailed->Write(folder.text, indents.For(folder.node), folder.files,
                      folder.below);
    }
  } else {
    // Once stopped, the rest of the tree is passed over without reading.
    ForEachListedFolder(ctx, [&](TreeItem node) {
      if (!going) {
        cut = true;
        return;
      }
      const std::string text =
          NodeNameOf(ctx.tree, ctx.tree_state, ctx.sources, node);
      if (detailed) {
        FolderFiles files = detailed->Find(node, detailed->ReadsWholeFolders());
        detailed->Write(text, indents.For(node), files, {});
      } else {
        ListFolderLines(ctx, node, text, indents.For(node));
      }
      going = ctx.progress->Step(ctx.tree_state.FolderPath);
    });
  }
  if (detailed) detailed->Finish();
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
  ListFolderLines(ctx, node, text, kHeaderIndent);
}

}  // namespace tabulon
