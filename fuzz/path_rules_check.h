// The rules that cut and join names and paths: PathRemoveExtension, the file
// part of a save path, the name an Options text stands for, the path of a
// tree node, case mapping of raw names, and the mount table's fields.
#ifndef TABULON_FUZZ_PATH_RULES_CHECK_H_
#define TABULON_FUZZ_PATH_RULES_CHECK_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "check.h"
#include "fuzz_document.h"
#include "listing/listing_generator.h"
#include "options/extension_store.h"
#include "output/save_listing.h"
#include "platform/memory/memory_tree_view.h"
#include "platform/posix/mount_table.h"
#include "text/letter_case.h"
#include "text/utf8.h"
#include "tree/folder_tree.h"

namespace tabulon::fuzz {
namespace path_rules_internal {

// substr clamps its count, so a prefix longer than the text compares unequal instead of throwing.
inline bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// Keeps the path it is asked to enter; enters nothing.
class PathRecorder : public FileSystem {
 public:
  std::vector<std::string> LogicalDriveStrings() const override { return {}; }
  std::uint32_t GetDriveType(const std::string&) const override { return 0; }
  // Refusing every path makes entering fail by design: CheckFolderPath expects BuildFolderPath to
  // return false and still compares the path recorded here.
  bool SetCurrentDirectory(const std::string& path) override {
    entered = path;
    return false;
  }
  std::unique_ptr<DirectorySearch> FindFirst(std::string_view) override {
    return nullptr;
  }
  std::unique_ptr<FolderHandle> OpenFolder(const std::string&) override {
    return nullptr;
  }
  std::optional<FileIdentity> Identify(const std::string&) const override {
    return std::nullopt;
  }
  std::optional<FileStatus> GetFileStatus(const std::string&) const override {
    return std::nullopt;
  }
  bool ConcurrentFileStatus() const override { return false; }
  std::unique_ptr<OutputFile> CreateOutputFile(const std::string&,
                                               std::string& error) override {
    error = "no files here";
    return nullptr;
  }
  // Must stay the character CheckFolderPath joins its expected path with.
  char Separator() const override { return '/'; }
  std::string ToUpper(std::string_view text) const override {
    return UpperText(text);
  }
  std::string ToLower(std::string_view text) const override {
    return LowerText(text);
  }
  // Stays empty until SetCurrentDirectory is called. The expected path holds at least one '/', so
  // a BuildFolderPath that never tries to enter is caught too.
  std::string entered;
};

// Being a prefix and having the right length together fix the result exactly. "a.b.txt" has its
// last dot at 3 and must give "a.b"; "a.b c" has a space after its last dot and must come back
// whole.
inline void CheckPathRemoveExtension(Verdict& v, const std::string& name) {
  const std::string cut = PathRemoveExtension(name);
  const auto dot = name.rfind('.');
  v.Expect(StartsWith(name, cut), "PathRemoveExtension gave no prefix", name);
  if (dot == std::string::npos || name.find(' ', dot) != std::string::npos) {
    v.Expect(cut == name, "PathRemoveExtension cut what is no extension", name);
  } else {
    v.Expect(cut.size() == dot,
             "PathRemoveExtension did not cut at the last dot", name);
  }
}

// The last '/' decides the case: "name" gives an empty folder, "/a" gives "/", "C:/a" gives "C:/",
// and "a/b/c" gives "a/b" with no trailing separator.
inline void CheckFileSpec(Verdict& v, const std::string& path) {
  const std::string folder = PathRemoveFileSpec(path, '/');
  const auto last = path.rfind('/');
  if (last == std::string::npos) {
    v.Expect(folder.empty(), "a bare name has a folder", path);
    return;
  }
  v.Expect(StartsWith(path, folder), "the folder is not the path's head", path);
  // A drive's root keeps its separator: "/" here, "C:/" as on Windows.
  if (last == 0 || (last == 2 && path[1] == ':')) {
    v.Expect(folder == path.substr(0, last + 1),
             "a file in a root lost the root", path);
  } else {
    v.Expect(folder.size() == last, "the folder is not up to the last /", path);
  }
}

inline void CheckEditText(Verdict& v, const std::string& text) {
  const std::string name = NameFromEditText(text);
  // The size test has to come first, because the subtraction after it would wrap around for a name
  // longer than the text.
  v.Expect(name.size() <= text.size() &&
               text.compare(text.size() - name.size(), name.size(), name) == 0,
           "the stored name is not the text's tail", text);
  if (text.empty() || text[0] != '*') {
    v.Expect(name == text, "a text without '*' changed", text);
  }
  // Tests one direction only: an accepted name must meet these limits, but a refused one is not
  // questioned. The explicit length 3 keeps the null in the searched set, where a plain literal
  // would end before it.
  if (IsStorableName(name)) {
    v.Expect(!name.empty() && name.size() < kStoredNameLimit &&
                 name.find_first_of(std::string_view("\r\n\0", 3)) ==
                     std::string::npos,
             "a name that cannot be kept passes", text);
  }
}

// Collects the undecodable bytes of the text before and after mapping and compares them in order.
// For "a\xFFb" the upper case is "A\xFFB": both sides collect the single byte FF, and both count
// three units.
inline void CheckCaseMapping(Verdict& v, const std::string& text) {
  for (const std::string& mapped : {UpperText(text), LowerText(text)}) {
    std::string raw_in, raw_out;
    for (std::size_t at = 0; at < text.size();) {
      TextUnit unit = DecodeUnitAt(text, at);
      if (!unit.valid) raw_in += text[at];
      at += unit.length;
    }
    for (std::size_t at = 0; at < mapped.size();) {
      TextUnit unit = DecodeUnitAt(mapped, at);
      if (!unit.valid) raw_out += mapped[at];
      at += unit.length;
    }
    v.Expect(raw_in == raw_out, "case mapping changed bytes that are no text",
             text);
    // Counts units rather than bytes, since a letter's other case can take a different number of
    // bytes in UTF-8.
    v.Expect(CountUnits(mapped) == CountUnits(text),
             "case mapping changed the number of characters", text);
  }
}

inline void CheckFolderPath(Verdict& v, ByteReader& in,
                            std::string_view input) {
  MemoryTreeView tree;
  PathRecorder fs;
  TreeState state;
  const TreeContext ctx{tree, state, fs, &Progress::None()};
  state.RootNode = tree.InsertItem(kNullItem, InsertPosition::kLast, kRootText,
                                   kImageComputer, kImageComputer);
  // A drive's text ends in one '/'; a folder's name holds neither '/' nor
  // a null, as on disk.
  std::string drive = in.Text(30);
  while (!drive.empty() && drive.back() == '/') drive.pop_back();
  drive += '/';
  TreeItem node = tree.InsertItem(state.RootNode, InsertPosition::kLast, drive,
                                  kImageFixedDrive, kImageFixedDrive);
  std::string expected = drive;
  const std::size_t depth = in.Byte() % 40;
  for (std::size_t i = 0; i < depth; ++i) {
    std::string name = in.Text(60);
    for (char& c : name) {
      if (c == '/' || c == '\0') c = '_';
    }
    if (name.empty()) name = "_";
    node = tree.InsertItem(node, InsertPosition::kSort, name, kImageFolder,
                           kImageFolderOpen);
    expected += name + "/";
  }
  v.Expect(!BuildFolderPath(ctx, node), "entered a folder of nothing", input);
  v.Expect(state.FolderPath == expected,
           "the path is not each text followed by one separator", input);
  v.Expect(fs.entered == expected, "entered another path than it built", input);
}

}  // namespace path_rules_internal

// The checks draw on one reader in turn, so changing their order or the sizes read changes what a
// saved input tests.
inline std::string CheckPathRules(std::string_view input) {
  using namespace path_rules_internal;
  Verdict v;
  ByteReader in(input);
  const std::string text = in.Text(255);
  CheckPathRemoveExtension(v, text);
  CheckFileSpec(v, text);
  CheckEditText(v, text);
  CheckCaseMapping(v, text);
  CheckFolderPath(v, in, input);

  // The mount table is read from the kernel, but a test hands in any file.
  const std::string field = in.Text(255);
  const std::string unescaped = UnescapeMountField(field);
  // An escape such as \040 spells one byte with four characters, so decoding can only shorten a
  // field.
  v.Expect(unescaped.size() <= field.size(), "unescaping made a field longer",
           field);
  if (field.find('\\') == std::string::npos) {
    v.Expect(unescaped == field, "a field without escapes changed", field);
  }
  // Any text at all reads without fault.
  (void)ParseMountInfo(input);
  return v.failure();
}

}  // namespace tabulon::fuzz

#endif  // TABULON_FUZZ_PATH_RULES_CHECK_H_
