/*
 * Keeps a set of names as the subkeys of one registry key. OpenStore or CreateStore has to succeed
 * first: either leaves its handle in key_, which the entry calls work through until CloseStore or
 * the destructor releases it. While key_ is null the entry calls fail without touching the
 * registry.
 */
#include "platform/win32/win32_key_store.h"

#include <windows.h>

#include <memory>
#include <utility>

#include "platform/native_key_store.h"

namespace tabulon {
namespace {

// RegEnumKeyA's buffer: a longer name ends the enumeration.
constexpr DWORD kNameBufferSize = 50;

HKEY AsKey(void* key) { return static_cast<HKEY>(key); }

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
  HKEY entry = nullptr;
  if (RegCreateKeyA(AsKey(key_), std::string(name).c_str(), &entry) !=
      ERROR_SUCCESS) {
    return false;
  }
  RegCloseKey(entry);
  return true;
}

std::optional<std::string> Win32KeyStore::EnumEntry(int index) {
  if (key_ == nullptr || index < 0) return std::nullopt;
  char name[kNameBufferSize];
  // The size includes the final null: 49 characters still fit, and a longer name gives nullopt
  // just as the end of the list does.
  if (RegEnumKeyA(AsKey(key_), static_cast<DWORD>(index), name,
                  kNameBufferSize) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  return std::string(name);
}

bool Win32KeyStore::DeleteEntry(std::string_view name) {
  if (key_ == nullptr || !IsEntryName(name)) return false;
  // RegDeleteKeyA refuses a key that has subkeys of its own.
  return RegDeleteKeyA(AsKey(key_), std::string(name).c_str()) == ERROR_SUCCESS;
}

void Win32KeyStore::CloseStore() {
  if (key_ == nullptr) return;
  RegCloseKey(AsKey(key_));
  key_ = nullptr;
}

std::unique_ptr<KeyStore> MakeNativeKeyStore() {
  return std::make_unique<Win32KeyStore>();
}

}  // namespace tabulon
