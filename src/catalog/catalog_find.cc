#include "catalog/catalog_find.h"

#include <algorithm>
#include <map>

#include "text/find_key.h"
#include "text/messages.h"
#include "text/pattern_list.h"

namespace tabulon {
namespace {

// The shortest fragment the trigram index can look up.
constexpr std::size_t kShortestFragment = 3;

bool IsWildcard(std::string_view pattern) {
  return pattern.find_first_of("*?") != std::string_view::npos;
}

// The runs between the wildcards that a matching name must hold.
std::vector<std::string> FragmentsOf(std::string_view pattern) {
  if (IsWildcard(pattern)) {
    // "x." and "x.*" also take names without an extension: the part
    // before them is what every such name holds.
    if (pattern.size() > 1 && pattern.back() == '.' &&
        pattern[pattern.size() - 2] != '.') {
      pattern.remove_suffix(1);
    } else if (pattern.size() >= 2 &&
               pattern.substr(pattern.size() - 2) == ".*") {
      pattern.remove_suffix(2);
    }
  }
  std::vector<std::string> fragments;
  std::size_t start = 0;
  while (start <= pattern.size()) {
    std::size_t end = pattern.find_first_of("*?", start);
    if (end == std::string_view::npos) end = pattern.size();
    const std::string_view run = pattern.substr(start, end - start);
    if (FoldedUnits(run).size() >= kShortestFragment) {
      fragments.push_back(FindKey(run));
    }
    start = end + 1;
  }
  return fragments;
}

// The name of the folder at `path` (a full path ending in a separator),
// and where the folder that holds it begins.
std::string_view LastPart(std::string_view path, char separator,
                          std::size_t& parent_end) {
  std::string_view trimmed = path;
  if (!trimmed.empty()) trimmed.remove_suffix(1);
  const std::size_t slash = trimmed.rfind(separator);
  parent_end = slash == std::string_view::npos ? 0 : slash + 1;
  return trimmed.substr(parent_end);
}

}  // namespace

std::optional<std::string> NameMatcher::Set(
    const std::vector<std::string>& patterns) {
  wildcards_.clear();
  parts_.clear();
  fragments_.clear();
  bool scan = false;
  for (const std::string& text : patterns) {
    const PatternList list = SplitPatternList(text);
    if (list.error) return list.error;
    if (list.wildcards.empty()) return Tr("the pattern is empty");
    for (const std::string& pattern : list.wildcards) {
      if (IsWildcard(pattern)) {
        wildcards_.emplace_back(pattern);
      } else {
        parts_.push_back(FoldedUnits(pattern));
      }
      std::vector<std::string> fragments = FragmentsOf(pattern);
      scan = scan || fragments.empty();
      fragments_.push_back(std::move(fragments));
    }
  }
  if (scan) fragments_.clear();
  return std::nullopt;
}

bool NameMatcher::Matches(std::string_view name) const {
  for (const WildcardPattern& wildcard : wildcards_) {
    if (wildcard.Matches(name)) return true;
  }
  if (parts_.empty()) return false;
  const std::u32string folded = FoldedUnits(name);
  for (const std::u32string& part : parts_) {
    if (folded.find(part) != std::u32string::npos) return true;
  }
  return false;
}

bool FindInCatalogs(CatalogSession& session, const FindRequest& request,
                    const NameMatcher& matcher,
                    const std::function<bool(const FoundItem&)>& each) {
  std::map<std::int64_t, CatalogInfo> catalogs;
  NameQuery query;
  if (request.catalogs.empty()) {
    for (CatalogInfo& info : session.Catalogs()) {
      catalogs.emplace(info.id, std::move(info));
    }
  } else {
    for (const std::string& name : request.catalogs) {
      std::optional<CatalogInfo> info = session.Find(name);
      if (!info) {
        throw CatalogError(Fill(Tr("there is no catalog named '%s'"), {name}));
      }
      query.catalogs.push_back(info->id);
      catalogs.emplace(info->id, std::move(*info));
    }
  }
  if (catalogs.empty()) return true;
  query.any_of = matcher.Fragments();
  FoundItem item;
  std::size_t read = 0;
  const auto cancelled = [&] {
    return request.cancel != nullptr && (++read & 0x3FF) == 0 &&
           request.cancel->load(std::memory_order_relaxed);
  };
  if (request.files) {
    const bool went_on =
        session.FindFiles(query, [&](const IndexedFile& found) {
          if (cancelled()) return false;
          if (!matcher.Matches(found.file.name)) return true;
          const CatalogInfo& info = catalogs.at(found.catalog);
          item.catalog = info.name;
          item.folder = info.root + found.folder_path;
          item.name = found.file.name;
          item.size = found.file.size;
          item.modified_ns = found.file.modified_ns;
          return each(item);
        });
    if (!went_on) return false;
  }
  if (!request.folders) return true;
  item.is_folder = true;
  item.size.reset();
  item.modified_ns = 0;
  query.any_of.clear();
  return session.FindFolders(
      query, [&](const CatalogFolderRow& row, std::int64_t catalog) {
        if (cancelled()) return false;
        const CatalogInfo& info = catalogs.at(catalog);
        const std::string path = info.root + row.path;
        std::size_t parent_end = 0;
        // The separator of the system it was scanned on ends its root.
        const char separator = info.root.empty() ? '/' : info.root.back();
        const std::string_view name = LastPart(path, separator, parent_end);
        if (name.empty() || !matcher.Matches(name)) return true;
        item.catalog = info.name;
        item.folder = path.substr(0, parent_end);
        item.name = name;
        return each(item);
      });
}

}  // namespace tabulon
