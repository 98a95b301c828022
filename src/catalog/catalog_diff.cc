#include "catalog/catalog_diff.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <map>
#include <tuple>
#include <unordered_map>

#include "text/local_time.h"
#include "text/messages.h"
#include "text/name_order.h"
#include "text/reading_locale.h"

namespace tabulon {
namespace {

bool Unread(FolderState state) {
  return state == FolderState::kNotEntered ||
         state == FolderState::kNotSearched;
}

// The parent of a relative folder path and the folder's own name.
void SplitFolder(const std::string& path, char separator, std::string& parent,
                 std::string& name) {
  const std::string trimmed = path.substr(0, path.size() - 1);
  const std::size_t slash = trimmed.rfind(separator);
  parent = slash == std::string::npos ? "" : trimmed.substr(0, slash + 1);
  name = trimmed.substr(slash == std::string::npos ? 0 : slash + 1);
}

bool SameAudio(const CatalogFile& a, const CatalogFile& b) {
  if (!a.audio || !b.audio) return true;
  const AudioInfo& x = *a.audio;
  const AudioInfo& y = *b.audio;
  // A side read without timing has none: only what both have counts.
  const bool timing = x.duration_seconds && y.duration_seconds;
  return (!timing || *x.duration_seconds == *y.duration_seconds) &&
         x.title == y.title && x.artist == y.artist && x.album == y.album &&
         x.track == y.track;
}

bool Same(const CatalogFile& a, const CatalogFile& b) {
  return a.size == b.size && a.modified_ns == b.modified_ns && SameAudio(a, b);
}

using FolderMap = std::map<std::string, const ScannedFolder*>;

FolderMap ByPath(const Scan& scan) {
  FolderMap folders;
  for (const ScannedFolder& folder : scan.folders) {
    folders.emplace(folder.path, &folder);
  }
  return folders;
}

void AddFiles(std::vector<DiffEntry>& entries, DiffChange change,
              const ScannedFolder& folder) {
  for (const CatalogFile& file : folder.files) {
    DiffEntry entry;
    entry.change = change;
    entry.folder = folder.path;
    entry.name = file.name;
    (change == DiffChange::kAdded ? entry.new_file : entry.old_file) = file;
    entries.push_back(std::move(entry));
  }
}

// A file removed from one folder and added to another with the same name,
// size and time is one move.
void FindMoves(std::vector<DiffEntry>& entries) {
  using Key = std::tuple<std::string, std::uint64_t, std::int64_t>;
  std::map<Key, std::vector<std::size_t>> removed;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const DiffEntry& entry = entries[i];
    if (entry.change == DiffChange::kRemoved && entry.old_file->size) {
      removed[{entry.name, *entry.old_file->size, entry.old_file->modified_ns}]
          .push_back(i);
    }
  }
  std::vector<bool> gone(entries.size(), false);
  for (DiffEntry& entry : entries) {
    if (entry.change != DiffChange::kAdded || !entry.new_file->size) continue;
    auto found = removed.find(
        {entry.name, *entry.new_file->size, entry.new_file->modified_ns});
    if (found == removed.end() || found->second.empty()) continue;
    const std::size_t from = found->second.front();
    found->second.erase(found->second.begin());
    entry.change = DiffChange::kMoved;
    entry.from_folder = entries[from].folder;
    entry.old_file = entries[from].old_file;
    gone[from] = true;
  }
  std::size_t kept = 0;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (gone[i]) continue;
    if (kept != i) entries[kept] = std::move(entries[i]);
    ++kept;
  }
  entries.resize(kept);
}

// The order of the tree: folder by folder, each path part by the order of
// names; in a folder, folders first, then files, each kind by name.
void SortEntries(std::vector<DiffEntry>& entries, char separator) {
  const NameOrder order;
  std::unordered_map<std::string, std::string> keys;
  const auto key_of = [&](const std::string& path) -> const std::string& {
    auto found = keys.find(path);
    if (found != keys.end()) return found->second;
    std::string key;
    std::size_t start = 0;
    while (start < path.size()) {
      const std::size_t slash = path.find(separator, start);
      order.AppendKey(std::string_view(path).substr(start, slash - start), key);
      key += '\0';
      start = slash + 1;
    }
    return keys.emplace(path, std::move(key)).first->second;
  };
  for (const DiffEntry& entry : entries) key_of(entry.folder);
  std::stable_sort(entries.begin(), entries.end(),
                   [&](const DiffEntry& a, const DiffEntry& b) {
                     const std::string& ka = keys.at(a.folder);
                     const std::string& kb = keys.at(b.folder);
                     if (ka != kb) return ka < kb;
                     const bool fa = a.change == DiffChange::kFolderAdded ||
                                     a.change == DiffChange::kFolderRemoved;
                     const bool fb = b.change == DiffChange::kFolderAdded ||
                                     b.change == DiffChange::kFolderRemoved;
                     if (fa != fb) return fa;
                     const int by_name = order.Compare(a.name, b.name);
                     if (by_name != 0) return by_name < 0;
                     return a.change < b.change;
                   });
}

// Local time to the second, or to the nanosecond when `fine`.
std::string TimeText(std::int64_t ns, bool fine) {
  std::int64_t seconds = ns / 1000000000;
  std::int64_t part = ns % 1000000000;
  if (part < 0) {
    part += 1000000000;
    --seconds;
  }
  std::tm local{};
  if (!LocalTime(static_cast<std::time_t>(seconds), local)) return "?";
  // The day in the reader's order, as the listing's dates.
  char text[48];
  std::size_t length = std::strftime(
      text, sizeof text,
      (CurrentReadingLocale().date_format + " %H:%M:%S").c_str(), &local);
  if (fine) {
    std::snprintf(text + length, sizeof text - length, ".%09lld",
                  static_cast<long long>(part));
  }
  return text;
}

std::string SizeText(const std::optional<std::uint64_t>& size) {
  return size ? std::to_string(*size) : "?";
}

// What changed of a file, in words.
std::string ChangeText(const CatalogFile& before, const CatalogFile& after) {
  std::string text;
  const auto add = [&](const std::string& part) {
    text += text.empty() ? part : "; " + part;
  };
  if (before.size != after.size) {
    add(Fill(Tr("size %s \u2192 %s"),
             {SizeText(before.size), SizeText(after.size)}));
  }
  if (before.modified_ns != after.modified_ns) {
    // Times within one second tell apart by their fractions.
    const bool fine = TimeText(before.modified_ns, false) ==
                      TimeText(after.modified_ns, false);
    add(Fill(Tr("modified %s \u2192 %s"), {TimeText(before.modified_ns, fine),
                                           TimeText(after.modified_ns, fine)}));
  }
  if (!SameAudio(before, after)) {
    const AudioInfo& x = *before.audio;
    const AudioInfo& y = *after.audio;
    if (x.duration_seconds && y.duration_seconds &&
        *x.duration_seconds != *y.duration_seconds) {
      add(Tr("playing time"));
    }
    if (x.title != y.title || x.artist != y.artist || x.album != y.album ||
        x.track != y.track) {
      add(Tr("tags"));
    }
  }
  return text;
}

}  // namespace

Scan ReadCatalogScan(CatalogSession& session, const CatalogInfo& info) {
  Scan scan;
  scan.root = info.root;
  scan.drive = info.drive;
  scan.drive_type = info.drive_type;
  for (CatalogFolderRow& row : session.Folders(info.id)) {
    ScannedFolder folder;
    folder.path = std::move(row.path);
    folder.state = row.state;
    folder.files = session.Files(row.id);
    scan.folders.push_back(std::move(folder));
  }
  return scan;
}

Diff CompareScans(const Scan& before, const Scan& after) {
  // The separator of the system the paths come from, which ends the root.
  const char separator =
      !before.root.empty() && before.root.back() == '\\' ? '\\' : '/';
  Diff diff;
  const FolderMap old_folders = ByPath(before);
  const FolderMap new_folders = ByPath(after);
  std::string parent;
  std::string name;
  for (const auto& [path, folder] : old_folders) {
    if (Unread(folder->state)) diff.unreadable.push_back(before.root + path);
    auto found = new_folders.find(path);
    if (found == new_folders.end()) {
      if (!path.empty()) {
        SplitFolder(path, separator, parent, name);
        diff.entries.push_back(
            {DiffChange::kFolderRemoved, parent, name, "", {}, {}});
      }
      AddFiles(diff.entries, DiffChange::kRemoved, *folder);
      continue;
    }
    const ScannedFolder& now = *found->second;
    // Contents not known on one side: nothing to tell of its files.
    if (Unread(now.state) || Unread(folder->state) ||
        now.state == FolderState::kPassedBy ||
        folder->state == FolderState::kPassedBy) {
      continue;
    }
    std::unordered_map<std::string_view, const CatalogFile*> old_files;
    for (const CatalogFile& file : folder->files) old_files[file.name] = &file;
    for (const CatalogFile& file : now.files) {
      auto was = old_files.find(file.name);
      if (was == old_files.end()) {
        diff.entries.push_back(
            {DiffChange::kAdded, path, file.name, "", {}, file});
        continue;
      }
      if (!Same(*was->second, file)) {
        diff.entries.push_back(
            {DiffChange::kChanged, path, file.name, "", *was->second, file});
      }
      old_files.erase(was);
    }
    for (const CatalogFile& file : folder->files) {
      if (old_files.count(file.name) != 0) {
        diff.entries.push_back(
            {DiffChange::kRemoved, path, file.name, "", file, {}});
      }
    }
  }
  for (const auto& [path, folder] : new_folders) {
    if (Unread(folder->state)) diff.unreadable.push_back(after.root + path);
    if (old_folders.count(path) != 0) continue;
    if (!path.empty()) {
      SplitFolder(path, separator, parent, name);
      diff.entries.push_back(
          {DiffChange::kFolderAdded, parent, name, "", {}, {}});
    }
    AddFiles(diff.entries, DiffChange::kAdded, *folder);
  }
  FindMoves(diff.entries);
  SortEntries(diff.entries, separator);
  return diff;
}

COLORREF DiffColor(DiffChange change) {
  switch (change) {
    case DiffChange::kFolderAdded:
    case DiffChange::kAdded:
      return 0x00007F00;  // green
    case DiffChange::kFolderRemoved:
    case DiffChange::kRemoved:
      return 0x000000C0;  // red
    case DiffChange::kChanged:
      return 0x000060C0;  // orange
    case DiffChange::kMoved:
      return 0x00C04000;  // blue
  }
  return 0;
}

const char* DiffChangeName(DiffChange change) {
  switch (change) {
    case DiffChange::kFolderAdded:
      return "folder added";
    case DiffChange::kFolderRemoved:
      return "folder removed";
    case DiffChange::kAdded:
      return "added";
    case DiffChange::kRemoved:
      return "removed";
    case DiffChange::kChanged:
      return "changed";
    case DiffChange::kMoved:
      return "moved";
  }
  return "";
}

void WriteDiffListing(RichText& listing, const Diff& diff,
                      const std::string& root, const CHARFORMAT& folder_style,
                      const CHARFORMAT& item_style) {
  listing.BeginRebuild();
  listing.Clear();
  // What is said of a change starts a cell past the widest line before it.
  std::int32_t widest = 0;
  const auto insert_name = [&](const std::string& name, const char* marker,
                               const CHARFORMAT& style) {
    std::string shown = name;
    // A tab in a name would start a cell: its picture, as the listing has.
    for (std::size_t tab = shown.find('\t'); tab != std::string::npos;
         tab = shown.find('\t', tab)) {
      shown.replace(tab, 1, "\u2409");
    }
    listing.InsertName(shown);
    if (marker != nullptr) {
      widest = std::max(
          widest, listing.MeasureText(std::string(marker) + shown, style));
    }
  };
  const std::string* folder = nullptr;
  bool first = true;
  for (const DiffEntry& entry : diff.entries) {
    // Paragraphs between the lines, a blank one before each folder but
    // the first, as the listing has them.
    if (folder == nullptr || *folder != entry.folder) {
      folder = &entry.folder;
      listing.SetInsertionFormat(folder_style);
      if (!first) listing.Insert("\r\r");
      insert_name(root + entry.folder, nullptr, folder_style);
      first = false;
    }
    CHARFORMAT style = item_style;
    style.dwMask |= CFM_COLOR;
    style.crTextColor = DiffColor(entry.change);
    listing.SetInsertionFormat(style);
    listing.Insert("\r");
    switch (entry.change) {
      case DiffChange::kFolderAdded:
      case DiffChange::kAdded:
        listing.Insert("+ ");
        break;
      case DiffChange::kFolderRemoved:
      case DiffChange::kRemoved:
        listing.Insert("- ");
        break;
      case DiffChange::kChanged:
        listing.Insert("~ ");
        break;
      case DiffChange::kMoved:
        listing.Insert("> ");
        break;
    }
    insert_name(entry.name, "+ ", style);
    if (entry.change == DiffChange::kFolderAdded ||
        entry.change == DiffChange::kFolderRemoved) {
      listing.Insert("/");
    } else if (entry.change == DiffChange::kChanged) {
      listing.Insert("\t" + ChangeText(*entry.old_file, *entry.new_file));
    } else if (entry.change == DiffChange::kMoved) {
      listing.Insert("\t" + std::string(Tr("from")) + " ");
      insert_name(root + entry.from_folder, nullptr, style);
    }
  }
  // A quarter of an inch between.
  if (widest > 0) listing.SetTabStops({{widest + 360, false}});
  listing.EndRebuild();
}

}  // namespace tabulon
