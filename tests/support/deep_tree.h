// A tree of folders deeper than the system's longest path: made and removed
// a folder at a time, as no whole path reaches its bottom.
#ifndef TABULON_TESTS_SUPPORT_DEEP_TREE_H_
#define TABULON_TESTS_SUPPORT_DEEP_TREE_H_

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace tabulon::testing {

// Removes `name` under the folder `parent` and all below it.
inline void RemoveDeep(int parent, const char* name) {
  int fd =
      openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    unlinkat(parent, name, 0);
    return;
  }
  DIR* dir = fdopendir(fd);
  std::vector<std::string> entries;
  while (dirent* entry = readdir(dir)) {
    std::string entry_name = entry->d_name;
    if (entry_name != "." && entry_name != "..") entries.push_back(entry_name);
  }
  for (const std::string& entry : entries)
    RemoveDeep(dirfd(dir), entry.c_str());
  closedir(dir);
  unlinkat(parent, name, AT_REMOVEDIR);
}

// Makes `levels` nested under `root`, each holding an empty "f.mp3"; false
// when a folder could not be made.
inline bool MakeDeep(const std::string& root,
                     const std::vector<std::string>& levels) {
  int fd = open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  for (const std::string& level : levels) {
    int next = -1;
    if (mkdirat(fd, level.c_str(), 0755) == 0) {
      next = openat(fd, level.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    }
    close(fd);
    if (next < 0) return false;
    fd = next;
    int file = openat(fd, "f.mp3", O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
    if (file >= 0) close(file);
  }
  close(fd);
  return true;
}

// Removes what MakeDeep made under `root`, when it goes.
class DeepTreeCleanup {
 public:
  DeepTreeCleanup(std::string root, std::string first)
      : root_(std::move(root)), first_(std::move(first)) {}
  ~DeepTreeCleanup() {
    [[maybe_unused]] int left = chdir("/");
    int parent = open(root_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    RemoveDeep(parent, first_.c_str());
    close(parent);
  }
  DeepTreeCleanup(const DeepTreeCleanup&) = delete;
  DeepTreeCleanup& operator=(const DeepTreeCleanup&) = delete;

 private:
  std::string root_;
  std::string first_;
};

}  // namespace tabulon::testing

#endif  // TABULON_TESTS_SUPPORT_DEEP_TREE_H_
