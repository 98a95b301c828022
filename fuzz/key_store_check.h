// Any bytes in the extension store file: the names read are ones that can
// be kept, each once, and a change keeps every name read along with it.
#ifndef TABULON_FUZZ_KEY_STORE_CHECK_H_
#define TABULON_FUZZ_KEY_STORE_CHECK_H_

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "check.h"
#include "platform/posix/posix_key_store.h"

namespace tabulon::fuzz {
namespace key_store_internal {

// One folder for the whole run, removed at exit; kept in a plain array,
// which outlives the exit handlers.
inline const char* Folder() {
  static char folder[4096];
  static const bool made = [] {
    const char* base = std::getenv("TMPDIR");
    std::string name =
        std::string(base && *base ? base : "/tmp") + "/tabulon-fuzz-XXXXXX";
    if (name.size() >= sizeof folder) return false;
    name.copy(folder, name.size());
    if (mkdtemp(folder) == nullptr) return false;
    std::atexit([] {
      unlink((std::string(folder) + "/qzl").c_str());
      rmdir(folder);
    });
    return true;
  }();
  return made ? folder : nullptr;
}

inline std::vector<std::string> Names(PosixKeyStore& store) {
  std::vector<std::string> names;
  if (!store.OpenStore()) return names;
  for (int i = 0;; ++i) {
    std::optional<std::string> name = store.EnumEntry(i);
    if (!name) break;
    names.push_back(*name);
  }
  store.CloseStore();
  return names;
}

}  // namespace key_store_internal

inline std::string CheckKeyStore(std::string_view input) {
  using namespace key_store_internal;
  if (Folder() == nullptr) return "no temporary folder";
  const std::string path = std::string(Folder()) + "/qzl";
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(input.data(), static_cast<std::streamsize>(input.size()));

  Verdict v;
  PosixKeyStore store(path);
  const std::vector<std::string> names = Names(store);
  for (const std::string& name : names) {
    v.Expect(!name.empty() && name.find_first_of(std::string_view(
                                  "\r\n\0", 3)) == std::string::npos,
             "a name read back that cannot be kept", input);
    v.Expect(std::count(names.begin(), names.end(), name) == 1,
             "a name read twice", input);
  }

  // Adding keeps every name that was there.
  v.Expect(store.OpenStore(), "the store does not open", input);
  const std::string added = "fuzz-added";
  store.CreateEntry(added);
  store.CloseStore();
  std::vector<std::string> expected = names;
  if (std::find(expected.begin(), expected.end(), added) == expected.end()) {
    expected.push_back(added);
  }
  v.Expect(Names(store) == expected, "adding lost or changed names", input);

  // Removing takes exactly the one.
  if (!names.empty()) {
    v.Expect(store.OpenStore(), "the store does not open again", input);
    store.DeleteEntry(names.front());
    store.CloseStore();
    expected.erase(expected.begin());
    v.Expect(Names(store) == expected, "removing took more than its name",
             input);
  }
  return v.failure();
}

}  // namespace tabulon::fuzz

#endif  // TABULON_FUZZ_KEY_STORE_CHECK_H_
