// A key store in memory that keeps its names in the order they were added,
// as the POSIX store's file does: for tests of what the logic keeps in a
// store on machines whose own store orders its names itself (the registry
// sorts its subkeys).
#ifndef TABULON_PLATFORM_MEMORY_MEMORY_KEY_STORE_H_
#define TABULON_PLATFORM_MEMORY_MEMORY_KEY_STORE_H_

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/key_store.h"

namespace tabulon {

class MemoryKeyStore : public KeyStore {
 public:
  // What the store holds, shared by every MemoryKeyStore made on it, as one
  // registry key is by every handle opened on it.
  struct Content {
    bool exists = false;
    std::vector<std::string> names;
  };

  explicit MemoryKeyStore(
      std::shared_ptr<Content> content = std::make_shared<Content>())
      : content_(std::move(content)) {}

  bool OpenStore() override { return open_ = content_->exists; }
  bool CreateStore() override { return open_ = content_->exists = true; }
  // A name neither the registry nor the file could keep is refused; one
  // that differs only in letter case from a kept one is that one.
  bool CreateEntry(std::string_view name) override;
  std::optional<std::string> EnumEntry(int index) override;
  bool DeleteEntry(std::string_view name) override;
  void CloseStore() override { open_ = false; }

 private:
  std::vector<std::string>::iterator Find(std::string_view name);

  std::shared_ptr<Content> content_;
  bool open_ = false;
};

}  // namespace tabulon

#endif  // TABULON_PLATFORM_MEMORY_MEMORY_KEY_STORE_H_
