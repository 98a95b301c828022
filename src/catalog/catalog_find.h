// Finding files and folders by name in the catalogs: the listing's
// wildcards, ';' lists of them, or a plain part of the name, letter case
// ignored as the listing ignores it.
#ifndef TABULON_CATALOG_CATALOG_FIND_H_
#define TABULON_CATALOG_CATALOG_FIND_H_

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/catalog_store.h"
#include "platform/posix/wildcard.h"

namespace tabulon {

// What names a find takes: any of its patterns. A pattern with '*' or '?'
// is a wildcard over the whole name; one without is a part of the name.
class NameMatcher {
 public:
  // Why the patterns cannot be used (a blank part of a list, none at all),
  // or nothing.
  std::optional<std::string> Set(const std::vector<std::string>& patterns);

  bool Matches(std::string_view name) const;
  // The fragments of three characters or more that every name it takes
  // holds, for each pattern; none when some pattern has none (only
  // wildcards, or too short), and every name is to be read.
  const std::vector<std::vector<std::string>>& Fragments() const {
    return fragments_;
  }

 private:
  std::vector<WildcardPattern> wildcards_;
  std::vector<std::u32string> parts_;
  std::vector<std::vector<std::string>> fragments_;
};

struct FindRequest {
  std::vector<std::string> catalogs;  // names; none: all
  bool files = true;
  bool folders = false;
  // Looked at between names, matching or not: set, the find stops.
  const std::atomic<bool>* cancel = nullptr;
};

struct FoundItem {
  std::string catalog;  // its name; a live drive's root when `live`
  bool live = false;
  std::string folder;  // the full path of the folder that holds it
  std::string name;
  bool is_folder = false;
  std::optional<std::uint64_t> size;
  std::int64_t modified_ns = 0;  // since 1970, UTC; 0 for a folder
};

// Gives each file and folder the matcher takes, as they are read, until
// `each` returns false; false when stopped. Files first, then folders.
// Throws CatalogError for a catalog that is not there.
bool FindInCatalogs(CatalogSession& session, const FindRequest& request,
                    const NameMatcher& matcher,
                    const std::function<bool(const FoundItem&)>& each);

}  // namespace tabulon

#endif  // TABULON_CATALOG_CATALOG_FIND_H_
