// A directory search over entries read at once and put in name order: the
// original platform's disks return names sorted, others in their own
// order.
#ifndef TABULON_PLATFORM_SORTED_SEARCH_H_
#define TABULON_PLATFORM_SORTED_SEARCH_H_

#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/file_system.h"
#include "text/name_order.h"

namespace tabulon {

class SortedSearch : public DirectorySearch {
 public:
  // Null when there is no entry, as a search that finds nothing.
  static std::unique_ptr<DirectorySearch> Of(std::vector<FindEntry> entries) {
    if (entries.empty()) return nullptr;
    SortByName(entries, [](const FindEntry& entry) -> std::string_view {
      return entry.name;
    });
    return std::unique_ptr<DirectorySearch>(
        new SortedSearch(std::move(entries)));
  }

  const FindEntry& Entry() const override { return entries_[at_]; }

  bool Next() override {
    if (at_ + 1 >= entries_.size()) return false;
    ++at_;
#if defined(__GNUC__)
    // Each name still lies where the directory read put it, not in this
    // order: asking for one a few entries ahead hides the wait for it.
    constexpr std::size_t kAhead = 8;
    if (at_ + kAhead < entries_.size()) {
      __builtin_prefetch(entries_[at_ + kAhead].name.data());
    }
#endif
    return true;
  }

 private:
  explicit SortedSearch(std::vector<FindEntry> entries)
      : entries_(std::move(entries)) {}

  std::vector<FindEntry> entries_;
  std::size_t at_ = 0;
};

}  // namespace tabulon

#endif  // TABULON_PLATFORM_SORTED_SEARCH_H_
