// A key store that holds nothing and takes nothing, for runs that never
// touch the user's stored patterns (the command-line listing, tests).
#ifndef TABULON_PLATFORM_MEMORY_NULL_KEY_STORE_H_
#define TABULON_PLATFORM_MEMORY_NULL_KEY_STORE_H_

#include <optional>
#include <string>
#include <string_view>

#include "platform/key_store.h"

namespace tabulon {

class NullKeyStore : public KeyStore {
 public:
  bool OpenStore() override { return false; }
  bool CreateStore() override { return false; }
  bool CreateEntry(std::string_view) override { return false; }
  std::optional<std::string> EnumEntry(int) override { return std::nullopt; }
  bool DeleteEntry(std::string_view) override { return false; }
  void CloseStore() override {}
};

}  // namespace tabulon

#endif  // TABULON_PLATFORM_MEMORY_NULL_KEY_STORE_H_
