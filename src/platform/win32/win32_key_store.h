// The extension store in the registry: one subkey per extension below a key
// of HKEY_CURRENT_USER, its one value the number that says when it was
// added, so that the list keeps the order of adding.
#ifndef TABULON_PLATFORM_WIN32_WIN32_KEY_STORE_H_
#define TABULON_PLATFORM_WIN32_WIN32_KEY_STORE_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/key_store.h"

namespace tabulon {

inline constexpr char kStoreKeyPath[] = "Software\\Velmont\\qzl";

class Win32KeyStore : public KeyStore {
 public:
  // `path` is below HKEY_CURRENT_USER; tests pass a key of their own.
  explicit Win32KeyStore(std::string path = kStoreKeyPath);
  ~Win32KeyStore() override;
  Win32KeyStore(const Win32KeyStore&) = delete;
  Win32KeyStore& operator=(const Win32KeyStore&) = delete;

  bool OpenStore() override;
  bool CreateStore() override;
  bool CreateEntry(std::string_view name) override;
  std::optional<std::string> EnumEntry(int index) override;
  bool DeleteEntry(std::string_view name) override;
  void CloseStore() override;

  const std::string& Path() const { return path_; }

 private:
  struct Entry {
    std::string name;
    unsigned long added;  // 0: made before entries said when
  };
  const std::vector<Entry>& Entries();

  std::string path_;
  std::optional<std::vector<Entry>> entries_;
  void* key_ = nullptr;  // the open store key (an HKEY), or null
};

}  // namespace tabulon

#endif  // TABULON_PLATFORM_WIN32_WIN32_KEY_STORE_H_
