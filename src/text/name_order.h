// The one order of names: the tree's folders, the files of a listed folder
// and every listing made from them. Locale-aware, letter case ignored, runs
// of digits compared as numbers ("2 - b" before "10 - c"), and names the
// locale cannot tell apart ordered by their bytes, so the order never
// depends on the disk.
#ifndef TABULON_TEXT_NAME_ORDER_H_
#define TABULON_TEXT_NAME_ORDER_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>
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
  const std::string_view all(keys);
  const auto key_of = [&](std::size_t i) {
    const std::size_t begin = i == 0 ? 0 : ends[i - 1];
    return all.substr(begin, ends[i] - begin);
  };
  // Past what every key shares, the next 16 bytes decide most comparisons
  // from the sorted array alone: many keys no longer fit the caches, and
  // a look at each would cost a miss per comparison.
  std::size_t shared = key_of(0).size();
  for (std::size_t i = 1; i < items.size() && shared > 0; ++i) {
    const std::string_view a = key_of(0).substr(0, shared);
    const std::string_view b = key_of(i);
    std::size_t same = 0;
    while (same < a.size() && same < b.size() && a[same] == b[same]) ++same;
    shared = same;
  }
  struct Keyed {
    std::uint64_t head[2];
    std::size_t index;
  };
  std::vector<Keyed> keyed;
  keyed.reserve(items.size());
  for (std::size_t i = 0; i < items.size(); ++i) {
    const std::string_view key = key_of(i);
    Keyed entry{{0, 0}, i};
    for (std::size_t b = 0; b < 16; ++b) {
      const std::size_t at = shared + b;
      const std::uint64_t byte =
          at < key.size() ? static_cast<unsigned char>(key[at]) : 0;
      entry.head[b / 8] |= byte << (8 * (7 - b % 8));
    }
    keyed.push_back(entry);
  }
  std::sort(keyed.begin(), keyed.end(), [&](const Keyed& a, const Keyed& b) {
    if (a.head[0] != b.head[0]) return a.head[0] < b.head[0];
    if (a.head[1] != b.head[1]) return a.head[1] < b.head[1];
    return CompareKeyed(key_of(a.index), name_of(items[a.index]),
                        key_of(b.index), name_of(items[b.index])) < 0;
  });
  std::vector<T> sorted;
  sorted.reserve(items.size());
  for (const Keyed& k : keyed) sorted.push_back(std::move(items[k.index]));
  items = std::move(sorted);
}

}  // namespace tabulon

#endif  // TABULON_TEXT_NAME_ORDER_H_
