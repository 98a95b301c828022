// The one order of names: the tree's folders, the files of a listed folder
// and every listing made from them. Locale-aware, letter case ignored, runs
// of digits compared as numbers ("2 - b" before "10 - c"), and names the
// locale cannot tell apart ordered by their bytes, so the order never
// depends on the disk.
#ifndef TABULON_TEXT_NAME_ORDER_H_
#define TABULON_TEXT_NAME_ORDER_H_

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tabulon {

class NameOrder {
 public:
  // The collation of `locale_name`; "" is the user's (LC_ALL, LC_COLLATE,
  // LANG). A locale that cannot be had, or is not UTF-8, falls back to the
  // order of characters.
  explicit NameOrder(const char* locale_name = "");
  ~NameOrder();
  NameOrder(const NameOrder&) = delete;
  NameOrder& operator=(const NameOrder&) = delete;

  // A key whose byte order is the order of names, up to ties. Sorting many
  // names makes each key once, not once per comparison.
  std::string Key(std::string_view name) const;
  // The same key, appended to `key`.
  void AppendKey(std::string_view name, std::string& key) const;

  // <0, 0 or >0; 0 only for the same bytes.
  int Compare(std::string_view a, std::string_view b) const;

 private:
  struct Collation;
  std::unique_ptr<Collation> collation_;
};

// The order of the user's locale, made on first use.
const NameOrder& UserNameOrder();

// Two names with their keys, for those who keep the key beside the name.
int CompareKeyed(std::string_view key_a, std::string_view name_a,
                 std::string_view key_b, std::string_view name_b);

// Sorts items by the name `name_of` gives, each key made once.
template <typename T, typename NameOf>
void SortByName(std::vector<T>& items, NameOf name_of,
                const NameOrder& order = UserNameOrder());

// ---------------------------------------------------------------------------

template <typename T, typename NameOf>
void SortByName(std::vector<T>& items, NameOf name_of, const NameOrder& order) {
  if (items.size() < 2) return;
  // Every key in one buffer: no allocation per name.
  std::string keys;
  keys.reserve(items.size() * 32);
  std::vector<std::size_t> ends;
  ends.reserve(items.size());
  for (const T& item : items) {
    order.AppendKey(name_of(item), keys);
    ends.push_back(keys.size());
  }
  struct Keyed {
    std::string_view key;
    std::size_t index;
  };
  std::vector<Keyed> keyed;
  keyed.reserve(items.size());
  std::size_t begin = 0;
  for (std::size_t i = 0; i < items.size(); ++i) {
    keyed.push_back({std::string_view(keys).substr(begin, ends[i] - begin), i});
    begin = ends[i];
  }
  std::sort(keyed.begin(), keyed.end(), [&](const Keyed& a, const Keyed& b) {
    return CompareKeyed(a.key, name_of(items[a.index]), b.key,
                        name_of(items[b.index])) < 0;
  });
  std::vector<T> sorted;
  sorted.reserve(items.size());
  for (const Keyed& k : keyed) sorted.push_back(std::move(items[k.index]));
  items = std::move(sorted);
}

}  // namespace tabulon

#endif  // TABULON_TEXT_NAME_ORDER_H_
