#include "options/extension_store.h"

#include <optional>

namespace tabulon {
namespace {

// The byte length of the UTF-8 character that starts with `lead`; a byte
// that starts none counts alone, so any byte string is walked safely.
std::size_t CharacterLength(unsigned char lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 1;
}

}  // namespace

std::string NameFromEditText(std::string_view text) {
  if (text.empty() || text.front() != '*') return std::string(text);
  text.remove_prefix(1);
  if (!text.empty()) {
    std::size_t length = CharacterLength(static_cast<unsigned char>(text[0]));
    std::size_t skip = 1;
    while (skip < length && skip < text.size() &&
           (static_cast<unsigned char>(text[skip]) & 0xC0) == 0x80) {
      ++skip;
    }
    text.remove_prefix(skip);
  }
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
