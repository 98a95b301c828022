// Two processes saving the settings at once leave one whole file, never a
// mix of the two, and no temporary file behind.
// Only on POSIX: the saves are two forked processes writing through AtomicFile.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/posix/posix_file_system.h"
#include "settings/changed_settings.h"
#include "settings/settings.h"
#include "settings/settings_store.h"
#include "support/temp_tree.h"

namespace tabulon::testing {
namespace {

class ConcurrentSaves : public ::testing::Test {
 protected:
  std::string Folder() const { return tree_.Root() + "Velmont"; }
  TempTree tree_;
};

TEST_F(ConcurrentSaves, TwoProcessesSavingAtOnceLeaveOneWholeFile) {
  const std::string path = SettingsPath(Folder());
  Settings one = Changed();
  Settings two;
  two.remember = true;
  // Long enough that a mix of two writes would show.
  two.page.title = std::string(3000, 'x');
  const std::string texts[] = {SerializeSettings(one, SettingsKind::kSettings),
                               SerializeSettings(two, SettingsKind::kSettings)};
  pid_t children[2];
  for (int i = 0; i < 2; ++i) {
    children[i] = fork();
    ASSERT_GE(children[i], 0);
    if (children[i] == 0) {
      PosixFileSystem fs;
      for (int n = 0; n < 300; ++n) {
        if (WriteSettingsFile(fs, path, i == 0 ? one : two,
                              SettingsKind::kSettings)) {
          _exit(1);
        }
      }
      _exit(0);
    }
  }
  int reads = 0;
  for (bool running = true; running;) {
    std::ifstream in(path, std::ios::binary);
    if (in) {
      const std::string text((std::istreambuf_iterator<char>(in)), {});
      EXPECT_TRUE(text == texts[0] || text == texts[1]) << text.size();
      ++reads;
    }
    int status = 0;
    running = waitpid(children[0], &status, WNOHANG) == 0 ||
              waitpid(children[1], &status, WNOHANG) == 0;
  }
  for (pid_t child : children) {
    int status = 0;
    waitpid(child, &status, 0);
  }
  EXPECT_GT(reads, 0);
  std::ifstream in(path, std::ios::binary);
  const std::string last((std::istreambuf_iterator<char>(in)), {});
  EXPECT_TRUE(last == texts[0] || last == texts[1]);
  // No temporary file is left behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Folder()),
                          std::filesystem::directory_iterator()),
            1);
}

}  // namespace
}  // namespace tabulon::testing
