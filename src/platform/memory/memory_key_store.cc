#include "platform/memory/memory_key_store.h"

#include <algorithm>

#include "text/letter_case.h"

namespace tabulon {
namespace {

bool IsEntryName(std::string_view name) {
  return !name.empty() && name.find_first_of(std::string_view("\\\n\r\0", 4)) ==
                              std::string_view::npos;
}

}  // namespace

std::vector<std::string>::iterator MemoryKeyStore::Find(std::string_view name) {
  const std::string key = LowerText(name);
  return std::find_if(
      content_->names.begin(), content_->names.end(),
      [&](const std::string& kept) { return LowerText(kept) == key; });
}

bool MemoryKeyStore::CreateEntry(std::string_view name) {
  if (!open_ || !content_->exists || !IsEntryName(name)) return false;
  if (Find(name) == content_->names.end()) content_->names.emplace_back(name);
  return true;
}

std::optional<std::string> MemoryKeyStore::EnumEntry(int index) {
  if (!open_ || !content_->exists || index < 0 ||
      static_cast<std::size_t>(index) >= content_->names.size()) {
    return std::nullopt;
  }
  return content_->names[static_cast<std::size_t>(index)];
}

bool MemoryKeyStore::DeleteEntry(std::string_view name) {
  if (!open_ || !content_->exists || !IsEntryName(name)) return false;
  const auto found = Find(name);
  if (found == content_->names.end()) return false;
  content_->names.erase(found);
  return true;
}

}  // namespace tabulon
