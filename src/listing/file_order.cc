#include "listing/file_order.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <optional>
#include <string_view>

#include "listing/listing_generator.h"
#include "text/name_order.h"

namespace tabulon {
namespace {

// A file's key: a number or a text's order key, or nothing.
struct Key {
  bool present = false;
  double number = 0;
  std::string text;
};

Key NumberKey(std::optional<double> value) {
  return value ? Key{true, *value, {}} : Key{};
}

Key TextKey(std::string_view text) {
  if (text.empty()) return Key{};
  return Key{true, 0, UserNameOrder().Key(text)};
}

Key KeyOf(SortKey key, const std::string& name, const FileDetails& file) {
  const AudioInfo* audio = file.audio ? &*file.audio : nullptr;
  switch (key) {
    case SortKey::kSize:
      return NumberKey(
          file.size_bytes
              ? std::optional<double>(static_cast<double>(*file.size_bytes))
              : std::nullopt);
    case SortKey::kDate:
      return NumberKey(file.modified
                           ? std::optional<double>(static_cast<double>(
                                 file.modified->time_since_epoch().count()))
                           : std::nullopt);
    case SortKey::kDuration:
      return NumberKey(audio ? audio->duration_seconds : std::nullopt);
    case SortKey::kTrack:
      return NumberKey(audio && audio->track != 0
                           ? std::optional<double>(audio->track)
                           : std::nullopt);
    case SortKey::kTitle:
      return TextKey(audio ? std::string_view(audio->title) : "");
    case SortKey::kArtist:
      return TextKey(audio ? std::string_view(audio->artist) : "");
    case SortKey::kAlbum:
      return TextKey(audio ? std::string_view(audio->album) : "");
    case SortKey::kExtension: {
      const std::size_t stem = PathRemoveExtension(name).size();
      return TextKey(stem < name.size() ? name.substr(stem + 1) : "");
    }
    case SortKey::kName:
      break;
  }
  return Key{};
}

}  // namespace

std::vector<std::size_t> SortedOrder(const std::vector<std::string>& names,
                                     const std::vector<FileDetails>& details,
                                     FileSort sort) {
  std::vector<std::size_t> order(names.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  if (sort.key == SortKey::kName) {
    if (sort.descending) std::reverse(order.begin(), order.end());
    return order;
  }
  std::vector<Key> keys;
  keys.reserve(names.size());
  for (std::size_t i = 0; i < names.size(); ++i) {
    keys.push_back(KeyOf(sort.key, names[i], details[i]));
  }
  const bool numeric =
      sort.key != SortKey::kTitle && sort.key != SortKey::kArtist &&
      sort.key != SortKey::kAlbum && sort.key != SortKey::kExtension;
  std::stable_sort(
      order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const Key& x = keys[a];
        const Key& y = keys[b];
        if (x.present != y.present) return x.present;
        if (!x.present) return false;
        if (numeric) {
          return sort.descending ? y.number < x.number : x.number < y.number;
        }
        return sort.descending ? y.text < x.text : x.text < y.text;
      });
  return order;
}

}  // namespace tabulon
