#include "support/scratch_key_store.h"

#include <filesystem>
#include <optional>
#include <system_error>

#ifndef _WIN32
#include "platform/posix/posix_key_store.h"
#endif

namespace tabulon::testing {

ScratchKeyStore::ScratchKeyStore()
    : path_(folder_.Root() + "Velmont/qzl"), store_(Open()) {}

ScratchKeyStore::~ScratchKeyStore() { store_->CloseStore(); }

std::unique_ptr<KeyStore> ScratchKeyStore::Open() const {
#ifdef _WIN32
  return std::make_unique<MemoryKeyStore>(content_);
#else
  return std::make_unique<PosixKeyStore>(path_);
#endif
}

void ScratchKeyStore::Remove() {
  *content_ = MemoryKeyStore::Content();
  std::error_code ec;
  std::filesystem::remove(path_, ec);
}

std::vector<std::string> ScratchKeyStore::Names() const {
  std::vector<std::string> names;
  const std::unique_ptr<KeyStore> reader = Open();
  if (!reader->OpenStore()) return names;
  for (int i = 0;; ++i) {
    std::optional<std::string> name = reader->EnumEntry(i);
    if (!name) break;
    names.push_back(*name);
  }
  reader->CloseStore();
  return names;
}

void ScratchKeyStore::Hold(const std::vector<std::string>& names) {
  Remove();
  const std::unique_ptr<KeyStore> writer = Open();
  if (!writer->CreateStore()) return;
  for (const std::string& name : names) writer->CreateEntry(name);
  writer->CloseStore();
}

}  // namespace tabulon::testing
