#include "options/extension_store.h"

#include <optional>

#include "text/utf8.h"

namespace tabulon {

std::string NameFromEditText(std::string_view text) {
  if (text.empty() || text.front() != '*') return std::string(text);
  text.remove_prefix(1);
  if (!text.empty()) text.remove_prefix(DecodeUnitAt(text, 0).length);
  return std::string(text);
}

bool IsStorableName(std::string_view name) {
  return !name.empty() && name.size() < kStoredNameLimit &&
         name.find_first_of(std::string_view("\n\r\0", 3)) ==
             std::string_view::npos;
}

void LoadExtensions(KeyStore& store, DialogControls& controls, int box_id) {
  if (!store.OpenStore() && store.CreateStore()) {
    for (const char* name : kDefaultExtensions) store.CreateEntry(name);
  }
  for (int index = 0;; ++index) {
    std::optional<std::string> name = store.EnumEntry(index);
    if (!name) break;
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
  std::string name = NameFromEditText(text);
  if (!IsStorableName(name)) return;
  if (store.OpenStore()) store.DeleteEntry(name);
  store.CloseStore();
}

}  // namespace tabulon
