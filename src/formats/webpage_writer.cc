#include "formats/webpage_writer.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "details/detail_format.h"
#include "formats/append_number.h"
#include "formats/display_text.h"
#include "formats/webpage_assets.h"
#include "text/utf8.h"

namespace tabulon {
namespace {

// Appends the text as a JSON string as the listing shows it. Nothing in it
// may end the script element it sits in: '<' is escaped, and the two
// characters that end a line to JavaScript.
void AppendPageString(std::string& out, std::string_view text) {
  out += '"';
  std::size_t pos = 0;
  while (pos < text.size()) {
    // Most of a name is plain ASCII and goes in as it is.
    std::size_t end = pos;
    while (end < text.size()) {
      const unsigned char c = static_cast<unsigned char>(text[end]);
      if (c < 0x20 || c >= 0x7F || c == '"' || c == '\\' || c == '<') break;
      ++end;
    }
    out.append(text, pos, end - pos);
    if (end == text.size()) break;
    const TextUnit unit = DecodeUnitAt(text, end);
    ForEachDisplayCharacter(text.substr(end, unit.length), [&](char32_t cp) {
      switch (cp) {
        case '"':
          out += "\\\"";
          break;
        case '\\':
          out += "\\\\";
          break;
        case '\t':
          out += "\\t";
          break;
        case '<':
          out += "\\u003c";
          break;
        case 0x2028:
          out += "\\u2028";
          break;
        case 0x2029:
          out += "\\u2029";
          break;
        default:
          AppendUtf8(out, cp);
      }
    });
    pos = end + unit.length;
  }
  out += '"';
}

// Seconds to the millisecond, without trailing zeros.
void AppendSeconds(std::string& out, double seconds) {
  if (!(seconds >= 0)) seconds = 0;
  if (seconds > 1e12) seconds = 1e12;
  AppendNumber(out, static_cast<double>(std::llround(seconds * 1000)) / 1000);
}

void AppendTag(std::string& out, const std::string& tag) {
  if (tag.empty()) {
    out += "\"\"";
  } else {
    AppendPageString(out, DetailText(tag));
  }
}

void AppendDetail(std::string& out, const FileDetails& details,
                  DetailColumn column) {
  const AudioInfo* audio = details.audio ? &*details.audio : nullptr;
  switch (column) {
    case DetailColumn::kSize:
      if (details.size_bytes) return AppendNumber(out, *details.size_bytes);
      break;
    case DetailColumn::kDate:
      if (details.modified) {
        return AppendNumber(out, std::chrono::floor<std::chrono::seconds>(
                                     details.modified->time_since_epoch())
                                     .count());
      }
      break;
    case DetailColumn::kDuration:
      if (audio && audio->duration_seconds) {
        return AppendSeconds(out, *audio->duration_seconds);
      }
      break;
    case DetailColumn::kBitrate:
      if (audio && audio->bitrate_kbps) {
        return AppendNumber(out, *audio->bitrate_kbps);
      }
      break;
    case DetailColumn::kTitle:
      return AppendTag(out, audio ? audio->title : std::string());
    case DetailColumn::kArtist:
      return AppendTag(out, audio ? audio->artist : std::string());
    case DetailColumn::kAlbum:
      return AppendTag(out, audio ? audio->album : std::string());
    case DetailColumn::kTrack:
      if (audio && audio->track != 0) return AppendNumber(out, audio->track);
      break;
  }
  out += "null";
}

// The page's tree: each folder's path cut into its root and the names
// below it, a node for each, shared by the folders that pass through it.
class NodeTable {
 public:
  NodeTable(const WebPageSource& source, std::string& out)
      : source_(source), out_(out) {}

  // Writes the nodes missing on the way to the folder below its root, the
  // first `root_end` bytes of its path; the folder's own last and open, so
  // that its files follow.
  void OpenFolder(const std::string& path, std::size_t root_end) {
    const char separator = source_.separator;
    long parent = Node(-1, path.substr(0, root_end));
    std::size_t start = root_end;
    while (start < path.size()) {
      std::size_t end = path.find(separator, start);
      if (end == std::string::npos) end = path.size();
      if (end > start) parent = Node(parent, path.substr(start, end - start));
      start = end + 1;
    }
    // The folder's node is the last written; it gets its files.
    if (parent != count_ - 1 || listed_[static_cast<std::size_t>(parent)]) {
      // Listed twice, or listed after a folder below it: a node of its own.
      parent = Write(parent_of_[static_cast<std::size_t>(parent)],
                     name_of_[static_cast<std::size_t>(parent)]);
    }
    listed_[static_cast<std::size_t>(parent)] = true;
    out_.pop_back();  // the node's closing bracket
    out_ += ",[";
  }

 private:
  long Node(long parent, std::string name) {
    std::string key = std::to_string(parent);
    key += '\0';
    key += name;
    const auto found = index_.find(key);
    if (found != index_.end()) return found->second;
    const long node = Write(parent, name);
    index_.emplace(std::move(key), node);
    return node;
  }

  long Write(long parent, const std::string& name) {
    if (count_ > 0) out_ += ',';
    out_ += '[';
    AppendNumber(out_, parent);
    out_ += ',';
    AppendPageString(out_, name);
    out_ += ']';
    parent_of_.push_back(parent);
    name_of_.push_back(name);
    listed_.push_back(false);
    return count_++;
  }

  const WebPageSource& source_;
  std::string& out_;
  std::unordered_map<std::string, long> index_;
  std::vector<long> parent_of_;
  std::vector<std::string> name_of_;
  std::vector<bool> listed_;
  long count_ = 0;
};

// The length of the part of the path that is its drive: the longest of
// the roots it starts with, else up to its first separator.
std::size_t DriveEnd(const WebPageSource& source, const std::string& path) {
  std::size_t end = 0;
  for (const std::string& root : source.roots) {
    if (root.size() > end && path.compare(0, root.size(), root) == 0) {
      end = root.size();
    }
  }
  if (end > 0) return end;
  const std::size_t first = path.find(source.separator);
  return first == std::string::npos ? path.size() : first + 1;
}

// Where each folder's root ends. A root reads as its drive and the folders
// below it that every listed folder on it passes through, so that a tree
// does not open with a chain of folders holding one folder each; a listed
// folder stays a node of its own, unless it is the drive.
std::vector<std::size_t> RootEnds(const WebPageSource& source,
                                  const std::vector<FolderRecord>& folders) {
  const char separator = source.separator;
  // Per drive: its first folder, and how much of that folder's path every
  // folder on the drive shares, short of the last name of each.
  struct Drive {
    std::size_t first;
    std::size_t common;
  };
  std::unordered_map<std::string_view, Drive> drives;
  std::vector<std::string_view> drive_of(folders.size());
  for (std::size_t i = 0; i < folders.size(); ++i) {
    const std::string& path = folders[i].path;
    const std::string_view drive(path.data(), DriveEnd(source, path));
    drive_of[i] = drive;
    Drive& group =
        drives.try_emplace(drive, Drive{i, path.size()}).first->second;
    const std::string& first = folders[group.first].path;
    std::size_t same = drive.size();
    while (same < group.common && same < path.size() &&
           first[same] == path[same]) {
      ++same;
    }
    const std::size_t parent = path.size() >= 2
                                   ? path.rfind(separator, path.size() - 2)
                                   : std::string::npos;
    if (parent != std::string::npos) same = std::min(same, parent + 1);
    group.common = std::min(group.common, same);
  }
  std::vector<std::size_t> ends(folders.size());
  for (std::size_t i = 0; i < folders.size(); ++i) {
    const Drive& group = drives.at(drive_of[i]);
    const std::string& first = folders[group.first].path;
    std::size_t end = group.common;
    while (end > drive_of[i].size() && first[end - 1] != separator) --end;
    ends[i] = std::max(end, drive_of[i].size());
  }
  return ends;
}

std::string PageData(const WebPageSource& source,
                     const std::vector<FolderRecord>& folders) {
  std::size_t size = 256;
  for (const FolderRecord& folder : folders) {
    size += folder.path.size() + 16;
    for (const FileRecord& file : folder.files) {
      size += file.name.size() + 8 + 12 * source.columns.size();
    }
  }
  std::string out;
  out.reserve(size);
  out += "{\"pattern\":";
  AppendPageString(out, source.pattern);
  out += ",\"sep\":";
  AppendPageString(out, std::string_view(&source.separator, 1));
  out += ",\"columns\":[";
  for (std::size_t i = 0; i < source.columns.size(); ++i) {
    if (i > 0) out += ',';
    AppendPageString(out, DetailColumnName(source.columns[i]));
  }
  out += "],\"nodes\":[";
  NodeTable nodes(source, out);
  const std::vector<std::size_t> root_ends = RootEnds(source, folders);
  for (std::size_t f = 0; f < folders.size(); ++f) {
    const FolderRecord& folder = folders[f];
    nodes.OpenFolder(folder.path, root_ends[f]);
    for (std::size_t i = 0; i < folder.files.size(); ++i) {
      const FileRecord& file = folder.files[i];
      out += i == 0 ? "[" : ",[";
      AppendPageString(out, file.name);
      for (DetailColumn column : source.columns) {
        out += ',';
        AppendDetail(out, file.details, column);
      }
      out += ']';
    }
    out += "]]";
  }
  out += "]}";
  return out;
}

// The page's text around the one marker in it.
std::pair<std::string_view, std::string_view> Around(std::string_view text,
                                                     std::string_view marker) {
  const std::size_t at = text.find(marker);
  if (at == std::string_view::npos) return {text, {}};
  return {text.substr(0, at), text.substr(at + marker.size())};
}

}  // namespace

TextParts WriteWebPageParts(const WebPageSource& source,
                            const std::vector<FolderRecord>& folders) {
  const auto [head, after_style] = Around(kWebPageHtml, "/*@STYLE@*/");
  const auto [middle, after_data] = Around(after_style, "@DATA@");
  const auto [tail, end] = Around(after_data, "/*@SCRIPT@*/");
  TextParts parts;
  std::string top(head);
  for (const auto& [marker, digest] :
       {std::pair{std::string_view("@STYLE-SHA256@"), kWebPageCssSha256},
        std::pair{std::string_view("@SCRIPT-SHA256@"), kWebPageJsSha256}}) {
    const std::size_t at = top.find(marker);
    if (at != std::string::npos) top.replace(at, marker.size(), digest);
  }
  top += kWebPageCss;
  top += middle;
  parts.push_back(std::move(top));
  parts.push_back(PageData(source, folders));
  std::string bottom(tail);
  bottom += kWebPageJs;
  bottom += end;
  parts.push_back(std::move(bottom));
  return parts;
}

std::string WriteWebPage(const WebPageSource& source,
                         const std::vector<FolderRecord>& folders) {
  return Joined(WriteWebPageParts(source, folders));
}

}  // namespace tabulon
