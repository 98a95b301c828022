#include "platform/posix/posix_key_store.h"

#include <errno.h>
#include <fcntl.h>
#include <pwd.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <unordered_set>
#include <utility>

#include "platform/native_key_store.h"
#include "platform/posix/atomic_file.h"
#include "text/letter_case.h"

namespace tabulon {
namespace {

std::string HomeFolder() {
  const char* home = getenv("HOME");
  if (home && *home) return home;
  // The entry's strings live in this buffer, so pw_dir has to be copied into the returned string
  // before the buffer goes.
  std::vector<char> buffer(16384);
  passwd entry;
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
      found && found->pw_dir) {
    return found->pw_dir;
  }
  return "/";
}

// Line ends and nulls would not read back as the same name.
bool ValidName(std::string_view name) {
  // The length is given because the set itself holds a null, at which a plain C string would end.
  return name.find_first_of(std::string_view("\n\r\0", 3)) ==
         std::string_view::npos;
}

// Entry names are one name whatever their letter case, as key names are, and
// as the pattern matcher compares them.
std::string CaseKey(std::string_view name) { return LowerText(name); }

std::vector<std::string>::iterator FindName(std::vector<std::string>& names,
                                            std::string_view name) {
  const std::string key = CaseKey(name);
  return std::find_if(names.begin(), names.end(),
                      [&](const std::string& n) { return CaseKey(n) == key; });
}

// mkdir -p for the folders above `path`, new ones private to the user. A
// component that is not a folder shows when the file is written.
bool MakeParents(const std::string& path) {
  // Starting at 1 skips the root's slash: "/a/b/c" makes "/a" and "/a/b", but not "/a/b/c" itself.
  for (std::string::size_type slash = path.find('/', 1);
       slash != std::string::npos; slash = path.find('/', slash + 1)) {
    std::string folder = path.substr(0, slash);
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  return true;
}

}  // namespace

std::string DefaultKeyStorePath() {
  const char* config = getenv("XDG_CONFIG_HOME");
  std::string base = config && config[0] == '/' ? std::string(config)
                                                : HomeFolder() + "/.config";
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  // Without this, a base of "/" would give "//Velmont/qzl".
  if (base == "/") base.clear();
  return base + "/Velmont/qzl";
}

PosixKeyStore::PosixKeyStore(std::string path) : path_(std::move(path)) {}

PosixKeyStore::ReadResult PosixKeyStore::Read(
    std::vector<std::string>& names) const {
  struct stat info;
  if (stat(path_.c_str(), &info) != 0) {
    return errno == ENOENT ? ReadResult::kMissing : ReadResult::kFailed;
  }
  if (!S_ISREG(info.st_mode)) return ReadResult::kFailed;
  const int fd = open(path_.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return ReadResult::kFailed;
  names.clear();
  std::unordered_set<std::string> seen;
  // A hand-edited file may hold blank lines or repeats; each name is one
  // entry, as in a registry key.
  const auto add = [&](std::string& name) {
    if (!name.empty() && name.back() == '\r') name.pop_back();
    if (!name.empty() && name.size() <= kLongestStoredName && ValidName(name) &&
        seen.insert(CaseKey(name)).second) {
      names.push_back(std::move(name));
    }
    name.clear();
  };
  std::string name;
  bool skipping = false;  // the rest of a line too long to be a name
  std::size_t total = 0;
  char buffer[65536];
  ssize_t got = 0;
  while (total < kLongestStore &&
         (got = read(fd, buffer,
                     std::min(sizeof buffer, kLongestStore - total))) != 0) {
    if (got < 0) {
      if (errno == EINTR) continue;
      close(fd);
      return ReadResult::kFailed;
    }
    total += static_cast<std::size_t>(got);
    for (const char c :
         std::string_view(buffer, static_cast<std::size_t>(got))) {
      if (c == '\n') {
        if (!skipping) add(name);
        name.clear();
        skipping = false;
      } else if (!skipping) {
        name += c;
        // A CR may still end it.
        skipping = name.size() > kLongestStoredName + 1;
      }
    }
  }
  if (!skipping && total < kLongestStore) add(name);
  if (total >= kLongestStore && got != 0) {
    std::fprintf(stderr,
                 "tabulon: only the first %zu MB of '%s' were read, as no "
                 "list of extensions is longer\n",
                 kLongestStore >> 20, path_.c_str());
  }
  close(fd);
  return ReadResult::kRead;
}

bool PosixKeyStore::Write(const std::vector<std::string>& names) const {
  std::string content;
  for (const std::string& name : names) content += name + "\n";
  std::string error;
  std::unique_ptr<AtomicFile> file = AtomicFile::Create(path_, error);
  return file && file->Write(content) && file->Commit();
}

bool PosixKeyStore::Fresh(std::vector<std::string>& names) const {
  // A missing file is no failure here: the caller's Write puts the known names back together with
  // its change.
  switch (Read(names)) {
    case ReadResult::kRead:
      return true;
    case ReadResult::kMissing:
      // Removed behind our back: what we opened is all we know of.
      names = names_;
      return true;
    case ReadResult::kFailed:
      break;
  }
  return false;
}

bool PosixKeyStore::OpenStore() {
  std::vector<std::string> names;
  open_ = Read(names) == ReadResult::kRead;
  names_ = open_ ? std::move(names) : std::vector<std::string>();
  return open_;
}

bool PosixKeyStore::CreateStore() {
  std::vector<std::string> names;
  switch (Read(names)) {
    case ReadResult::kRead:
      break;
    case ReadResult::kMissing:
      // Here names is still empty, so an empty file is written.
      if (!MakeParents(path_) || !Write(names)) return open_ = false;
      break;
    case ReadResult::kFailed:
      return open_ = false;
  }
  names_ = std::move(names);
  return open_ = true;
}

bool PosixKeyStore::CreateEntry(std::string_view name) {
  if (!open_ || !ValidName(name)) return false;
  if (name.empty()) return true;
  std::vector<std::string> names;
  if (!Fresh(names)) return false;
  // With "TXT" stored, adding "txt" writes nothing and keeps the old spelling, yet names_ still
  // takes the reread list.
  if (FindName(names, name) == names.end()) {
    names.emplace_back(name);
    if (!Write(names)) return false;
  }
  names_ = std::move(names);
  return true;
}

std::optional<std::string> PosixKeyStore::EnumEntry(int index) {
  if (!open_ || index < 0 || static_cast<std::size_t>(index) >= names_.size()) {
    return std::nullopt;
  }
  return names_[static_cast<std::size_t>(index)];
}

bool PosixKeyStore::DeleteEntry(std::string_view name) {
  if (!open_ || name.empty()) return false;
  std::vector<std::string> names;
  if (!Fresh(names)) return false;
  auto found = FindName(names, name);
  if (found == names.end()) return false;
  // Later entries move down by one: after deleting index 0, the former index 1 is found at 0.
  names.erase(found);
  if (!Write(names)) return false;
  names_ = std::move(names);
  return true;
}

void PosixKeyStore::CloseStore() {
  open_ = false;
  names_.clear();
}

// The store comes back closed; no file is touched until it is opened or created.
std::unique_ptr<KeyStore> MakeNativeKeyStore() {
  return std::make_unique<PosixKeyStore>(DefaultKeyStorePath());
}

}  // namespace tabulon
