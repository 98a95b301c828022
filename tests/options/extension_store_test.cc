#include "options/extension_store.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "options/memory_dialog_controls.h"
#include "options/options_dialog.h"
#include "platform/posix/posix_key_store.h"
#include "support/temp_tree.h"

namespace tabulon {
namespace {

namespace fs = std::filesystem;
using Entries = std::vector<std::string>;

class ExtensionStoreTest : public ::testing::Test {
 protected:
  std::string StorePath() const { return config_.Root() + "Velmont/qzl"; }

  std::optional<std::string> FileContent() const {
    std::ifstream in(StorePath(), std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
  }

  void WriteStore(const std::string& content) {
    config_.MakeFile("Velmont/qzl", content);
  }

  Entries Load() {
    testing::MemoryDialogControls controls;
    LoadExtensions(store_, controls, kExtensionBox);
    return controls.combos[kExtensionBox].entries;
  }

  // Everything in the store's folder, to catch stray temporary files.
  std::vector<std::string> FolderEntries() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(config_.Path("Velmont"))) {
      names.push_back(entry.path().filename().string());
    }
    return names;
  }

  testing::TempTree config_;
  PosixKeyStore store_{StorePath()};
};

TEST_F(ExtensionStoreTest, FirstUseCreatesTheDefaultsOnceInTheirOrder) {
  EXPECT_EQ(Load(), (Entries{"*.mp3", "*.txt", "*.jpg", "*.bmp"}));
  EXPECT_EQ(FileContent(), "mp3\ntxt\njpg\nbmp\n");

  for (const char* text : {"*.mp3", "*.txt", "*.jpg", "*.bmp"}) {
    RemoveExtension(store_, text);
  }
  EXPECT_EQ(FileContent(), "");
  // An emptied store stays empty: the defaults are for a missing store only.
  EXPECT_EQ(Load(), Entries{});
  EXPECT_EQ(Load(), Entries{});
  EXPECT_EQ(FileContent(), "");
}

TEST_F(ExtensionStoreTest, AddStoresEachShowableNameOnce) {
  WriteStore("mp3\n");
  const std::string longest(kStoredNameLimit - 1, 'x');
  const struct {
    std::string name;
    std::string content_after;
  } cases[] = {
      {"dat", "mp3\ndat\n"},
      {"mp3", "mp3\ndat\n"},  // already stored: no second entry
      {"", "mp3\ndat\n"},
      {"a\nb", "mp3\ndat\n"},  // would read back as two names
      {"a\r", "mp3\ndat\n"},
      {longest, "mp3\ndat\n" + longest + "\n"},
      {longest + "y", "mp3\ndat\n" + longest + "\n"},  // too long to show
  };
  for (const auto& c : cases) {
    AddExtension(store_, c.name);
    EXPECT_EQ(FileContent(), c.content_after) << "after adding " << c.name;
  }
  EXPECT_EQ(Load(), (Entries{"*.mp3", "*.dat", "*." + longest}));
}

TEST_F(ExtensionStoreTest, RemoveDeletesTheNameThatTheTextNames) {
  const struct {
    std::string text;
    std::string content_after;
  } cases[] = {
      {"*.mp3", "t\ntxt\njpg\n"},
      {"txt", "t\nmp3\njpg\n"},  // the name itself, not "t"
      {"*xjpg", "t\ntxt\nmp3\n"},
      {"*.zzz", "t\ntxt\nmp3\njpg\n"},
      {"", "t\ntxt\nmp3\njpg\n"},
      {"*", "t\ntxt\nmp3\njpg\n"},
      {"*.", "t\ntxt\nmp3\njpg\n"},
  };
  for (const auto& c : cases) {
    WriteStore("t\ntxt\nmp3\njpg\n");
    RemoveExtension(store_, c.text);
    EXPECT_EQ(FileContent(), c.content_after) << "after removing " << c.text;
  }
}

TEST_F(ExtensionStoreTest, NamesThatDifferOnlyInLetterCaseAreOneEntry) {
  const struct {
    const char* stored;
    const char* add;     // or null
    const char* remove;  // edit text, or null
    const char* content_after;
  } cases[] = {
      {"mp3\ntxt\n", "TXT", nullptr, "mp3\ntxt\n"},
      {"mp3\ntxt\n", nullptr, "Mp3", "txt\n"},
      {"mp3\ntxt\n", nullptr, "*.TXT", "mp3\n"},
      {"\xC3\xA9t\xC3\xA9\n", "\xC3\x89T\xC3\x89", nullptr,
       "\xC3\xA9t\xC3\xA9\n"},  // accented letters too
      {"\xC3\xA9t\xC3\xA9\n", nullptr, "\xC3\x89t\xC3\xA9", ""},
      {"ab\xFF\n", nullptr, "AB\xFF", ""},  // bytes that are not UTF-8
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.add ? c.add : c.remove));
    WriteStore(c.stored);
    if (c.add) AddExtension(store_, c.add);
    if (c.remove) RemoveExtension(store_, c.remove);
    EXPECT_EQ(FileContent(), c.content_after);
  }
  // A hand-edited file with both spellings shows the first only.
  WriteStore("mp3\nMP3\nMp3\ntxt\n");
  EXPECT_EQ(Load(), (Entries{"*.mp3", "*.txt"}));
}

TEST_F(ExtensionStoreTest, PortRefusesNamesItCannotKeep) {
  WriteStore("mp3\n");
  ASSERT_TRUE(store_.OpenStore());
  EXPECT_FALSE(store_.CreateEntry("a\nb"));
  EXPECT_FALSE(store_.CreateEntry(std::string("a\0b", 3)));
  EXPECT_TRUE(store_.CreateEntry(""));  // the store itself
  EXPECT_FALSE(store_.DeleteEntry(""));
  EXPECT_FALSE(store_.DeleteEntry("zzz"));
  store_.CloseStore();
  EXPECT_EQ(FileContent(), "mp3\n");
  EXPECT_FALSE(store_.CreateEntry("dat")) << "a closed store takes nothing";
}

TEST_F(ExtensionStoreTest, ReadsHandEditedFilesAndSkipsOnlyOverLongNames) {
  WriteStore("mp3\n\nmp3\n" + std::string(kStoredNameLimit, 'x') +
             "\ntxt\r\njpg");
  EXPECT_EQ(Load(), (Entries{"*.mp3", "*.txt", "*.jpg"}));
}

// A store of gigabytes, or a link to one, is read only as far as names go:
// in a child whose memory is capped far below the file's size.
TEST_F(ExtensionStoreTest, AHugeStoreIsReadOnlyAsFarAsNamesGo) {
  WriteStore("mp3\n" + std::string(300, 'x') + "\nflac\n" +
             std::string(8 << 20, 'y') + "\nnear\n");
  {
    std::ofstream late(StorePath(), std::ios::binary | std::ios::app);
    late << "\nlate\n";
  }
  fs::resize_file(StorePath(), 3ull << 30);
  const pid_t child = fork();
  if (child == 0) {
    const rlimit cap{1ul << 30, 1ul << 30};
    setrlimit(RLIMIT_AS, &cap);
    _exit(Load() == Entries{"*.mp3", "*.flac"} ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

TEST_F(ExtensionStoreTest, AnotherProcessesChangesShowAndSurvive) {
  EXPECT_EQ(Load().size(), 4u);
  WriteStore("ogg\n");
  EXPECT_EQ(Load(), Entries{"*.ogg"});

  // A change made between opening and writing is kept, not overwritten.
  ASSERT_TRUE(store_.OpenStore());
  WriteStore("ogg\nwav\n");
  EXPECT_TRUE(store_.CreateEntry("flac"));
  EXPECT_EQ(store_.EnumEntry(2), "flac");
  store_.CloseStore();
  EXPECT_EQ(FileContent(), "ogg\nwav\nflac\n");
}

TEST_F(ExtensionStoreTest, RewritesByReplacingTheWholeFile) {
  Load();
  struct stat before;
  ASSERT_EQ(stat(StorePath().c_str(), &before), 0);
  AddExtension(store_, "dat");
  struct stat after;
  ASSERT_EQ(stat(StorePath().c_str(), &after), 0);
  EXPECT_NE(before.st_ino, after.st_ino) << "written in place";
  EXPECT_EQ(FileContent(), "mp3\ntxt\njpg\nbmp\ndat\n");
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"qzl"});

  // A write that cannot be made leaves the file as it was, and no debris.
  ASSERT_EQ(chmod(StorePath().c_str(), 0444), 0);
  AddExtension(store_, "ogg");
  RemoveExtension(store_, "*.mp3");
  EXPECT_EQ(FileContent(), "mp3\ntxt\njpg\nbmp\ndat\n");
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"qzl"});
  EXPECT_EQ(Load().size(), 5u) << "a read-only store is still listed";
}

TEST_F(ExtensionStoreTest, AStoreThatCannotBeReadGivesAnEmptyListAndStays) {
  // A folder where the file should be, and a file where the folder should
  // be: neither can be read, and neither may be replaced.
  config_.MakeDir("Velmont/qzl");
  EXPECT_EQ(Load(), Entries{});
  AddExtension(store_, "dat");
  RemoveExtension(store_, "*.mp3");
  EXPECT_TRUE(fs::is_directory(StorePath()));
  EXPECT_TRUE(fs::is_empty(StorePath()));

  testing::TempTree other;
  other.MakeFile("Velmont", "not a folder");
  PosixKeyStore blocked(other.Root() + "Velmont/qzl");
  testing::MemoryDialogControls controls;
  LoadExtensions(blocked, controls, kExtensionBox);
  EXPECT_EQ(controls.GetCount(kExtensionBox), 0);
  std::ifstream in(other.Path("Velmont"));
  std::string content;
  std::getline(in, content);
  EXPECT_EQ(content, "not a folder");
}

TEST(DefaultKeyStorePathTest, FollowsTheConfigFolderOfTheUser) {
  const char* saved_config = getenv("XDG_CONFIG_HOME");
  const char* saved_home = getenv("HOME");
  std::string config_copy = saved_config ? saved_config : "";
  std::string home_copy = saved_home ? saved_home : "";
  const struct {
    const char* config;  // null: unset
    std::string expected;
  } cases[] = {
      {"/x/cfg", "/x/cfg/Velmont/qzl"},
      {"/x/cfg/", "/x/cfg/Velmont/qzl"},
      {"", "/home/u/.config/Velmont/qzl"},
      {"relative/cfg", "/home/u/.config/Velmont/qzl"},
      {nullptr, "/home/u/.config/Velmont/qzl"},
  };
  setenv("HOME", "/home/u", 1);
  for (const auto& c : cases) {
    if (c.config) {
      setenv("XDG_CONFIG_HOME", c.config, 1);
    } else {
      unsetenv("XDG_CONFIG_HOME");
    }
    EXPECT_EQ(DefaultKeyStorePath(), c.expected)
        << "XDG_CONFIG_HOME=" << (c.config ? c.config : "(unset)");
  }
  if (saved_config) {
    setenv("XDG_CONFIG_HOME", config_copy.c_str(), 1);
  } else {
    unsetenv("XDG_CONFIG_HOME");
  }
  if (saved_home) setenv("HOME", home_copy.c_str(), 1);
}

}  // namespace
}  // namespace tabulon
