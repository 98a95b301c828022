// The desktop files as a desktop reads them, in a private XDG data folder
// with a stand-in file manager: Tabulon is offered on folders but never
// becomes the program that opens them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli/run_program.h"
#include "support/temp_tree.h"

namespace tabulon::testing {
namespace {

#ifdef TABULON_TESTS_SOURCE_DIR
const std::string kResources =
    std::string(TABULON_TESTS_SOURCE_DIR) + "/../resources/";
#else
const std::string kResources;
#endif

class DesktopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (kResources.empty() || !std::filesystem::exists("/usr/bin/xdg-mime") ||
        !std::filesystem::exists("/usr/bin/update-desktop-database")) {
      GTEST_SKIP() << "xdg-utils or desktop-file-utils missing";
    }
    tree_.Make({"Music/", "config/", "none/", "data/applications/"});
    // Stand-ins that say which one ran: a file manager whose name sorts
    // after Tabulon's, and the program itself.
    for (const char* program : {"filer", "tabulon"}) {
      tree_.MakeFile(std::string("bin/") + program,
                     std::string("#!/bin/sh\necho ") + program + " \"$@\" > " +
                         tree_.Root() + "ran\n");
      std::filesystem::permissions(tree_.Path(std::string("bin/") + program),
                                   std::filesystem::perms::owner_all);
    }
    std::filesystem::copy_file(kResources + "tabulon.desktop",
                               tree_.Path("data/applications/tabulon.desktop"));
  }

  void AddFileManager() {
    tree_.MakeFile(
        "data/applications/thunar.desktop",
        "[Desktop Entry]\nType=Application\nName=Filer\nExec=" + tree_.Root() +
            "bin/filer %f\nMimeType=inode/directory;\n");
  }

  RunResult Run(const std::string& program, std::vector<std::string> args) {
    RunRequest request{program, std::move(args), tree_.Root(), "", {}, {}};
    request.unset_env = {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION",
                         "KDE_FULL_SESSION",    "GNOME_DESKTOP_SESSION_ID",
                         "XDG_SESSION_DESKTOP", "BROWSER"};
    const std::string root = tree_.Root();
    request.set_env = {{"HOME", root},
                       {"XDG_DATA_HOME", root + "data"},
                       {"XDG_DATA_DIRS", root + "none"},
                       {"XDG_CONFIG_HOME", root + "config"},
                       {"XDG_CONFIG_DIRS", root + "none"},
                       {"PATH", root + "bin:/usr/bin:/bin"},
                       // xdg-open asks the desktop only with a display.
                       {"DISPLAY", ":99"}};
    return RunProgram(request);
  }

  std::string DefaultForFolders() {
    EXPECT_EQ(
        Run("update-desktop-database", {tree_.Root() + "data/applications"})
            .exit_code,
        0);
    RunResult result = Run("xdg-mime", {"query", "default", "inode/directory"});
    return result.out;
  }

  TempTree tree_;
};

TEST_F(DesktopTest, NeverBecomesTheProgramThatOpensFolders) {
  // Alone, it is no one's default.
  EXPECT_EQ(DefaultForFolders(), "");
  AddFileManager();
  EXPECT_EQ(DefaultForFolders(), "thunar.desktop\n");
  RunResult opened = Run("xdg-open", {tree_.Root() + "Music"});
  EXPECT_EQ(opened.exit_code, 0) << opened.err;
  EXPECT_EQ(ReadFile(tree_.Root() + "ran"),
            "filer " + tree_.Root() + "Music\n");
}

// Offered on folders through the file managers' own actions instead, each
// running the program with the folders chosen.
TEST_F(DesktopTest, FileManagersOfferItOnFolders) {
  if (std::filesystem::exists("/usr/bin/desktop-file-validate")) {
    EXPECT_EQ(Run("desktop-file-validate", {kResources + "tabulon.desktop"})
                  .exit_code,
              0);
  }
  const struct {
    const char* file;
    std::vector<std::string> lines;
  } actions[] = {
      {"file-manager/tabulon.desktop",
       {"Type=Action", "MimeTypes=inode/directory;", "Exec=tabulon %F"}},
      {"file-manager/tabulon-servicemenu.desktop",
       {"Type=Service", "MimeType=inode/directory;", "Exec=tabulon %F"}},
      {"file-manager/tabulon.nemo_action",
       {"[Nemo Action]", "Extensions=dir;", "Exec=tabulon %F"}},
  };
  for (const auto& action : actions) {
    const std::string text = "\n" + ReadFile(kResources + action.file);
    for (const std::string& line : action.lines) {
      EXPECT_NE(text.find("\n" + line + "\n"), std::string::npos)
          << action.file << ": " << line;
    }
  }
}

}  // namespace
}  // namespace tabulon::testing
