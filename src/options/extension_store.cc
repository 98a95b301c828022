#include "options/extension_store.h"

#include <optional>

#include "text/pattern_list.h"
#include "text/utf8.h"

namespace tabulon {

std::string NameFromEditText(std::string_view text) {
  if (text.empty() || text.front() != '*') return std::string(text);
  text.remove_prefix(1);
  // Whatever character follows the '*' goes too, as a whole UTF-8 unit: "*.mp3" gives "mp3", and
  // "*" alone gives an empty name.
  if (!text.empty()) text.remove_prefix(DecodeUnitAt(text, 0).length);
  return std::string(text);
}

TypedEntry EntryFromEditText(std::string_view text) {
  TypedEntry entry;
  if (IsSingleWildcard(text)) {
    entry.name = NameFromEditText(text);
    entry.pattern = kPatternPrefix + entry.name;
    return entry;
  }
  const PatternList list = SplitPatternList(text);
  if (list.error) {
    entry.error = list.error;
    return entry;
  }
  for (const std::string& wildcard : list.wildcards) {
    if (!entry.pattern.empty()) entry.pattern += kPatternSeparator;
    entry.pattern += kPatternPrefix + NameFromEditText(wildcard);
  }
  // Only the first prefix is cut, so kPatternPrefix + name is the pattern again, as for a single
  // wildcard.
  entry.name = entry.pattern.substr(std::string_view(kPatternPrefix).size());
  return entry;
}

bool IsStorableName(std::string_view name) {
  // The explicit length 3 keeps the NUL in the set; without it the view would end before it.
  return !name.empty() && name.size() < kStoredNameLimit &&
         name.find_first_of(std::string_view("\n\r\0", 3)) ==
             std::string_view::npos;
}

void LoadExtensions(KeyStore& store, DialogControls& controls, int box_id) {
  // Defaults go only into a newly created store, so one that opens without entries stays empty.
  if (!store.OpenStore() && store.CreateStore()) {
    for (const char* name : kDefaultExtensions) store.CreateEntry(name);
  }
  for (int index = 0;; ++index) {
    std::optional<std::string> name = store.EnumEntry(index);
    if (!name) break;
    // Skipped, not taken as the end: later entries still load.
    if (!IsStorableName(*name)) continue;
    controls.AddString(box_id, kPatternPrefix + *name);
  }
  store.CloseStore();
}

void AddExtension(KeyStore& store, std::string_view name) {
  if (!IsStorableName(name)) return;
  if (store.OpenStore()) store.CreateEntry(name);
  store.CloseStore();
}

void RemoveExtension(KeyStore& store, std::string_view text) {
  std::string name = EntryFromEditText(text).name;
  // Text that EntryFromEditText refuses has an empty name and stops here.
  if (!IsStorableName(name)) return;
  if (store.OpenStore()) store.DeleteEntry(name);
  store.CloseStore();
}

}  // namespace tabulon
