// Only on POSIX: tests of the POSIX layer itself.
#include "platform/posix/posix_file_system.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <limits.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "faults/file_rights.h"
#include "listing/listing_generator.h"
#include "platform/posix/atomic_file.h"
#include "platform/posix/wildcard.h"
#include "support/deep_tree.h"
#include "support/temp_tree.h"
#include "tree/core_harness.h"

namespace tabulon::testing {
namespace {

// A final ".*" may match nothing, so "*.*" finds names without a dot and "foo.*" finds "foo" but
// not "foobar". A final "." asks for a name without an extension. Case is ignored beyond ASCII
// too, '?' takes one character and not one byte, and an invalid byte matches only itself.
TEST(WildcardTest, MatchesAsTheOriginalPlatformDoes) {
  const struct {
    const char* pattern;
    const char* name;
    bool match;
  } cases[] = {
      {"*.mp3", "song.mp3", true},
      {"*.mp3", "Song.MP3", true},
      {"*.mp3", "song.mp3.txt", false},
      {"*.mp3", "mp3", false},
      {"*.mp3", ".mp3", true},
      {"*.*", "README", true},
      {"*.*", "a.b.c", true},
      {"*.*", ".", true},
      {"*", "anything", true},
      {"?.txt", "a.txt", true},
      {"?.txt", "ab.txt", false},
      {"?.txt", "\xC3\xA9.txt", true},
      {"*.", "README", true},
      {"*.", "a.txt", false},
      {"abc.", "ABC", true},
      {"foo.*", "foo", true},
      {"foo.*", "foobar", false},
      {".*", "", true},
      {".*", "a", false},
      {".*", ".hidden", true},
      {"**.*", "README", true},
      {"a*b*c", "aXbYbZc", true},
      {"a*b*c", "aXbYbZ", false},
      {"*\xC3\x89*", "caf\xC3\xA9", true},
      {"\xFF*",
       "\xFF"
       "x",
       true},
      {"\xFF*", "x", false},
      {"", "a", false},
      {"sub/*", "sub", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MatchesWildcard(c.pattern, c.name), c.match)
        << "'" << c.pattern << "' against '" << c.name << "'";
  }
}

class PosixFileSystemTest : public ::testing::Test {
 protected:
  // The destructor body runs before the members are destroyed, so the process has left the
  // temporary tree by the time t goes. The error_code form keeps a failure from throwing out of
  // the destructor.
  ~PosixFileSystemTest() override {
    std::error_code ec;
    std::filesystem::current_path(start, ec);
  }
  // Name to whether it is a directory, for everything the pattern finds.
  std::map<std::string, bool> Find(const std::string& pattern) {
    std::map<std::string, bool> found;
    auto search = fs.FindFirst(pattern);
    if (!search) return found;
    // FindFirst already stands on the first match, so the entry is read before Next is called;
    // looping on Next alone would lose it. A search without matches is null, not an empty search.
    do {
      found[search->Entry().name] = search->Entry().is_directory;
    } while (search->Next());
    return found;
  }

  std::filesystem::path start = std::filesystem::current_path();
  TempTree t;
  PosixFileSystem fs;
};

// Links are judged by what they lead to: to_dir counts as a folder and to_file does not. A link
// that leads nowhere is still listed, as something other than a folder.
TEST_F(PosixFileSystemTest, FindsEntriesOfTheCurrentFolderWithTheirKind) {
  t.Make({"dir/", "file.MP3", "other.txt", "dir.mp3/"});
  namespace fsys = std::filesystem;
  fsys::create_directory_symlink(t.Path("dir"), t.Path("to_dir"));
  fsys::create_symlink(t.Path("file.MP3"), t.Path("to_file"));
  fsys::create_symlink(t.Path("nowhere"), t.Path("dangling"));
  ASSERT_TRUE(fs.SetCurrentDirectory(t.Root()));

  EXPECT_EQ(Find("*.*"), (std::map<std::string, bool>{{".", true},
                                                      {"..", true},
                                                      {"dir", true},
                                                      {"dir.mp3", true},
                                                      {"file.MP3", false},
                                                      {"other.txt", false},
                                                      {"to_dir", true},
                                                      {"to_file", false},
                                                      {"dangling", false}}));
  EXPECT_EQ(Find("*.mp3"), (std::map<std::string, bool>{{"dir.mp3", true},
                                                        {"file.MP3", false}}));
  EXPECT_EQ(fs.FindFirst("*.wav"), nullptr);
}

TEST_F(PosixFileSystemTest, EntersFoldersOnly) {
  t.Make({"dir/", "file"});
  EXPECT_TRUE(fs.SetCurrentDirectory(t.Path("dir").string() + "/"));
  EXPECT_TRUE(std::filesystem::equivalent(std::filesystem::current_path(),
                                          t.Path("dir")));
  EXPECT_FALSE(fs.SetCurrentDirectory(t.Path("file").string()));
  EXPECT_FALSE(fs.SetCurrentDirectory(t.Path("missing").string()));
  EXPECT_FALSE(fs.SetCurrentDirectory(""));
  // A system call would stop reading at the zero byte and enter the root, which exists, so such a
  // path must be refused beforehand. The byte is added as a std::string because the literal "\0"
  // would add nothing.
  EXPECT_FALSE(fs.SetCurrentDirectory(t.Root() + std::string(1, '\0') + "x"));
}

TEST_F(PosixFileSystemTest, SearchesAFolderByItsPathWithoutEnteringIt) {
  t.Make({"dir/sub/", "dir/b.mp3", "dir/A.MP3", "dir/c.txt", "empty/",
          "Blind/x.mp3", "Locked/y.mp3", "Shut/z.mp3", "file"});
  std::filesystem::create_directory_symlink(t.Path("dir"), t.Path("to_dir"));
  ASSERT_EQ(chmod(t.Path("Blind").c_str(), 0111), 0);  // enter, not list
  ASSERT_EQ(chmod(t.Path("Locked").c_str(), 0), 0);
  ASSERT_EQ(chmod(t.Path("Shut").c_str(), 0444), 0);  // list, not enter
  PermissionsApply as_a_user;
  ASSERT_TRUE(fs.SetCurrentDirectory(t.Root()));
  // Keeps the entries in the order found, unlike Find, so the comparisons below cover the order as
  // well. A null search gives an empty list.
  const auto entries = [](std::unique_ptr<DirectorySearch> search) {
    std::vector<std::pair<std::string, bool>> found;
    if (!search) return found;
    do {
      found.emplace_back(search->Entry().name, search->Entry().is_directory);
    } while (search->Next());
    return found;
  };
  for (const char* folder : {"dir/", "dir", "to_dir/", "empty/", "Blind/",
                             "Locked/", "Shut/", "file", "missing/"}) {
    const std::string path = t.Root() + folder;
    // Opening must leave the current folder alone. The check after it also shows that a failed
    // SetCurrentDirectory in the round before did not move the process.
    std::unique_ptr<FolderHandle> open = fs.OpenFolder(path);
    EXPECT_TRUE(
        std::filesystem::equivalent(std::filesystem::current_path(), t.Root()))
        << folder;
    // Opened where it can be entered, and then the same as searching there.
    ASSERT_EQ(open != nullptr, fs.SetCurrentDirectory(path)) << folder;
    if (!open) continue;
    // The comparison above has just entered the folder. Going back to the root makes sure that the
    // searches through the handle cannot succeed merely because the folder is the current one.
    ASSERT_TRUE(fs.SetCurrentDirectory(t.Root()));
    std::vector<std::vector<std::pair<std::string, bool>>> by_path;
    for (const char* pattern : {"*.*", "*.mp3", "?.txt", "*.wav"}) {
      by_path.push_back(entries(open->FindFirst(pattern)));
    }
    std::vector<std::optional<FileStatus>> statuses;
    // The first pattern, "*.*", finds everything, including "." and "..", so its names serve as
    // the list for comparing statuses.
    for (const auto& [name, directory] : by_path[0]) {
      statuses.push_back(open->GetFileStatus(name));
    }
    EXPECT_TRUE(
        std::filesystem::equivalent(std::filesystem::current_path(), t.Root()))
        << folder;
    // Now the same questions are asked from inside the folder. The index at steps through the
    // stored results, so both pattern lists must keep the same order.
    ASSERT_TRUE(fs.SetCurrentDirectory(path));
    std::size_t at = 0;
    for (const char* pattern : {"*.*", "*.mp3", "?.txt", "*.wav"}) {
      EXPECT_EQ(by_path[at++], entries(fs.FindFirst(pattern)))
          << folder << " " << pattern;
    }
    at = 0;
    for (const auto& [name, directory] : by_path[0]) {
      const std::optional<FileStatus> here = fs.GetFileStatus(name);
      // Stops the test when only one side has a status; otherwise the block below could read an
      // empty optional.
      ASSERT_EQ(statuses[at].has_value(), here.has_value()) << name;
      if (here) {
        EXPECT_EQ(statuses[at]->size, here->size) << name;
        EXPECT_EQ(statuses[at]->modified, here->modified) << name;
        EXPECT_EQ(statuses[at]->regular_file, here->regular_file) << name;
      }
      ++at;
    }
    ASSERT_TRUE(fs.SetCurrentDirectory(t.Root()));
  }
  std::unique_ptr<FolderHandle> dir = fs.OpenFolder(t.Root() + "dir/");
  ASSERT_NE(dir, nullptr);
  EXPECT_EQ(entries(dir->FindFirst("*.mp3")),
            (std::vector<std::pair<std::string, bool>>{{"A.MP3", false},
                                                       {"b.mp3", false}}));
  EXPECT_EQ(dir->FindFirst("*.wav"), nullptr);
  EXPECT_EQ(dir->GetFileStatus("c.txt")->size, 0u);
  EXPECT_TRUE(dir->GetFileStatus("c.txt")->regular_file);
  EXPECT_FALSE(dir->GetFileStatus("sub")->regular_file);
  EXPECT_FALSE(dir->GetFileStatus("missing").has_value());
  // The explicit length 7 keeps the zero byte and the x after it. Cut at the zero byte, the name
  // would be c.txt, which exists.
  EXPECT_FALSE(dir->GetFileStatus(std::string("c.txt\0x", 7)).has_value());
  EXPECT_EQ(fs.OpenFolder(""), nullptr);
  EXPECT_EQ(fs.OpenFolder(t.Root() + std::string(1, '\0') + "dir/"), nullptr);
  // A privileged user may list a folder whatever its mode, so these results are expected only
  // where the mode takes effect.
  if (CannotList(t.Root() + "Locked")) {
    EXPECT_EQ(fs.OpenFolder(t.Root() + "Locked/"), nullptr);
    EXPECT_EQ(fs.OpenFolder(t.Root() + "Shut/"), nullptr);
    std::unique_ptr<FolderHandle> blind = fs.OpenFolder(t.Root() + "Blind/");
    ASSERT_NE(blind, nullptr);
    // With the execute bit alone a folder can be opened but not listed, while a file whose name is
    // known can still be asked about.
    EXPECT_EQ(blind->FindFirst("*"), nullptr);
    EXPECT_EQ(blind->GetFileStatus("x.mp3")->size, 0u);
  }
}

// Identity belongs to the folder and not to its path, so a folder and a link to it compare equal,
// with or without a final slash.
TEST_F(PosixFileSystemTest, IdentifiesAFolderThroughItsLinks) {
  t.Make({"a/", "b/"});
  std::filesystem::create_directory_symlink(t.Path("a"), t.Path("link"));
  auto a = fs.Identify(t.Path("a").string());
  ASSERT_TRUE(a.has_value());
  EXPECT_EQ(fs.Identify(t.Path("link").string() + "/"), a);
  EXPECT_NE(fs.Identify(t.Path("b").string()), a);
  EXPECT_FALSE(fs.Identify(t.Path("missing").string()).has_value());

  // The current folder is the one entered, whatever its path says since.
  ASSERT_TRUE(fs.SetCurrentDirectory(t.Path("link").string() + "/"));
  EXPECT_EQ(fs.IdentifyCurrent(t.Path("link").string() + "/"), a);
  std::filesystem::rename(t.Path("a"), t.Path("moved"));
  // The link still names the path a, which now holds the former b. Identify follows the path and
  // finds that folder, while IdentifyCurrent stays with the folder that was entered and is now
  // called moved.
  std::filesystem::rename(t.Path("b"), t.Path("a"));
  EXPECT_EQ(fs.IdentifyCurrent(t.Path("link").string() + "/"), a);
  EXPECT_NE(fs.Identify(t.Path("link").string() + "/"), a);
}

// A folder whose whole path is longer than the system takes in one call is
// still known, reached a folder at a time.
TEST_F(PosixFileSystemTest, IdentifiesAFolderPastTheLongestPath) {
  std::vector<std::string> levels;
  std::string path = t.Root();
  for (int depth = 0; depth < 30; ++depth) {
    levels.push_back(std::string(200, 'a' + depth % 26));
    path += levels.back() + "/";
  }
  ASSERT_GT(path.size(), std::size_t{PATH_MAX});
  ASSERT_TRUE(testing::MakeDeep(t.Root(), levels));
  testing::DeepTreeCleanup cleanup(t.Root(), levels.front());
  int fd = open(t.Root().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  for (const std::string& level : levels) {
    const int next = openat(fd, level.c_str(), O_RDONLY | O_DIRECTORY);
    close(fd);
    fd = next;
  }
  struct stat deepest;
  ASSERT_EQ(fstat(fd, &deepest), 0);
  close(fd);
  const std::optional<FileIdentity> known = fs.Identify(path);
  ASSERT_TRUE(known.has_value());
  EXPECT_EQ(*known, (FileIdentity{static_cast<std::uint64_t>(deepest.st_dev),
                                  static_cast<std::uint64_t>(deepest.st_ino)}));
}

TEST_F(PosixFileSystemTest, CaseMappingIsUnicodeAndLeavesOtherBytesAlone) {
  // ß has no single capital letter and stays as it is, and a stray or cut-off byte passes through
  // unchanged. The literals are split because a hex escape would take a following "e" or "b" as
  // another digit.
  const struct {
    const char* text;
    const char* upper;
    const char* lower;
  } cases[] = {
      {"Rock", "ROCK", "rock"},
      {"caf\xC3\xA9", "CAF\xC3\x89", "caf\xC3\xA9"},                 // é É
      {"\xCE\xA3\xCF\x83", "\xCE\xA3\xCE\xA3", "\xCF\x83\xCF\x83"},  // Σσ
      {"stra\xC3\x9F"
       "e",
       "STRA\xC3\x9F"
       "E",
       "stra\xC3\x9F"
       "e"},  // ß
      {"a\xFF"
       "b\xC3",
       "A\xFF"
       "B\xC3",
       "a\xFF"
       "b\xC3"},
      {"\xC3\xA9\xA9", "\xC3\x89\xA9", "\xC3\xA9\xA9"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(fs.ToUpper(c.text), c.upper) << c.text;
    EXPECT_EQ(fs.ToLower(c.text), c.lower) << c.text;
  }
  EXPECT_EQ(fs.Separator(), '/');
}

TEST_F(PosixFileSystemTest, OutputFilesReplaceTheTargetOnlyWhenCommitted) {
  const std::string target = t.Path("listing.rtf").string();
  t.MakeFile("listing.rtf", "old");
  std::string error;
  {
    // This file is destroyed at the end of the block without a Commit, which must leave the old
    // content in place.
    auto file = fs.CreateOutputFile(target, error);
    ASSERT_NE(file, nullptr) << error;
    EXPECT_TRUE(file->Write("abandoned"));
  }
  std::string content;
  ASSERT_TRUE(ReadWholeFile(target, content));
  EXPECT_EQ(content, "old");

  auto file = fs.CreateOutputFile(target, error);
  ASSERT_NE(file, nullptr);
  EXPECT_TRUE(file->Write("new"));
  EXPECT_TRUE(file->Commit());
  ASSERT_TRUE(ReadWholeFile(target, content));
  EXPECT_EQ(content, "new");
  // Nothing is left beside the target.
  int entries = 0;
  for (auto& e : std::filesystem::directory_iterator(t.Path(""))) {
    (void)e;
    ++entries;
  }
  EXPECT_EQ(entries, 1);
}

TEST_F(PosixFileSystemTest, SmallAndLargeWritesKeepTheirOrder) {
  const std::string target = t.Path("listing.rtf").string();
  std::string error;
  auto file = fs.CreateOutputFile(target, error);
  ASSERT_NE(file, nullptr);
  // Pieces below, across and above the size writes are gathered to.
  std::string expected;
  for (const std::size_t size :
       {std::size_t{10}, std::size_t{1} << 20, std::size_t{5},
        std::size_t{3} << 20, std::size_t{4096}, std::size_t{700000},
        std::size_t{700000}, std::size_t{1}}) {
    // The letter depends on the length written so far: 'a' at 0, 'k' at 10 and 'g' at 1048586.
    // Pieces that changed places would therefore show in the content.
    const std::string piece(size,
                            static_cast<char>('a' + expected.size() % 26));
    ASSERT_TRUE(file->Write(piece));
    expected += piece;
  }
  ASSERT_TRUE(file->Commit());
  std::string content;
  ASSERT_TRUE(ReadWholeFile(target, content));
  // EXPECT_EQ would print both strings, several megabytes each, on a failure; the sizes are
  // enough.
  EXPECT_TRUE(content == expected)
      << content.size() << " bytes, not " << expected.size();
}

TEST_F(PosixFileSystemTest, AFailedWriteKeepsTheOldFile) {
  const std::string target = t.Path("listing.rtf").string();
  t.MakeFile("listing.rtf", "old");
  std::string error;
  auto file = fs.CreateOutputFile(target, error);
  ASSERT_NE(file, nullptr);
  // A file size limit makes the write fail as a full disk would.
  struct rlimit saved;
  getrlimit(RLIMIT_FSIZE, &saved);
  struct rlimit small = saved;
  small.rlim_cur = 4;
  // Going over the limit raises SIGXFSZ, which ends the process by default. Ignored, it lets the
  // write return an error instead, so this has to come before the limit is set.
  auto old_handler = signal(SIGXFSZ, SIG_IGN);
  setrlimit(RLIMIT_FSIZE, &small);
  // Small writes are gathered, so the failure may show only at the commit;
  // a write after it fails at once.
  file->Write("longer than four bytes");
  const bool committed = file->Commit();
  const bool written_after = file->Write("more");
  // The limit holds for the whole process and an ASSERT leaves the test at once, so both settings
  // are put back before anything is checked.
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, old_handler);

  EXPECT_FALSE(committed);
  EXPECT_FALSE(written_after);
  // The failure sticks: even with the limit lifted, a later Commit must not put a partial file in
  // place of the old one.
  EXPECT_FALSE(file->Commit());
  EXPECT_FALSE(file->Error().empty());
  std::string content;
  ASSERT_TRUE(ReadWholeFile(target, content));
  EXPECT_EQ(content, "old");
}

// Linux file systems commonly allow 255 bytes for a name, so a helper file cannot be named by
// adding something to the name of the target.
TEST_F(PosixFileSystemTest, ATargetWithTheLongestNameCanBeWritten) {
  const std::string target = t.Path(std::string(255, 'n')).string();
  std::string error;
  auto file = fs.CreateOutputFile(target, error);
  ASSERT_NE(file, nullptr) << error;
  EXPECT_TRUE(file->Write("x"));
  EXPECT_TRUE(file->Commit()) << file->Error();
  EXPECT_TRUE(std::filesystem::exists(target));
}

// Linux names may hold any byte; the listing keeps them as they are.
TEST(PosixListingTest, FileNamesReachTheListingByteForByte) {
  CoreHarness h;
  const std::string odd = "\xFF\xFE odd";
  h.disk.Make(
      {"Caf\xC3\xA9/" + odd + ".mp3", "Caf\xC3\xA9/\xC3\xA9t\xC3\xA9.mp3"});
  TreeItem folder = h.Open("Caf\xC3\xA9");
  h.tree.SetImages(folder, kImageListedFolder, kImageListedFolderOpen);
  h.app.options.FoldersUpperCase = 1;
  // Upper case applies to the letters of a name and must leave the invalid bytes beside them
  // alone: "\xFF\xFE odd" becomes "\xFF\xFE ODD".
  h.app.options.ItemsUpperCase = 1;
  GenerateListing(h.app);

  auto paragraphs = h.listing.Content().paragraphs;
  ASSERT_EQ(paragraphs.size(), 4u);
  EXPECT_EQ(paragraphs[1].runs.at(0).text, "    CAF\xC3\x89");
  std::vector<std::string> items = {paragraphs[2].runs.at(0).text,
                                    paragraphs[3].runs.at(0).text};
  // Sorted here so that the test does not depend on the order in which the two files are listed.
  std::sort(items.begin(), items.end());
  EXPECT_EQ(items,
            (std::vector<std::string>{"\xC3\x89T\xC3\x89", "\xFF\xFE ODD"}));
}

}  // namespace
}  // namespace tabulon::testing
