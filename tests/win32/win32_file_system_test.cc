// The Windows file system layer against the real Win32 API (under Wine here).
#include "platform/win32/win32_file_system.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/commands.h"
#include "platform/native_file_system.h"
#include "support/app_fixture.h"
#include "support/temp_tree.h"
#include "tree/folder_tree.h"

// Last: its macros would rename the ports' methods and constants above.
#include <windows.h>
#undef GetDriveType
#undef SetCurrentDirectory

namespace tabulon {
namespace {

using Names = std::set<std::string>;
using testing::TempTree;

// The application fixture over the real Win32 file system, so the tree code under test reads
// actual drives and folders while the tree and the text are the in-memory ones.
struct Harness : testing::AppFixture<MemoryTreeView, MemoryRichText,
                                     NullKeyStore, Win32FileSystem> {
  Harness() : AppFixture(std::make_unique<Win32FileSystem>()) {}
};

// Asks the system instead of Win32FileSystem, so the tests can judge SetCurrentDirectory by an
// independent reading. The buffer starts zeroed, so a call that writes nothing gives an empty
// string.
std::string CurrentDirectory() {
  char buffer[MAX_PATH + 1] = {};
  GetCurrentDirectoryA(sizeof buffer, buffer);
  return buffer;
}

// Reads in binary mode, so that no line-end translation hides a difference in bytes. A file that
// cannot be opened gives an empty string, just as an empty file does.
std::string Contents(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Lists bare names of files and folders alike, hidden ones included, so a working file left behind
// by a save shows up in the comparison. The iterator leaves out "." and "..", and throws if the
// folder is missing.
Names FolderEntries(const std::filesystem::path& folder) {
  Names names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

// Bit 0 of the mask stands for A:, bit 1 for B: and so on, while the strings come as one text with
// a NUL after each root. In the first case 0b11101 has bits 0, 2, 3 and 4 set, which pair with the
// four entries A, C, D and E. Where bits and entries differ in number, the shorter of the two sets
// the length of the result.
TEST(PairDriveStringsTest, PairsTheNthSetBitWithTheNthEntry) {
  using namespace std::string_literals;
  const struct {
    const char* what;
    std::uint32_t mask;
    // Filled from literals with the s suffix, which keeps the embedded NULs. A plain literal would
    // be cut at the first one, leaving a single entry without its terminator.
    std::string strings;
    std::vector<std::string> expected;
  } cases[] = {
      {"floppy, two disks and a CD",
       0b11101,
       "A:\\\0C:\\\0D:\\\0E:\\\0"s,
       {"A:\\", "C:\\", "D:\\", "E:\\"}},
      {"gaps in the mask consume no entry",
       0b100000100,
       "C:\\\0I:\\\0"s,
       {"C:\\", "I:\\"}},
      {"the text is the entry's, whatever its bit", 0b1, "Q:\\\0"s, {"Q:\\"}},
      {"a drive gone since the mask was read", 0b1100, "C:\\\0"s, {"C:\\"}},
      {"a drive come since the mask was read",
       0b100,
       "C:\\\0D:\\\0"s,
       {"C:\\"}},
      {"no drives", 0, "C:\\\0"s, {}},
      {"an empty list", 0b100, ""s, {}},
      {"an entry that is not a drive root ends the list",
       0b1100,
       "C:\\\0DD:\\\0"s,
       {"C:\\"}},
      {"all 26 letters", 0x3FFFFFF,
       [] {
         // Twenty-six entries of four bytes each: letter, colon, backslash and NUL, to go with a
         // mask that has bits 0 to 25 set.
         std::string all;
         for (char letter = 'A'; letter <= 'Z'; ++letter) {
           all += letter;
           // The NUL is added as a char, because appending "\0" as a C string would add nothing.
           all += ":\\"s + '\0';
         }
         return all;
       }(),
       [] {
         std::vector<std::string> all;
         for (char letter = 'A'; letter <= 'Z'; ++letter) {
           all.push_back(std::string(1, letter) + ":\\");
         }
         return all;
       }()},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PairDriveStrings(c.mask, c.strings), c.expected) << c.what;
  }
}

TEST(Win32DrivesTest, DriveStringsAreTheRootsOfThePresentDrives) {
  Win32FileSystem fs;
  DWORD mask = GetLogicalDrives();
  std::vector<std::string> expected;
  // Turns each set bit into a root, so bit 2 gives "C:\\". Going up from bit 0 also fixes the
  // letter order that the result must have.
  for (int bit = 0; bit < 26; ++bit) {
    if (mask & (1u << bit))
      expected.push_back(std::string(1, 'A' + bit) + ":\\");
  }
  // GetLogicalDrives returns 0 when it fails, and an empty expectation would prove nothing.
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(fs.LogicalDriveStrings(), expected);
  EXPECT_EQ(fs.Separator(), '\\');
}

TEST(Win32DrivesTest, TypesAreWhatTheSystemReports) {
  Win32FileSystem fs;
  // The system drive is a fixed disk, under Wine as on Windows.
  char windows[MAX_PATH] = {};
  ASSERT_NE(GetWindowsDirectoryA(windows, MAX_PATH), 0u);
  // The first three characters are the root of the drive: "C:\\Windows" gives "C:\\", the form
  // with the backslash that the drive type query takes.
  std::string system_root = std::string(windows, 3);
  EXPECT_EQ(fs.GetDriveType(system_root), DRIVE_FIXED) << system_root;

  // A letter with no drive has no root directory.
  DWORD mask = GetLogicalDrives();
  // Starts at bit 25, which is Z, and goes down to the first clear bit. With Z: in use and Y: free
  // it stops at 24. It ends at -1 if every letter is taken, and the assertion then stops the test
  // before a letter is made from it.
  int absent = 25;
  while (absent >= 0 && (mask & (1u << absent))) --absent;
  ASSERT_GE(absent, 0);
  EXPECT_EQ(fs.GetDriveType(std::string(1, 'A' + absent) + ":\\"),
            DRIVE_NO_ROOT_DIR);
}

TEST(Win32DrivesTest, InsertDrivesShowsTheOddTypedDrivesInLetterOrder) {
  Harness h;
  InsertDrives(h.app);
  std::vector<std::string> shown;
  for (TreeItem drive : h.tree.Children(h.app.tree_state.RootNode)) {
    std::string text = h.tree.GetText(drive);
    shown.push_back(text);
    // The expected image comes from the system's type for the node's own text, so each node is
    // judged without relying on Win32FileSystem. Only a fixed disk gets the fixed image; the other
    // types that are shown share one.
    int expected_image = GetDriveTypeA(text.c_str()) == DRIVE_FIXED
                             ? kImageFixedDrive
                             : kImageOtherDrive;
    EXPECT_EQ(h.tree.GetImage(drive), expected_image) << text;
    EXPECT_EQ(h.tree.GetSelectedImage(drive), expected_image) << text;
  }
  std::vector<std::string> expected;
  for (const std::string& root : h.fs->LogicalDriveStrings()) {
    // The odd types are 1 (no root directory), 3 (fixed) and 5 (CD-ROM). Unknown, removable,
    // remote and RAM disk drives are 0, 2, 4 and 6, and stay out of the tree.
    if (GetDriveTypeA(root.c_str()) % 2 == 1) expected.push_back(root);
  }
  EXPECT_EQ(shown, expected);
  // Two empty lists would also compare equal, so this makes sure that at least one drive was
  // really shown.
  EXPECT_FALSE(shown.empty());
}

TEST(Win32DrivesTest, NativeFileSystemIsTheWin32One) {
  auto fs = MakeNativeFileSystem();
  ASSERT_NE(fs, nullptr);
  // The factory's result is cast down to check the concrete class behind the interface; the cast
  // gives null for any other implementation.
  EXPECT_NE(dynamic_cast<Win32FileSystem*>(fs.get()), nullptr);
}

// The Windows test script gives its Wine prefix one drive of each kind, each
// a link to a subfolder (named by the letter) of the folder that
// TABULON_WINE_DRIVES names; E: has no disc until its subfolder is made, and
// M: points nowhere.
class Win32DriveKindsTest : public ::testing::Test {
 protected:
  // A skip in SetUp returns from it at once and keeps the test body from running, so no test here
  // sees an empty folder_ or a tree without drives.
  void SetUp() override {
    const char* folder = getenv("TABULON_WINE_DRIVES");
    if (folder == nullptr)
      GTEST_SKIP() << "needs the drives of the Wine script";
    folder_ = folder;
    InsertDrives(h_.app);
    // Populating the root must not read the drives below it; the first test checks this through
    // their item parameters.
    PopulateFolder(h_.app, h_.app.tree_state.RootNode);
  }

  // Matches the whole text, so the root must be given as shown, such as "E:\\". The null item
  // means that the drive is not in the tree, which is the expected answer for some drives.
  TreeItem DriveNode(const std::string& root) {
    for (TreeItem drive : h_.tree.Children(h_.app.tree_state.RootNode)) {
      if (h_.tree.GetText(drive) == root) return drive;
    }
    return kNullItem;
  }

  // Behind the drive letter, as the script links it.
  std::string Behind(char letter) const {
    // For 'E' this is the folder followed by "\\e". The arithmetic yields an int, and the cast
    // turns it back into a character that can be appended to a string.
    return folder_ + "\\" + static_cast<char>(letter - 'A' + 'a');
  }

  Harness h_;
  std::string folder_;
};

TEST_F(Win32DriveKindsTest, ShowsFixedAndCdRomDrivesAndHidesTheOthers) {
  const struct {
    const char* root;
    std::uint32_t type;
    int image;  // -1: not shown
  } drives[] = {
      {"A:\\", DRIVE_REMOVABLE, -1},
      {"C:\\", DRIVE_FIXED, kImageFixedDrive},
      {"D:\\", DRIVE_FIXED, kImageFixedDrive},
      {"E:\\", DRIVE_CDROM, kImageOtherDrive},
      {"M:\\", DRIVE_NO_ROOT_DIR, kImageOtherDrive},
      {"N:\\", DRIVE_REMOTE, -1},
      {"R:\\", DRIVE_RAMDISK, -1},
  };
  // Collects the shown roots in the order of the table, which is by letter, so the table must stay
  // sorted.
  std::vector<std::string> expected_order;
  for (const auto& drive : drives) {
    EXPECT_EQ(h_.fs->GetDriveType(drive.root), drive.type) << drive.root;
    TreeItem node = DriveNode(drive.root);
    // A hidden drive must still report its type, checked above, but has no node whose images could
    // be looked at.
    if (drive.image < 0) {
      EXPECT_EQ(node, kNullItem) << drive.root << " is shown";
      continue;
    }
    expected_order.push_back(drive.root);
    ASSERT_NE(node, kNullItem) << drive.root << " is missing";
    EXPECT_EQ(h_.tree.GetImage(node), drive.image) << drive.root;
    EXPECT_EQ(h_.tree.GetSelectedImage(node), drive.image) << drive.root;
  }
  std::vector<std::string> shown_order;
  for (TreeItem drive : h_.tree.Children(h_.app.tree_state.RootNode)) {
    std::string text = h_.tree.GetText(drive);
    // Compares as text, so "R:\\" is below "S" and counts, while "S:\\" is above it and does not.
    // Drives from S: up, such as a Z: that Wine maps by itself, therefore do not disturb the
    // result.
    if (text >= "A" && text < "S") shown_order.push_back(text);
  }
  EXPECT_EQ(shown_order, expected_order);
  for (TreeItem drive : h_.tree.Children(h_.app.tree_state.RootNode)) {
    // The parameter is 0 for a folder that has not been read and 1 once PopulateFolder has loaded
    // it.
    EXPECT_EQ(h_.tree.GetParam(drive), 0u) << "no drive is read at start";
  }
}

TEST_F(Win32DriveKindsTest, CdRomWithoutADiscLoadsOnceOneIsInserted) {
  TreeItem cdrom = DriveNode("E:\\");
  ASSERT_NE(cdrom, kNullItem);
  // The path is put together even though the drive cannot be entered, so a false result does not
  // mean that FolderPath is empty or unchanged.
  EXPECT_FALSE(BuildFolderPath(h_.app, cdrom));
  EXPECT_EQ(h_.app.tree_state.FolderPath, "E:\\");
  PopulateFolder(h_.app, cdrom);
  // A failed read must leave the node marked as unread. If it were set to 1 here, the second
  // attempt below would be passed over and the inserted disc would never appear.
  EXPECT_EQ(h_.tree.GetParam(cdrom), 0u);
  EXPECT_TRUE(h_.tree.Children(cdrom).empty());

  // The disc goes in.
  std::string disc = Behind('E');
  // Making the folder that E: links to is what puts the disc in, as the drive letter then leads
  // somewhere.
  ASSERT_TRUE(CreateDirectoryA(disc.c_str(), nullptr)) << disc;
  CreateDirectoryA((disc + "\\Album").c_str(), nullptr);
  ASSERT_TRUE(BuildFolderPath(h_.app, cdrom));
  PopulateFolder(h_.app, cdrom);
  EXPECT_EQ(h_.tree.GetParam(cdrom), 1u);
  std::vector<std::string> names;
  for (TreeItem child : h_.tree.Children(cdrom)) {
    names.push_back(h_.tree.GetText(child));
  }
  EXPECT_EQ(names, std::vector<std::string>{"Album"});
  // The comparison above does not stop the test when it fails, and front() on an empty list is
  // undefined.
  ASSERT_FALSE(names.empty());
  ASSERT_TRUE(BuildFolderPath(h_.app, h_.tree.Children(cdrom).front()));
  EXPECT_EQ(h_.app.tree_state.FolderPath, "E:\\Album\\");

  // Windows does not remove a directory that is a process's current one, so the test first steps
  // out of the drive. Album goes before its parent because RemoveDirectoryA takes only empty
  // directories.
  SetCurrentDirectoryA(folder_.c_str());
  RemoveDirectoryA((disc + "\\Album").c_str());
  RemoveDirectoryA(disc.c_str());
}

// An empty drive differs from an unreadable one: it has no children either, but its parameter
// becomes 1, so it counts as loaded.
TEST_F(Win32DriveKindsTest, EmptyDriveIsLoadedOnceWithoutChildren) {
  TreeItem disk = DriveNode("D:\\");
  ASSERT_NE(disk, kNullItem);
  ASSERT_TRUE(BuildFolderPath(h_.app, disk));
  PopulateFolder(h_.app, disk);
  EXPECT_EQ(h_.tree.GetParam(disk), 1u);
  EXPECT_TRUE(h_.tree.Children(disk).empty());
  EXPECT_FALSE(h_.tree.IsExpanded(disk));

  // This folder appears after the drive was loaded. The second PopulateFolder must find the
  // parameter at 1 and leave the node as it is, so the folder stays out of the tree.
  std::string later = Behind('D') + "\\Later";
  ASSERT_TRUE(CreateDirectoryA(later.c_str(), nullptr)) << later;
  ASSERT_TRUE(BuildFolderPath(h_.app, disk));
  PopulateFolder(h_.app, disk);
  EXPECT_TRUE(h_.tree.Children(disk).empty()) << "read again";
  SetCurrentDirectoryA(folder_.c_str());
  RemoveDirectoryA(later.c_str());
}

class Win32FolderTest : public ::testing::Test {
 protected:
  // A pattern without a folder searches the current directory, so most tests set that first.
  Names Find(const std::string& pattern, Names* directories = nullptr) {
    return Collect(fs_.FindFirst(pattern), directories);
  }
  // A search already stands on its first entry when it is returned, so the entry is read before
  // Next is called; a plain while loop would lose it. A null search, which means no match, gives
  // an empty set. The set also drops the order of the entries, which depends on the file system.
  Names Collect(std::unique_ptr<DirectorySearch> search,
                Names* directories = nullptr) {
    Names names;
    if (!search) return names;
    do {
      names.insert(search->Entry().name);
      if (directories && search->Entry().is_directory) {
        directories->insert(search->Entry().name);
      }
    } while (search->Next());
    return names;
  }

  TempTree tree_;
  Win32FileSystem fs_;
};

TEST_F(Win32FolderTest, EntersBackslashPathsWithOrWithoutTheLastBackslash) {
  tree_.Make({"Music/Live/"});
  std::string live = tree_.Root() + "Music\\Live";
  ASSERT_TRUE(fs_.SetCurrentDirectory(live + "\\"));
  EXPECT_EQ(CurrentDirectory(), live);
  ASSERT_TRUE(fs_.SetCurrentDirectory(tree_.Root()));
  ASSERT_TRUE(fs_.SetCurrentDirectory("Music\\Live"));  // relative
  EXPECT_EQ(CurrentDirectory(), live);

  // A failed change must leave the process where it was, both for a missing folder and for a path
  // of 270 characters, ten more than MAX_PATH.
  EXPECT_FALSE(fs_.SetCurrentDirectory(tree_.Root() + "Missing\\"));
  EXPECT_EQ(CurrentDirectory(), live);
  EXPECT_FALSE(fs_.SetCurrentDirectory(std::string(MAX_PATH + 10, 'x')));
  EXPECT_EQ(CurrentDirectory(), live);
}

// The expectations follow Windows matching: case does not count, "*.*" also finds names without a
// dot such as noext, and "*.mp3" finds the folder d.mp3 but not song.mp3.bak.
TEST_F(Win32FolderTest, SearchesWithThePlatformsPatternMatching) {
  tree_.Make({"a.mp3", "B.MP3", "c.txt", "d.mp3/", "noext", "x.tar.gz",
              "song.mp3.bak", ".dotted/"});
  ASSERT_TRUE(fs_.SetCurrentDirectory(tree_.Root()));
  const struct {
    const char* pattern;
    Names expected;  // without "." and ".."
  } cases[] = {
      {"*.mp3", {"a.mp3", "B.MP3", "d.mp3"}},
      {"*.MP3", {"a.mp3", "B.MP3", "d.mp3"}},
      {"?.txt", {"c.txt"}},
      {"*.gz", {"x.tar.gz"}},
      {"no*", {"noext"}},
      {"*.*",
       {"a.mp3", "B.MP3", "c.txt", "d.mp3", "noext", "x.tar.gz", "song.mp3.bak",
        ".dotted"}},
      {"*.wav", {}},
  };
  for (const auto& c : cases) {
    Names found = Find(c.pattern);
    // Only some patterns, such as "*.*", bring these two entries. Erasing them from a set that
    // lacks them does nothing, so every pattern is treated alike.
    found.erase(".");
    found.erase("..");
    EXPECT_EQ(found, c.expected) << c.pattern;
    // The same by the folder's path, from another folder, which stays the
    // current one.
    ASSERT_TRUE(fs_.SetCurrentDirectory(tree_.Root() + ".dotted\\"));
    // The root is tried with its closing backslash and again with a dot after it, two spellings of
    // the same folder.
    for (std::string folder : {tree_.Root(), tree_.Root() + "."}) {
      std::unique_ptr<FolderHandle> open = fs_.OpenFolder(folder);
      ASSERT_NE(open, nullptr) << folder;
      found = Collect(open->FindFirst(c.pattern));
      found.erase(".");
      found.erase("..");
      EXPECT_EQ(found, c.expected) << folder << " " << c.pattern;
    }
    // The folder .dotted is empty, while the root would give three matches, so an empty result
    // shows that the handle's searches did not move the current directory.
    EXPECT_EQ(Find("*.mp3"), Names{});
    // Goes back to the root for the next pattern, and for the "*.*" search after the loop.
    ASSERT_TRUE(fs_.SetCurrentDirectory(tree_.Root()));
  }
  std::unique_ptr<FolderHandle> open = fs_.OpenFolder(tree_.Root() + "d.mp3");
  ASSERT_NE(open, nullptr);
  EXPECT_EQ(Collect(open->FindFirst("*.mp3")), Names{});
  open = fs_.OpenFolder(tree_.Root());
  ASSERT_NE(open, nullptr);
  // Make creates its files empty, hence the size of 0.
  EXPECT_EQ(open->GetFileStatus("c.txt")->size, 0u);
  EXPECT_TRUE(open->GetFileStatus("c.txt")->regular_file);
  // A folder does have a status and is only marked as not a regular file, whereas a missing name
  // has no status at all.
  EXPECT_FALSE(open->GetFileStatus("d.mp3")->regular_file);
  EXPECT_FALSE(open->GetFileStatus("missing").has_value());
  // An existing file is refused in the same way as a missing folder: OpenFolder gives null for
  // both.
  EXPECT_EQ(fs_.OpenFolder(tree_.Root() + "a.mp3"), nullptr);
  EXPECT_EQ(fs_.OpenFolder(tree_.Root() + "missing\\"), nullptr);

  // The folder's own entries come with "*.*", as directories, which is why
  // the tree skips names that begin with a full stop.
  Names directories;
  Names all = Find("*.*", &directories);
  EXPECT_TRUE(all.count(".") && all.count("..")) << "no . and .. entries";
  EXPECT_EQ(directories, (Names{".", "..", "d.mp3", ".dotted"}));
}

TEST_F(Win32FolderTest, SearchThatFindsNothingIsNull) {
  tree_.Make({"empty/"});
  ASSERT_TRUE(fs_.SetCurrentDirectory(tree_.Root() + "empty\\"));
  EXPECT_EQ(fs_.FindFirst("*.mp3"), nullptr);
  EXPECT_EQ(fs_.FindFirst(""), nullptr);
  // Leaves the folder first, since it could not be removed while it is the current directory. The
  // search below then names a folder that no longer exists.
  ASSERT_TRUE(fs_.SetCurrentDirectory(tree_.Root()));
  std::filesystem::remove(tree_.Path("empty"));
  EXPECT_EQ(fs_.FindFirst("empty\\*.*"), nullptr);
}

TEST_F(Win32FolderTest, TreeLoadsFoldersByTheirBackslashPaths) {
  tree_.Make({"Gamma/", "alpha/", "Beta/", ".git/", "Hidden/", "file.mp3"});
  // The hidden attribute does not keep a folder out of the tree; among the folders made here, only
  // .git is left out, for its leading full stop.
  SetFileAttributesA(tree_.Path("Hidden").string().c_str(),
                     FILE_ATTRIBUTE_HIDDEN);
  Harness h;
  InsertDrives(h.app);
  PopulateFolder(h.app, h.app.tree_state.RootNode);

  // Walk down from the drive node to the temporary folder, one node a level.
  std::string root = tree_.Root();
  std::string drive_text = root.substr(0, 3);
  TreeItem node = kNullItem;
  for (TreeItem drive : h.tree.Children(h.app.tree_state.RootNode)) {
    // Ignores case, because the temporary path may spell its drive letter differently from the
    // drive node.
    if (CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE,
                       h.tree.GetText(drive).c_str(), -1, drive_text.c_str(),
                       -1) == CSTR_EQUAL) {
      node = drive;
    }
  }
  ASSERT_NE(node, kNullItem) << "no drive node for " << drive_text;
  ASSERT_TRUE(BuildFolderPath(h.app, node));
  EXPECT_EQ(h.app.tree_state.FolderPath, h.tree.GetText(node));
  // Splits what follows the drive root at the backslashes. The nodes are inserted by hand, so the
  // folders on the way are never read and only the last one is populated from the disk.
  std::stringstream rest(root.substr(3));
  for (std::string part; std::getline(rest, part, '\\');) {
    if (part.empty()) continue;
    node = h.tree.InsertItem(node, InsertPosition::kLast, part, kImageFolder,
                             kImageFolderOpen);
  }
  ASSERT_TRUE(BuildFolderPath(h.app, node));
  // Compares from the fourth character on, as the drive letter comes from the node and may differ
  // in case from the one in the temporary path.
  EXPECT_EQ(h.app.tree_state.FolderPath.substr(3), root.substr(3));
  PopulateFolder(h.app, node);

  std::vector<std::string> names;
  for (TreeItem child : h.tree.Children(node)) {
    names.push_back(h.tree.GetText(child));
  }
  // The order ignores case: in plain byte order "Beta" and "Gamma" would come before "alpha".
  EXPECT_EQ(names,
            (std::vector<std::string>{"alpha", "Beta", "Gamma", "Hidden"}));
  ASSERT_FALSE(names.empty());
  TreeItem alpha = h.tree.Children(node).front();
  ASSERT_TRUE(BuildFolderPath(h.app, alpha));
  EXPECT_EQ(h.app.tree_state.FolderPath.substr(3), root.substr(3) + "alpha\\");
}

// A chain of folders past MAX_PATH, made and removed through the "\\?\"
// form, which the plain calls cannot reach.
class LongChain {
 public:
  LongChain(const std::string& root, int levels) : path_(root) {
    for (int i = 0; i < levels; ++i) {
      path_ += "level" + std::to_string(10 + i) + "_" + std::string(12, 'x');
      path_ += '\\';
      made_.push_back(Long(path_));
      CreateDirectoryW(made_.back().c_str(), nullptr);
    }
  }
  ~LongChain() {
    for (const std::wstring& file : files_) DeleteFileW(file.c_str());
    for (auto it = made_.rbegin(); it != made_.rend(); ++it) {
      RemoveDirectoryW(it->c_str());
    }
  }
  LongChain(const LongChain&) = delete;
  LongChain& operator=(const LongChain&) = delete;

  const std::string& Path() const { return path_; }
  void MakeFile(const std::string& name, const std::string& content) {
    files_.push_back(Long(path_ + name));
    HANDLE file = CreateFileW(files_.back().c_str(), GENERIC_WRITE, 0, nullptr,
                              CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    WriteFile(file, content.data(), static_cast<DWORD>(content.size()),
              &written, nullptr);
    CloseHandle(file);
  }
  // Removed with the chain.
  void Owns(const std::string& name) { files_.push_back(Long(path_ + name)); }
  bool Exists(const std::string& name) const {
    return GetFileAttributesW(Long(path_ + name).c_str()) !=
           INVALID_FILE_ATTRIBUTES;
  }

 private:
  static std::wstring Long(const std::string& path) {
    return L"\\\\?\\" + std::wstring(path.begin(), path.end());
  }

  std::string path_;
  std::vector<std::wstring> made_;
  std::vector<std::wstring> files_;
};

TEST_F(Win32FolderTest, EntersReadsAndWritesFoldersPastThePathLimit) {
  const std::string root = tree_.Root();
  LongChain chain(root, 20);
  chain.MakeFile("song.mp3", "abc");
  const std::string& deep = chain.Path();
  ASSERT_GT(deep.size(), static_cast<std::size_t>(MAX_PATH));

  ASSERT_TRUE(fs_.SetCurrentDirectory(deep));
  EXPECT_EQ(Find("*.mp3"), Names{"song.mp3"});
  EXPECT_EQ(fs_.GetFileStatus("song.mp3")->size, 3u);
  // Relative to a current folder past the limit, and up to a short one.
  ASSERT_TRUE(fs_.SetCurrentDirectory(root));
  EXPECT_EQ(CurrentDirectory() + "\\", root);
  ASSERT_TRUE(fs_.SetCurrentDirectory(deep.substr(root.size())));
  EXPECT_EQ(Find("*.*", nullptr).count("song.mp3"), 1u);

  std::unique_ptr<FolderHandle> open = fs_.OpenFolder(deep);
  ASSERT_NE(open, nullptr);
  EXPECT_EQ(open->GetFileStatus("song.mp3")->size, 3u);
  EXPECT_TRUE(fs_.Identify(deep).has_value());

  chain.Owns("listing.rtf");
  std::string error;
  auto file = fs_.CreateOutputFile(deep + "listing.rtf", error);
  ASSERT_NE(file, nullptr) << error;
  ASSERT_TRUE(file->Write("{\\rtf1 }"));
  ASSERT_TRUE(file->Commit()) << file->Error();
  file.reset();
  EXPECT_TRUE(chain.Exists("listing.rtf"));

  // The window's way there: every level opened and the deepest listed.
  Harness h;
  StartUp(h.app);
  EXPECT_TRUE(OpenFolders(h.app, {deep}).empty());
  EXPECT_TRUE(h.dialogs.errors.empty());
  const std::vector<std::string> lines = h.Lines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "song"), lines.end())
      << "the deepest folder's file is listed";
}

TEST_F(Win32FolderTest, IdentifiesAFolderWhateverItsSpelling) {
  tree_.Make({"Music/Live/", "Other/"});
  std::string root = tree_.Root();
  auto live = fs_.Identify(root + "Music\\Live");
  ASSERT_TRUE(live.has_value());
  EXPECT_EQ(fs_.Identify(root + "MUSIC\\live\\"), live);
  // Music has no subfolder Other, yet the path is valid, because Windows resolves ".." in the text
  // of the path before it opens anything.
  EXPECT_EQ(fs_.Identify(root + "Music\\Other\\..\\Live"), live);
  std::string slashes = root + "Music/Live";
  std::replace(slashes.begin(), slashes.end(), '\\', '/');
  EXPECT_EQ(fs_.Identify(slashes), live);

  // A parent and a sibling must differ, or an Identify that gave the same answer for every folder
  // would pass the checks above.
  EXPECT_NE(fs_.Identify(root + "Other"), live);
  EXPECT_NE(fs_.Identify(root + "Music"), live);
  EXPECT_EQ(fs_.Identify(root + "Missing"), std::nullopt);
}

class Win32OutputFileTest : public ::testing::Test {
 protected:
  std::string Target() const { return tree_.Root() + "listing.rtf"; }

  TempTree tree_;
  Win32FileSystem fs_;
};

// Output must stay away from the target until Commit. The first pass has no file there and the
// second an old one, and in both the target is looked at before and after the commit.
TEST_F(Win32OutputFileTest, ReplacesTheTargetOnlyOnCommit) {
  for (bool existed : {false, true}) {
    SCOPED_TRACE(existed ? "replacing a file" : "a new file");
    if (existed) tree_.MakeFile("listing.rtf", "old content");
    std::string error;
    auto file = fs_.CreateOutputFile(Target(), error);
    ASSERT_NE(file, nullptr) << error;
    ASSERT_TRUE(file->Write("{\\rtf1 "));
    ASSERT_TRUE(file->Write(std::string(100000, 'x')));
    ASSERT_TRUE(file->Write("}"));
    if (existed) {
      EXPECT_EQ(Contents(Target()), "old content");
    } else {
      EXPECT_FALSE(std::filesystem::exists(Target()));
    }
    ASSERT_TRUE(file->Commit()) << file->Error();
    // The file object goes before the folder is listed, so that anything it leaves behind would be
    // seen.
    file.reset();
    EXPECT_EQ(Contents(Target()), "{\\rtf1 " + std::string(100000, 'x') + "}");
    EXPECT_EQ(FolderEntries(tree_.Root()), (Names{"listing.rtf"}));
    // The saved file must not carry hidden or temporary marks from the time of writing. If the
    // attributes cannot be read, the call returns all bits set, and the check fails as well.
    DWORD attributes = GetFileAttributesA(Target().c_str());
    EXPECT_EQ(attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_TEMPORARY),
              0u);
    std::filesystem::remove(Target());
  }
}

TEST_F(Win32OutputFileTest, SavesATargetAtThePathLimit) {
  std::string target = tree_.Root();
  // MAX_PATH is 260 and counts the closing NUL, so the longest path has 259 characters. With a
  // root of 40, the name gets 260 - 1 - 40 - 4 = 215 letters, and the ".rtf" makes up the last 4.
  target += std::string(MAX_PATH - 1 - target.size() - 4, 'n') + ".rtf";
  ASSERT_EQ(target.size(), MAX_PATH - 1u);
  std::string error;
  auto file = fs_.CreateOutputFile(target, error);
  ASSERT_NE(file, nullptr) << error;
  ASSERT_TRUE(file->Write("text"));
  ASSERT_TRUE(file->Commit()) << file->Error();
  EXPECT_EQ(Contents(target), "text");
}

TEST_F(Win32OutputFileTest, AbandonedWriteLeavesTheOldFileAndNoTrace) {
  tree_.MakeFile("listing.rtf", "old content");
  std::string error;
  auto file = fs_.CreateOutputFile(Target(), error);
  ASSERT_NE(file, nullptr) << error;
  ASSERT_TRUE(file->Write("new"));
  // Destroying the file without Commit abandons the write; the old file stays, and no working file
  // may remain beside it.
  file.reset();
  EXPECT_EQ(Contents(Target()), "old content");
  EXPECT_EQ(FolderEntries(tree_.Root()), (Names{"listing.rtf"}));
}

TEST_F(Win32OutputFileTest, ReplacedFileKeepsItsHiddenMark) {
  tree_.MakeFile("listing.rtf", "old");
  SetFileAttributesA(Target().c_str(), FILE_ATTRIBUTE_HIDDEN);
  std::string error;
  auto file = fs_.CreateOutputFile(Target(), error);
  ASSERT_NE(file, nullptr) << error;
  ASSERT_TRUE(file->Write("new"));
  ASSERT_TRUE(file->Commit()) << file->Error();
  EXPECT_EQ(Contents(Target()), "new");
  // Only the hidden bit is tested, since the system may set others, such as the archive bit, on a
  // file that was written.
  EXPECT_NE(GetFileAttributesA(Target().c_str()) & FILE_ATTRIBUTE_HIDDEN, 0u);
}

TEST_F(Win32OutputFileTest, RefusesWhatCannotBeReplaced) {
  tree_.Make({"locked.rtf", "folder.rtf/"});
  ASSERT_TRUE(SetFileAttributesA(tree_.Path("locked.rtf").string().c_str(),
                                 FILE_ATTRIBUTE_READONLY));
  const struct {
    const char* what;
    std::string path;
  } cases[] = {
      {"a read-only file", tree_.Root() + "locked.rtf"},
      {"a folder", tree_.Root() + "folder.rtf"},
      {"a file in a missing folder", tree_.Root() + "missing\\listing.rtf"},
      {"a path that names no file", tree_.Root()},
  };
  for (const auto& c : cases) {
    std::string error;
    // The refusal comes when the file is created, before any text is written, and must bring a
    // message with it.
    EXPECT_EQ(fs_.CreateOutputFile(c.path, error), nullptr) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
  EXPECT_EQ(Contents(tree_.Path("locked.rtf")), "");
  // Contents gives an empty string for a missing file too, so the listing is what shows that
  // locked.rtf is still there and that no attempt left a file behind.
  EXPECT_EQ(FolderEntries(tree_.Root()), (Names{"locked.rtf", "folder.rtf"}));
}

// The functions ending in A convert text by this code page, so the UTF-8 paths used in these tests
// depend on it.
TEST(Win32CodePageTest, ProgramsRunWithUtf8AsTheirAnsiCodePage) {
  EXPECT_EQ(GetACP(), static_cast<UINT>(CP_UTF8));
}

TEST(Win32CaseTest, MapsTheCaseOfUtf8Text) {
  Win32FileSystem fs;
  // The word "ber" stands in a literal of its own because a hex escape takes in every hex digit
  // that follows, and b and e are such digits.
  const struct {
    std::string text, upper, lower;
  } cases[] = {
      {"Rock & Roll 1.mp3", "ROCK & ROLL 1.MP3", "rock & roll 1.mp3"},
      {"Caf\xC3\xA9 \xCE\xA9mega \xC3\x9C"
       "ber",
       "CAF\xC3\x89 \xCE\xA9MEGA \xC3\x9C"
       "BER",
       "caf\xC3\xA9 \xCF\x89mega \xC3\xBC"
       "ber"},
      {"", "", ""},
      // Not UTF-8: the other bytes stay as they are.
      {"caf\xE9 Mix", "CAF\xE9 MIX", "caf\xE9 mix"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(fs.ToUpper(c.text), c.upper) << c.text;
    EXPECT_EQ(fs.ToLower(c.text), c.lower) << c.text;
  }
}

TEST(Win32CaseTest, LetterWhoseOtherCaseIsLongerCutsNothing) {
  Win32FileSystem fs;
  // U+0250, two bytes; the system may give it a three-byte upper case.
  wchar_t letter[] = L"\x0250";
  // The expectation is worked out with the system's own case table, as versions may differ on this
  // letter. The call changes the buffer in place.
  CharUpperBuffW(letter, 1);
  char upper[8] = {};
  WideCharToMultiByte(CP_UTF8, 0, letter, 1, upper, sizeof upper, nullptr,
                      nullptr);
  // The input has 8 bytes, two for the letter and six for the rest. With a three-byte capital the
  // result has 9, so a result kept to the length of the input would lose the final "3".
  EXPECT_EQ(fs.ToUpper("\xC9\x90 x.mp3"), std::string(upper) + " X.MP3");
}

TEST_F(Win32FolderTest, Utf8NamesComeAndGoUnchanged) {
  const std::string folder = "Caf\xC3\xA9 \xCE\xA9";
  // Mixes characters of one, two, three and four bytes. The last kind takes two units in UTF-16,
  // so a conversion that works unit by unit would break it.
  const std::string song =
      "\xC3\x9Cn\xC3\xAF \xE2\x82\xAC \xF0\x9F\x8E\xB5.mp3";
  tree_.MakeFile(folder + "/" + song);
  ASSERT_TRUE(fs_.SetCurrentDirectory(tree_.Root() + folder + "\\"));
  EXPECT_EQ(Find("*.mp3"), Names{song});
  // The pattern spells the first three letters of the name in the opposite case, accented ones
  // included.
  EXPECT_EQ(Find("\xC3\xBCN\xC3\x8F*"), Names{song}) << "matched without case";
  ASSERT_TRUE(fs_.SetCurrentDirectory(tree_.Root()));
  EXPECT_TRUE(Find("*.*").count(folder));
}

}  // namespace
}  // namespace tabulon
