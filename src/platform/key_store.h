// The per-user store of extension names: a store key with one entry (a
// subkey without values) per name.
#ifndef TABULON_PLATFORM_KEY_STORE_H_
#define TABULON_PLATFORM_KEY_STORE_H_

#include <optional>
#include <string>
#include <string_view>

namespace tabulon {

class KeyStore {
 public:
  virtual ~KeyStore() = default;
  // RegOpenKeyExA: true when the store key exists and could be opened.
  virtual bool OpenStore() = 0;
  // RegCreateKeyA on the store key: opens it, or creates it.
  virtual bool CreateStore() = 0;
  // RegCreateKeyA under the store key: creates the entry, or opens it.
  virtual bool CreateEntry(std::string_view name) = 0;
  // RegEnumKeyA: the name at an index, or nothing past the last one or on
  // an error.
  virtual std::optional<std::string> EnumEntry(int index) = 0;
  // RegDeleteKeyA.
  virtual bool DeleteEntry(std::string_view name) = 0;
  // RegCloseKey on the store key.
  virtual void CloseStore() = 0;
};

}  // namespace tabulon

#endif  // TABULON_PLATFORM_KEY_STORE_H_
