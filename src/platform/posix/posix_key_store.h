// The per-user store of extension names as a file of one name per line,
// rewritten whole and atomically at each change.
#ifndef TABULON_PLATFORM_POSIX_POSIX_KEY_STORE_H_
#define TABULON_PLATFORM_POSIX_POSIX_KEY_STORE_H_

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/key_store.h"

namespace tabulon {

// $XDG_CONFIG_HOME/Velmont/qzl, or ~/.config/Velmont/qzl when
// XDG_CONFIG_HOME is unset, empty or relative.
std::string DefaultKeyStorePath();

// The longest name kept, as a registry key's name is; a longer line is
// skipped. A file is read up to kLongestStore bytes: a huge file, or a link
// to one, costs no more to open.
inline constexpr std::size_t kLongestStoredName = 255;
inline constexpr std::size_t kLongestStore = 4u << 20;

class PosixKeyStore : public KeyStore {
 public:
  explicit PosixKeyStore(std::string path);

  // Reads the file afresh, so another process's changes show.
  bool OpenStore() override;
  // Creates the file and its folders only when there is no file: a file
  // that exists but cannot be read is never replaced.
  bool CreateStore() override;
  // The empty name stands for the store itself and adds nothing; a name
  // holding a line end or a null cannot be kept and is refused.
  bool CreateEntry(std::string_view name) override;
  std::optional<std::string> EnumEntry(int index) override;
  bool DeleteEntry(std::string_view name) override;
  void CloseStore() override;

  const std::string& path() const { return path_; }

 private:
  enum class ReadResult { kRead, kMissing, kFailed };
  ReadResult Read(std::vector<std::string>& names) const;
  bool Write(const std::vector<std::string>& names) const;
  // The names as the file holds them now, for a change; false when the
  // file exists but cannot be read.
  bool Fresh(std::vector<std::string>& names) const;

  std::string path_;
  bool open_ = false;
  std::vector<std::string> names_;
};

}  // namespace tabulon

#endif  // TABULON_PLATFORM_POSIX_POSIX_KEY_STORE_H_
