// The POSIX store's file under the extension store: its lines, hand edits,
// changes by another process, its atomic rewriting and files that cannot be
// read; what the logic keeps is checked on every platform in
// extension_store_test.cc.
// Only on POSIX: the store is a file there, the registry on Windows.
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

#include "options/extension_store.h"
#include "options/memory_dialog_controls.h"
#include "options/options_dialog.h"
#include "platform/posix/posix_key_store.h"
#include "support/temp_tree.h"

namespace tabulon {
namespace {

namespace fs = std::filesystem;
using Entries = std::vector<std::string>;

class ExtensionStoreFileTest : public ::testing::Test {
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

TEST_F(ExtensionStoreFileTest, AHandEditedFileWithBothSpellingsShowsTheFirst) {
  WriteStore("mp3\nMP3\nMp3\ntxt\n");
  EXPECT_EQ(Load(), (Entries{"*.mp3", "*.txt"}));
}

TEST_F(ExtensionStoreFileTest, PortRefusesNamesItCannotKeep) {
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

TEST_F(ExtensionStoreFileTest, ReadsHandEditedFilesAndSkipsOnlyOverLongNames) {
  WriteStore("mp3\n\nmp3\n" + std::string(kStoredNameLimit, 'x') +
             "\ntxt\r\njpg");
  EXPECT_EQ(Load(), (Entries{"*.mp3", "*.txt", "*.jpg"}));
}

// A store of gigabytes, or a link to one, is read only as far as names go:
// in a child whose memory is capped far below the file's size.
TEST_F(ExtensionStoreFileTest, AHugeStoreIsReadOnlyAsFarAsNamesGo) {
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

TEST_F(ExtensionStoreFileTest, AnotherProcessesChangesShowAndSurvive) {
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

TEST_F(ExtensionStoreFileTest, RewritesByReplacingTheWholeFile) {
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

TEST_F(ExtensionStoreFileTest, AStoreThatCannotBeReadGivesAnEmptyListAndStays) {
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
