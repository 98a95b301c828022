// The extension store in the real (Wine) registry, under a throw-away key.
#include "platform/win32/win32_key_store.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "options/extension_store.h"
#include "options/memory_dialog_controls.h"

// Last: its macros would clash with the dialog constants above.
#include <windows.h>

namespace tabulon {
namespace {

using Names = std::vector<std::string>;

// The control id that LoadedList passes to LoadExtensions and then reads the entries back from.
constexpr int kBox = 1004;

// The key path holds the process id and the name of the test, so tests running side by side or one
// after another do not see each other's entries.
class Win32KeyStoreTest : public ::testing::Test {
 protected:
  Win32KeyStoreTest()
      : path_("Software\\TabulonTest\\" +
              std::to_string(GetCurrentProcessId()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name() +
              "\\Velmont\\qzl"),
        store_(path_) {}

  // Closes the store's handle before its key is deleted. Cutting the path at "\\Velmont" leaves
  // the part that belongs to this test alone, and the tree delete removes everything below it.
  ~Win32KeyStoreTest() override {
    store_.CloseStore();
    std::string test_root = path_.substr(0, path_.find("\\Velmont"));
    RegDeleteTreeA(HKEY_CURRENT_USER, test_root.c_str());
  }

  bool KeyExists(const std::string& path) const {
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key) !=
        ERROR_SUCCESS) {
      return false;
    }
    RegCloseKey(key);
    return true;
  }

  // The store's subkeys as the registry enumerates them, read independently
  // of the store and with room for any name.
  Names RegistryNames() const {
    Names names;
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, path_.c_str(), 0, KEY_READ, &key) !=
        ERROR_SUCCESS) {
      return names;
    }
    for (DWORD index = 0;; ++index) {
      char name[256];
      // The size goes in as the room available and comes back as the length of the name, so it has
      // to be set again for each index.
      DWORD size = sizeof name;
      if (RegEnumKeyExA(key, index, name, &size, nullptr, nullptr, nullptr,
                        nullptr) != ERROR_SUCCESS) {
        break;
      }
      names.emplace_back(name, size);
    }
    RegCloseKey(key);
    return names;
  }

  // Writes straight to the registry, past the store's own checks, so tests can plant names of any
  // length. It returns void because the fatal assertions need that.
  void MakeEntries(const Names& names) {
    HKEY key;
    ASSERT_EQ(RegCreateKeyA(HKEY_CURRENT_USER, path_.c_str(), &key),
              ERROR_SUCCESS);
    for (const std::string& name : names) {
      HKEY entry;
      ASSERT_EQ(RegCreateKeyA(key, name.c_str(), &entry), ERROR_SUCCESS);
      RegCloseKey(entry);
    }
    RegCloseKey(key);
  }

  // Stops at the first index without a name. A closed store therefore gives an empty list, and so
  // does an open one whose first name is refused.
  Names Enumerated() {
    Names names;
    for (int index = 0;; ++index) {
      auto name = store_.EnumEntry(index);
      if (!name) break;
      names.push_back(*name);
    }
    return names;
  }

  // Uses new controls for each call, so the entries come from this load alone.
  Names LoadedList() {
    testing::MemoryDialogControls controls;
    LoadExtensions(store_, controls, kBox);
    return controls.combos[kBox].entries;
  }

  std::string path_;
  Win32KeyStore store_;
};

TEST(Win32KeyStoreDefaultsTest, LivesUnderTheUsersVelmontKey) {
  EXPECT_EQ(Win32KeyStore().Path(), "Software\\Velmont\\qzl");
}

TEST_F(Win32KeyStoreTest, OpensOnlyAnExistingKeyAndCreatesTheWholePath) {
  EXPECT_FALSE(store_.OpenStore());
  EXPECT_FALSE(KeyExists(path_));
  // The failed OpenStore above left no key open, so there is nothing to create an entry in or to
  // enumerate.
  EXPECT_FALSE(store_.CreateEntry("mp3")) << "no store key is open";
  EXPECT_EQ(store_.EnumEntry(0), std::nullopt);

  ASSERT_TRUE(store_.CreateStore());
  EXPECT_TRUE(KeyExists(path_));
  store_.CloseStore();
  EXPECT_TRUE(store_.OpenStore());
  EXPECT_TRUE(store_.CreateStore()) << "an existing key is opened";
  // Creating the store adds no entries; the defaults come from LoadExtensions.
  EXPECT_EQ(RegistryNames(), Names{});
}

TEST_F(Win32KeyStoreTest, FirstLoadCreatesTheFourDefaults) {
  Names list = LoadedList();
  Names stored = RegistryNames();
  EXPECT_EQ(std::set<std::string>(stored.begin(), stored.end()),
            (std::set<std::string>{"mp3", "txt", "jpg", "bmp"}));
  // In the order they were made, as on Linux, not the registry's name
  // order: entry 0 is the default pattern, so opening Options keeps it.
  EXPECT_EQ(list, (Names{"*.mp3", "*.txt", "*.jpg", "*.bmp"}));

  // Once the key exists the defaults never come back, even when it is empty.
  ASSERT_TRUE(store_.OpenStore());
  for (const char* name : {"mp3", "txt", "jpg", "bmp"}) {
    EXPECT_TRUE(store_.DeleteEntry(name)) << name;
  }
  store_.CloseStore();
  EXPECT_EQ(LoadedList(), Names{});
  EXPECT_EQ(RegistryNames(), Names{});
  EXPECT_TRUE(KeyExists(path_));
}

TEST_F(Win32KeyStoreTest, EnumeratesEveryEntryOnceThenEnds) {
  MakeEntries({"mp3", "ogg", "flac", "WAV"});
  ASSERT_TRUE(store_.OpenStore());
  EXPECT_EQ(Enumerated(), RegistryNames());
  // The comparison above would also hold for two empty lists, so the count is checked by itself.
  EXPECT_EQ(Enumerated().size(), 4u);
  EXPECT_EQ(store_.EnumEntry(4), std::nullopt);
  EXPECT_EQ(store_.EnumEntry(-1), std::nullopt);
  store_.CloseStore();
  EXPECT_EQ(store_.EnumEntry(0), std::nullopt) << "closed";
}

// The registry enumerates subkeys by name; the list keeps the order of
// adding, across a reopen and a deletion, and entries of a store made
// before entries said when they were added come first, by name.
TEST_F(Win32KeyStoreTest, EntriesKeepTheOrderTheyWereAddedIn) {
  ASSERT_TRUE(store_.CreateStore());
  for (const char* name : {"zip", "mp3", "flac", "aac"}) {
    ASSERT_TRUE(store_.CreateEntry(name)) << name;
  }
  EXPECT_EQ(Enumerated(), (Names{"zip", "mp3", "flac", "aac"}));
  EXPECT_TRUE(store_.CreateEntry("mp3")) << "an existing entry";
  EXPECT_TRUE(store_.DeleteEntry("flac"));
  EXPECT_TRUE(store_.CreateEntry("flac"));
  store_.CloseStore();
  ASSERT_TRUE(store_.OpenStore());
  EXPECT_EQ(Enumerated(), (Names{"zip", "mp3", "aac", "flac"}));
  store_.CloseStore();

  RegDeleteTreeA(HKEY_CURRENT_USER, path_.c_str());
  MakeEntries({"txt", "bmp", "mp3"});
  ASSERT_TRUE(store_.OpenStore());
  ASSERT_TRUE(store_.CreateEntry("ogg"));
  ASSERT_TRUE(store_.CreateEntry("aif"));
  EXPECT_EQ(Enumerated(), (Names{"bmp", "mp3", "txt", "ogg", "aif"}));
}

TEST_F(Win32KeyStoreTest, CreatesEachEntryOnce) {
  ASSERT_TRUE(store_.CreateStore());
  EXPECT_TRUE(store_.CreateEntry("ogg"));
  EXPECT_TRUE(store_.CreateEntry("ogg"));
  EXPECT_TRUE(store_.CreateEntry("OGG")) << "names are case-insensitive";
  EXPECT_FALSE(store_.CreateEntry(""));
  EXPECT_FALSE(store_.CreateEntry("a\\b")) << "one subkey per entry";
  // The later "OGG" opened the existing key, so the registry still has one entry in its first
  // spelling.
  EXPECT_EQ(RegistryNames(), Names{"ogg"});
}

TEST_F(Win32KeyStoreTest, DeletesOnlyTheNamedEntry) {
  // The name "t" is also the start of "txt", so a delete that matched by prefix would take too
  // much.
  MakeEntries({"mp3", "txt", "t"});
  ASSERT_TRUE(store_.OpenStore());
  EXPECT_TRUE(store_.DeleteEntry("t"));
  EXPECT_FALSE(store_.DeleteEntry("t")) << "already gone";
  EXPECT_FALSE(store_.DeleteEntry("wav"));
  store_.CloseStore();
  Names left = RegistryNames();
  EXPECT_EQ(std::set<std::string>(left.begin(), left.end()),
            (std::set<std::string>{"mp3", "txt"}));
}

TEST_F(Win32KeyStoreTest, NeverDeletesTheStoreKeyOrKeysBelowAnEntry) {
  // With no subkeys left, the registry would delete the store key itself for
  // the empty name.
  MakeEntries({"a"});
  // Puts a key below the entry, so that "a\\b" names something that really exists and could be
  // deleted.
  HKEY entry;
  ASSERT_EQ(
      RegCreateKeyA(HKEY_CURRENT_USER, (path_ + "\\a\\b").c_str(), &entry),
      ERROR_SUCCESS);
  RegCloseKey(entry);
  ASSERT_TRUE(store_.OpenStore());
  EXPECT_FALSE(store_.DeleteEntry("a\\b"));
  EXPECT_TRUE(KeyExists(path_ + "\\a\\b"));
  // Clears the last entry together with its subkey, so the empty name is tried on a store key that
  // has no subkeys.
  ASSERT_EQ(RegDeleteTreeA(HKEY_CURRENT_USER, (path_ + "\\a").c_str()),
            ERROR_SUCCESS);
  EXPECT_FALSE(store_.DeleteEntry(""));
  store_.CloseStore();
  EXPECT_TRUE(KeyExists(path_));
  EXPECT_EQ(LoadedList(), Names{}) << "an empty store stays empty";
}

// A name that is too long ends the enumeration instead of being passed over, so the entries after
// it are hidden too. With 24 accents of two bytes, "l" makes 49 bytes and is kept; the added "x"
// makes 50 and ends the list, though that is only 26 letters.
TEST_F(Win32KeyStoreTest, NameOfFiftyCharactersOrMoreEndsTheList) {
  std::string accents;  // 24 letters of two bytes each
  for (int i = 0; i < 24; ++i) accents += "\xC3\xA9";
  // The limit is in bytes, whatever the letters.
  const struct {
    std::string long_name;
    bool ends_list;
  } cases[] = {{std::string(49, 'k'), false},
               {std::string(50, 'm'), true},
               {std::string(120, 'm'), true},
               {"l" + accents, false},
               {"l" + accents + "x", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.long_name.size());
    // Removes the entries of the case before, so that exactly four names are present.
    RegDeleteTreeA(HKEY_CURRENT_USER, path_.c_str());
    MakeEntries({"aac", "mp3", "zip", c.long_name});
    Names all = RegistryNames();
    ASSERT_EQ(all.size(), 4u);
    Names expected;
    // Builds the expectation from the registry's own order, cut just before the long name if that
    // name ends the list.
    for (const std::string& name : all) {
      if (name == c.long_name && c.ends_list) break;
      expected.push_back(name);
    }
    ASSERT_TRUE(store_.OpenStore());
    EXPECT_EQ(Enumerated(), expected);
    store_.CloseStore();
    if (c.ends_list) {
      EXPECT_LT(expected.size(), 4u) << "nothing was hidden";
    }
  }
}

TEST_F(Win32KeyStoreTest, Utf8NamesComeBackUnchanged) {
  const std::string name = "caf\xC3\xA9\xE2\x82\xAC";
  ASSERT_TRUE(store_.CreateStore());
  ASSERT_TRUE(store_.CreateEntry(name));
  EXPECT_EQ(Enumerated(), Names{name});
  EXPECT_TRUE(store_.DeleteEntry(name));
  EXPECT_EQ(Enumerated(), Names{});
}

TEST_F(Win32KeyStoreTest, AddedAndRemovedPatternsReachTheRegistry) {
  // Called for its effect: the first load creates the four default entries.
  LoadedList();
  AddExtension(store_, "ogg");
  AddExtension(store_, "ogg");
  RemoveExtension(store_, "*.txt");
  Names stored = RegistryNames();
  EXPECT_EQ(std::set<std::string>(stored.begin(), stored.end()),
            (std::set<std::string>{"mp3", "jpg", "bmp", "ogg"}));
  // Neither pattern names an extension, so both must leave the entries and the store key alone.
  RemoveExtension(store_, "*");
  RemoveExtension(store_, "");
  EXPECT_EQ(RegistryNames(), stored);
  EXPECT_TRUE(KeyExists(path_));
}

}  // namespace
}  // namespace tabulon
