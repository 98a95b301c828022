/*
 * Makes a uniquely named folder under the system's temporary directory, fills it with real files
 * and folders, and deletes it with its contents on destruction. The Windows and POSIX halves
 * differ in how they claim a name, turn names into paths and lift what would block the removal.
 * The Make functions are shared and place their entries through Path. A constructor that cannot
 * get its folder throws, while the destructors hand error codes to the file system calls, so a
 * failed removal does not throw.
 */
#include "support/temp_tree.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <stdlib.h>
#include <sys/stat.h>
#endif

#include <cstdio>
#include <fstream>
#include <random>
#include <stdexcept>
#include <system_error>

namespace tabulon::testing {

#ifdef _WIN32

namespace {

// The long form of a path: the temporary folder may be given in 8.3 names,
// which tree paths built from directory entries never use.
std::filesystem::path LongPath(const std::filesystem::path& path) {
  std::wstring buffer(32768, L'\0');
  DWORD length = GetLongPathNameW(path.c_str(), buffer.data(),
                                  static_cast<DWORD>(buffer.size()));
  // The call returns 0 on failure and the size it needs when the buffer is too small; either way
  // the path stays as given.
  if (length == 0 || length >= buffer.size()) return path;
  buffer.resize(length);
  return std::filesystem::path(buffer);
}

}  // namespace

TempTree::TempTree() {
  std::filesystem::path base = std::filesystem::temp_directory_path();
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    char name[32];
    std::snprintf(name, sizeof name, "tabulon-test-%08x",
                  static_cast<unsigned>(random()));
    std::error_code ec;
    // A name already taken returns false here, so an existing folder is never adopted and the next
    // attempt draws another number.
    if (std::filesystem::create_directory(base / name, ec)) {
      root_ = LongPath(base / name);
      return;
    }
  }
  throw std::runtime_error("cannot create a temporary folder");
}

TempTree::~TempTree() {
  std::error_code ec;
  // Windows keeps the current directory from being removed.
  std::wstring current = std::filesystem::current_path(ec).wstring();
  std::wstring root = root_.wstring();
  // Only the first root.size() characters are compared, ignoring case, so a current directory
  // deeper in the tree matches too. The size check keeps that count within the string.
  if (!ec && current.size() >= root.size() &&
      CompareStringOrdinal(current.c_str(), static_cast<int>(root.size()),
                           root.c_str(), static_cast<int>(root.size()),
                           TRUE) == CSTR_EQUAL) {
    std::filesystem::current_path(root_.parent_path(), ec);
  }
  // Read-only files would stop the removal.
  for (auto it = std::filesystem::recursive_directory_iterator(
           root_, std::filesystem::directory_options::skip_permission_denied,
           ec);
       it != std::filesystem::recursive_directory_iterator();
       it.increment(ec)) {
    DWORD attributes = GetFileAttributesW(it->path().c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES &&
        (attributes & FILE_ATTRIBUTE_READONLY)) {
      SetFileAttributesW(it->path().c_str(),
                         attributes & ~FILE_ATTRIBUTE_READONLY);
    }
  }
  std::filesystem::remove_all(root_, ec);
}

// Names are UTF-8, as the programs' code page is; a std::string path would
// be read in the C runtime's code page instead.
std::string TempTree::Root() const {
  std::u8string root = root_.u8string();
  return std::string(root.begin(), root.end()) + "\\";
}

std::filesystem::path TempTree::Path(const std::string& relative) const {
  return (root_ / std::u8string(relative.begin(), relative.end()))
      .make_preferred();
}

#else

TempTree::TempTree() {
  // mkdtemp creates the folder and writes its final name over the X's, so it needs a writable
  // string.
  std::string tmpl =
      (std::filesystem::temp_directory_path() / "tabulon-test-XXXXXX").string();
  if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  root_ = tmpl;
}

TempTree::~TempTree() {
  // Restore permissions that tests took away, so everything can go.
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(
           root_, std::filesystem::directory_options::skip_permission_denied,
           ec);
       it != std::filesystem::recursive_directory_iterator();
       it.increment(ec)) {
    // The iterator enters a folder on the next increment, so its permissions are back before it is
    // read. Links are left out because chmod follows them and would change a folder outside the
    // tree.
    if (it->is_directory(ec) && !it->is_symlink(ec)) {
      chmod(it->path().c_str(), 0700);
    }
  }
  // The iterator yields what lies below the root, not the root itself.
  chmod(root_.c_str(), 0700);
  std::filesystem::remove_all(root_, ec);
}

std::string TempTree::Root() const { return root_.string() + "/"; }

std::filesystem::path TempTree::Path(const std::string& relative) const {
  return root_ / relative;
}

#endif

void TempTree::Make(std::initializer_list<std::string> entries) {
  for (const auto& entry : entries) {
    if (!entry.empty() && entry.back() == '/') {
      MakeDir(entry);
    } else {
      MakeFile(entry);
    }
  }
}

void TempTree::MakeFile(const std::string& relative,
                        const std::string& content) {
  auto path = Path(relative);
  std::filesystem::create_directories(path.parent_path());
  // Binary mode keeps "\n" as one byte on Windows.
  std::ofstream(path, std::ios::binary) << content;
}

void TempTree::MakeDir(const std::string& relative) {
  std::filesystem::create_directories(Path(relative));
}

}  // namespace tabulon::testing
