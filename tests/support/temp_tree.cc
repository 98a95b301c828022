#include "support/temp_tree.h"

#include <stdlib.h>
#include <sys/stat.h>

#include <fstream>
#include <stdexcept>
#include <system_error>

namespace tabulon::testing {

TempTree::TempTree() {
  std::string tmpl =
      (std::filesystem::temp_directory_path() / "tabulon-test-XXXXXX").string();
  if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  root_ = tmpl;
}

TempTree::~TempTree() {
  // Restore permissions that tests took away, so everything can go.
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(
           root_, std::filesystem::directory_options::skip_permission_denied, ec);
       it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    if (it->is_directory(ec) && !it->is_symlink(ec)) {
      chmod(it->path().c_str(), 0700);
    }
  }
  chmod(root_.c_str(), 0700);
  std::filesystem::remove_all(root_, ec);
}

std::string TempTree::Root() const { return root_.string() + "/"; }

std::filesystem::path TempTree::Path(const std::string& relative) const {
  return root_ / relative;
}

void TempTree::Make(std::initializer_list<std::string> entries) {
  for (const auto& entry : entries) {
    if (!entry.empty() && entry.back() == '/') {
      MakeDir(entry);
    } else {
      MakeFile(entry);
    }
  }
}

void TempTree::MakeFile(const std::string& relative, const std::string& content) {
  auto path = Path(relative);
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << content;
}

void TempTree::MakeDir(const std::string& relative) {
  std::filesystem::create_directories(Path(relative));
}

}  // namespace tabulon::testing
