// A key store of the test's own, gone afterwards: on POSIX the machine's own
// store, a file in a temporary folder; on Windows one in memory that keeps
// the order names were added in, as the file does (the registry sorts its
// subkeys; its own tests are in tests/win32). Tests of what the logic keeps
// in the store run on both with the same meaning.
#ifndef TABULON_TESTS_SUPPORT_SCRATCH_KEY_STORE_H_
#define TABULON_TESTS_SUPPORT_SCRATCH_KEY_STORE_H_

#include <memory>
#include <string>
#include <vector>

#include "platform/key_store.h"
#include "platform/memory/memory_key_store.h"
#include "support/temp_tree.h"

namespace tabulon::testing {

class ScratchKeyStore {
 public:
  ScratchKeyStore();
  ~ScratchKeyStore();
  ScratchKeyStore(const ScratchKeyStore&) = delete;
  ScratchKeyStore& operator=(const ScratchKeyStore&) = delete;

  // The store the program uses.
  KeyStore& store() { return *store_; }

  // What the store holds now, in its order, read by a store of its own.
  std::vector<std::string> Names() const;
  // The store holding these names and nothing else, as another process
  // would leave it.
  void Hold(const std::vector<std::string>& names);
  // No store at all, as before the first run.
  void Remove();

 private:
  std::unique_ptr<KeyStore> Open() const;

  TempTree folder_;
  std::string path_;
  std::shared_ptr<MemoryKeyStore::Content> content_ =
      std::make_shared<MemoryKeyStore::Content>();
  std::unique_ptr<KeyStore> store_;
};

}  // namespace tabulon::testing

#endif  // TABULON_TESTS_SUPPORT_SCRATCH_KEY_STORE_H_
