#include "options/extension_store.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "options/memory_dialog_controls.h"
#include "options/options_dialog.h"
#include "support/scratch_key_store.h"

namespace tabulon {
namespace {

using Entries = std::vector<std::string>;

// What the logic keeps in a store; the POSIX store's file itself is
// checked in extension_store_file_test.cc.
class ExtensionStoreTest : public ::testing::Test {
 protected:
  Entries Load() {
    testing::MemoryDialogControls controls;
    LoadExtensions(store_.store(), controls, kExtensionBox);
    return controls.combos[kExtensionBox].entries;
  }

  testing::ScratchKeyStore store_;
};

TEST_F(ExtensionStoreTest, FirstUseCreatesTheDefaultsOnceInTheirOrder) {
  EXPECT_EQ(Load(), (Entries{"*.mp3", "*.txt", "*.jpg", "*.bmp"}));
  EXPECT_EQ(store_.Names(), (Entries{"mp3", "txt", "jpg", "bmp"}));

  for (const char* text : {"*.mp3", "*.txt", "*.jpg", "*.bmp"}) {
    RemoveExtension(store_.store(), text);
  }
  EXPECT_EQ(store_.Names(), Entries{});
  // An emptied store stays empty: the defaults are for a missing store only.
  EXPECT_EQ(Load(), Entries{});
  EXPECT_EQ(Load(), Entries{});
  EXPECT_EQ(store_.Names(), Entries{});
}

TEST_F(ExtensionStoreTest, AddStoresEachShowableNameOnce) {
  store_.Hold({"mp3"});
  const std::string longest(kStoredNameLimit - 1, 'x');
  const struct {
    std::string name;
    Entries after;
  } cases[] = {
      {"dat", {"mp3", "dat"}},
      {"mp3", {"mp3", "dat"}},  // already stored: no second entry
      {"", {"mp3", "dat"}},
      {"a\nb", {"mp3", "dat"}},  // would read back as two names
      {"a\r", {"mp3", "dat"}},
      {longest, {"mp3", "dat", longest}},
      {longest + "y", {"mp3", "dat", longest}},  // too long to show
  };
  for (const auto& c : cases) {
    AddExtension(store_.store(), c.name);
    EXPECT_EQ(store_.Names(), c.after) << "after adding " << c.name;
  }
  EXPECT_EQ(Load(), (Entries{"*.mp3", "*.dat", "*." + longest}));
}

TEST_F(ExtensionStoreTest, RemoveDeletesTheNameThatTheTextNames) {
  const struct {
    std::string text;
    Entries after;
  } cases[] = {
      {"*.mp3", {"t", "txt", "jpg"}},
      {"txt", {"t", "mp3", "jpg"}},  // the name itself, not "t"
      {"*xjpg", {"t", "txt", "mp3"}},
      {"*.zzz", {"t", "txt", "mp3", "jpg"}},
      {"", {"t", "txt", "mp3", "jpg"}},
      {"*", {"t", "txt", "mp3", "jpg"}},
      {"*.", {"t", "txt", "mp3", "jpg"}},
  };
  for (const auto& c : cases) {
    store_.Hold({"t", "txt", "mp3", "jpg"});
    RemoveExtension(store_.store(), c.text);
    EXPECT_EQ(store_.Names(), c.after) << "after removing " << c.text;
  }
}

TEST_F(ExtensionStoreTest, NamesThatDifferOnlyInLetterCaseAreOneEntry) {
  const struct {
    Entries stored;
    const char* add;     // or null
    const char* remove;  // edit text, or null
    Entries after;
  } cases[] = {
      {{"mp3", "txt"}, "TXT", nullptr, {"mp3", "txt"}},
      {{"mp3", "txt"}, nullptr, "Mp3", {"txt"}},
      {{"mp3", "txt"}, nullptr, "*.TXT", {"mp3"}},
#ifndef _WIN32
      // The Windows builds fold ASCII letters alone (msvcrt's towlower in
      // the C locale); there the registry folds the others itself.
      {{"\xC3\xA9t\xC3\xA9"},
       "\xC3\x89T\xC3\x89",
       nullptr,
       {"\xC3\xA9t\xC3\xA9"}},  // accented letters too
      {{"\xC3\xA9t\xC3\xA9"}, nullptr, "\xC3\x89t\xC3\xA9", {}},
#endif
      {{"ab\xFF"}, nullptr, "AB\xFF", {}},  // bytes that are not UTF-8
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.add ? c.add : c.remove));
    store_.Hold(c.stored);
    if (c.add) AddExtension(store_.store(), c.add);
    if (c.remove) RemoveExtension(store_.store(), c.remove);
    EXPECT_EQ(store_.Names(), c.after);
  }
}

}  // namespace
}  // namespace tabulon
