#include "platform/win32/win32_key_store.h"

#include <windows.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "platform/native_key_store.h"

namespace tabulon {
namespace {

// RegEnumKeyA's buffer: a longer name ends the enumeration.
constexpr DWORD kNameBufferSize = 50;

// The value of an entry that says when it was added: the registry
// enumerates subkeys in name order, and the list keeps the order of adding.
constexpr char kAddedValue[] = "Added";

HKEY AsKey(void* key) { return static_cast<HKEY>(key); }

// When the entry `name` was added; 0 for one made before entries said so.
DWORD AddedNumber(HKEY store, const char* name) {
  DWORD number = 0;
  DWORD size = sizeof number;
  if (RegGetValueA(store, name, kAddedValue, RRF_RT_REG_DWORD, nullptr, &number,
                   &size) != ERROR_SUCCESS) {
    return 0;
  }
  return number;
}

// An entry is one subkey: the empty name would address the store key itself
// (RegDeleteKeyA would delete it) and a backslash a key further down.
bool IsEntryName(std::string_view name) {
  // A NUL would cut the name short at c_str(): "ab\0c" would create or delete "ab".
  return !name.empty() && name.find('\\') == std::string_view::npos &&
         name.find('\0') == std::string_view::npos;
}

}  // namespace

Win32KeyStore::Win32KeyStore(std::string path) : path_(std::move(path)) {}

Win32KeyStore::~Win32KeyStore() { CloseStore(); }

bool Win32KeyStore::OpenStore() {
  CloseStore();
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, path_.c_str(), 0, KEY_READ | KEY_WRITE,
                    &key) != ERROR_SUCCESS) {
    return false;
  }
  key_ = key;
  return true;
}

bool Win32KeyStore::CreateStore() {
  CloseStore();
  HKEY key = nullptr;
  // RegCreateKeyA opens a key that already exists, so an existing store keeps its entries.
  if (RegCreateKeyA(HKEY_CURRENT_USER, path_.c_str(), &key) != ERROR_SUCCESS) {
    return false;
  }
  key_ = key;
  return true;
}

bool Win32KeyStore::CreateEntry(std::string_view name) {
  if (key_ == nullptr || !IsEntryName(name)) return false;
  DWORD next = 1;
  for (const Entry& entry : Entries()) next = std::max(next, entry.added + 1);
  HKEY entry = nullptr;
  DWORD disposition = 0;
  if (RegCreateKeyExA(AsKey(key_), std::string(name).c_str(), 0, nullptr, 0,
                      KEY_READ | KEY_WRITE, nullptr, &entry,
                      &disposition) != ERROR_SUCCESS) {
    return false;
  }
  if (disposition == REG_CREATED_NEW_KEY) {
    RegSetValueExA(entry, kAddedValue, 0, REG_DWORD,
                   reinterpret_cast<const BYTE*>(&next), sizeof next);
  }
  RegCloseKey(entry);
  entries_.reset();
  return true;
}

std::optional<std::string> Win32KeyStore::EnumEntry(int index) {
  if (key_ == nullptr || index < 0) return std::nullopt;
  const std::vector<Entry>& entries = Entries();
  if (static_cast<std::size_t>(index) >= entries.size()) return std::nullopt;
  return entries[static_cast<std::size_t>(index)].name;
}

// The entries as RegEnumKeyA reads them, up to the first it cannot, then in
// the order they were added; those made before entries said so come first,
// in the registry's order.
const std::vector<Win32KeyStore::Entry>& Win32KeyStore::Entries() {
  if (entries_) return *entries_;
  std::vector<Entry> entries;
  for (DWORD index = 0;; ++index) {
    char name[kNameBufferSize];
    if (RegEnumKeyA(AsKey(key_), index, name, kNameBufferSize) !=
        ERROR_SUCCESS) {
      break;
    }
    entries.push_back({name, AddedNumber(AsKey(key_), name)});
  }
  std::stable_sort(
      entries.begin(), entries.end(),
      [](const Entry& a, const Entry& b) { return a.added < b.added; });
  entries_ = std::move(entries);
  return *entries_;
}

bool Win32KeyStore::DeleteEntry(std::string_view name) {
  if (key_ == nullptr || !IsEntryName(name)) return false;
  entries_.reset();
  return RegDeleteKeyA(AsKey(key_), std::string(name).c_str()) == ERROR_SUCCESS;
}

void Win32KeyStore::CloseStore() {
  entries_.reset();
  if (key_ == nullptr) return;
  RegCloseKey(AsKey(key_));
  key_ = nullptr;
}

std::unique_ptr<KeyStore> MakeNativeKeyStore() {
  return std::make_unique<Win32KeyStore>();
}

}  // namespace tabulon
