// Real folder trees in a temporary directory, removed when done.
#ifndef TABULON_TESTS_SUPPORT_TEMP_TREE_H_
#define TABULON_TESTS_SUPPORT_TEMP_TREE_H_

#include <filesystem>
#include <initializer_list>
#include <string>

namespace tabulon::testing {

class TempTree {
 public:
  TempTree();
  ~TempTree();
  TempTree(const TempTree&) = delete;
  TempTree& operator=(const TempTree&) = delete;

  // The root, ending in '/'.
  std::string Root() const;
  std::filesystem::path Path(const std::string& relative) const;

  // Creates folders (a trailing '/') and files (anything else, with its
  // parents), relative to the root.
  void Make(std::initializer_list<std::string> entries);
  void MakeFile(const std::string& relative, const std::string& content = "");
  void MakeDir(const std::string& relative);

 private:
  std::filesystem::path root_;
};

}  // namespace tabulon::testing

#endif  // TABULON_TESTS_SUPPORT_TEMP_TREE_H_
