// A directory search over entries read at once and put in name order: the
// original platform's disks return names sorted, others in their own
// order.
#ifndef TABULON_PLATFORM_SORTED_SEARCH_H_
#define TABULON_PLATFORM_SORTED_SEARCH_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/file_system.h"
#include "text/name_order.h"

namespace tabulon {

class SortedSearch : public DirectorySearch {
 public:
  // A folder's entries as they are read, every name in one buffer: a folder
  // of a million files would otherwise make and free a million strings.
  class Entries {
   public:
    void Add(std::string_view name, bool is_directory) {
      items_.push_back({names_.size(), name.size(), is_directory});
      names_.append(name);
    }
    bool empty() const { return items_.empty(); }

   private:
    friend class SortedSearch;
    struct Item {
      std::size_t begin;
      std::size_t length;
      bool is_directory;
    };
    std::string_view NameOf(const Item& item) const {
      return std::string_view(names_).substr(item.begin, item.length);
    }

    std::string names_;
    std::vector<Item> items_;
  };

  // Null when there is no entry, as a search that finds nothing.
  static std::unique_ptr<DirectorySearch> Of(Entries entries) {
    if (entries.empty()) return nullptr;
    SortByName(entries.items_, [&entries](const Entries::Item& item) {
      return entries.NameOf(item);
    });
    return std::unique_ptr<DirectorySearch>(
        new SortedSearch(std::move(entries)));
  }

  // Valid until the next call of Next.
  const FindEntry& Entry() const override { return current_; }

  bool Next() override {
    if (at_ + 1 >= entries_.items_.size()) return false;
    ++at_;
#if defined(__GNUC__)
    // The names lie in the order they were read, not in this one: asking
    // for one a few entries ahead hides the wait for it.
    constexpr std::size_t kAhead = 8;
    if (at_ + kAhead < entries_.items_.size()) {
      __builtin_prefetch(entries_.names_.data() +
                         entries_.items_[at_ + kAhead].begin);
    }
#endif
    Load();
    return true;
  }

 private:
  explicit SortedSearch(Entries entries) : entries_(std::move(entries)) {
    Load();
  }

  // Into the one entry shown, whose string keeps its room from name to name.
  void Load() {
    const Entries::Item& item = entries_.items_[at_];
    current_.name.assign(entries_.NameOf(item));
    current_.is_directory = item.is_directory;
  }

  Entries entries_;
  std::size_t at_ = 0;
  FindEntry current_;
};

}  // namespace tabulon

#endif  // TABULON_PLATFORM_SORTED_SEARCH_H_
