// tabulon-list on a real terminal, tmux's: what a name or a tag may do to
// the screen, and the progress line.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "cli/run_program.h"
#include "details/audio_fixture.h"
#include "support/temp_tree.h"

namespace tabulon::testing {
namespace {

// A tmux server of its own, with one window of `columns` running `command`
// in `cwd` through sh; gone with the object.
class Terminal {
 public:
  Terminal(const std::string& command, const std::string& cwd, int columns)
      : socket_("tabulon-test-" + std::to_string(getpid()) + "-" +
                std::to_string(++count_)) {
    const std::string line = "cd " + ShellQuote(cwd) + " && " + command +
                             "; echo '[done]'; sleep 600";
    started_ = Tmux("new-session -d -s t -x " + std::to_string(columns) +
                    " -y 50 " + ShellQuote(line));
  }
  ~Terminal() { Tmux("kill-server"); }
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  bool started() const { return started_; }
  // Waits up to 30 s for the command to end; the screen as text.
  std::string Finished() {
    for (int tries = 0; tries < 300; ++tries) {
      const std::string screen = Screen();
      if (screen.find("[done]") != std::string::npos) return screen;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ADD_FAILURE() << "the command did not end";
    return Screen();
  }
  // The screen; with `styles`, the colours and the like as escapes.
  std::string Screen(bool styles = false) {
    std::string out;
    Tmux(std::string("capture-pane -p -J ") + (styles ? "-e " : "") + "-t t",
         &out);
    return out;
  }
  std::string Title() {
    std::string out;
    Tmux("display-message -p -t t '#{pane_title}'", &out);
    return out;
  }

 private:
  bool Tmux(const std::string& args, std::string* out = nullptr) {
    return Shell("tmux -L " + socket_ + " -f /dev/null " + args, out);
  }

  static inline int count_ = 0;
  std::string socket_;
  bool started_ = false;
};

TEST(OnATerminal, NamesAndTagsCannotDriveIt) {
  TempTree tree;
  const std::string title_name = "Odd/a\x1b]0;PWNED\x07z.mp3";
  const std::string wipe_name = "Odd/b\x1b[2J\x1b[Hc.mp3";
  tree.MakeFile(title_name);
  tree.MakeFile(wipe_name);
  ASSERT_TRUE(MakeAudio(tree.Path("Odd/song.mp3"), 1.0,
                        {"\x1b[31mRed\x1b[0m Song", "", "", 1}));

  Terminal terminal("echo BEFORE; '" + ListProgram() + "' --details title Odd",
                    tree.Root(), 120);
  ASSERT_TRUE(terminal.started()) << "tmux cannot start here";
  const std::string screen = terminal.Finished();
  // Shown as escapes, in the form of the messages on standard error.
  EXPECT_NE(screen.find("\na\\x1b]0;PWNED\\x07z\n"), std::string::npos)
      << screen;
  EXPECT_NE(screen.find("\nb\\x1b[2J\\x1b[Hc\n"), std::string::npos);
  // A tag's controls are spaces in every listing.
  EXPECT_NE(screen.find("[31mRed [0m Song"), std::string::npos);
  // Nothing wiped, retitled or coloured.
  EXPECT_NE(screen.find("BEFORE"), std::string::npos);
  EXPECT_EQ(terminal.Title().find("PWNED"), std::string::npos);
  EXPECT_EQ(terminal.Screen(true).find("\x1b[31m"), std::string::npos);

  // Piped, the bytes are the names' own.
  const RunResult piped = RunList({"--details", "title", "Odd"}, tree.Root());
  EXPECT_EQ(piped.exit_code, 0) << piped.err;
  EXPECT_NE(piped.out.find("\na\x1b]0;PWNED\x07z\t\n"), std::string::npos);
  EXPECT_NE(piped.out.find("\nb\x1b[2J\x1b[Hc\t\n"), std::string::npos);
}

// A find's names too: escaped on a terminal, their bytes in a pipe.
TEST(OnATerminal, FoundNamesCannotDriveIt) {
  TempTree tree;
  tree.MakeFile("disc/a\x1b]0;PWNED\x07z.mp3");
  const std::string db = tree.Root() + "catalogs.db";
  ASSERT_EQ(RunList({"--catalogs", db, "catalog", "add", tree.Root() + "disc"})
                .exit_code,
            0);
  Terminal terminal("'" + ListProgram() + "' --catalogs " + ShellQuote(db) +
                        " catalog find PWNED",
                    tree.Root(), 160);
  ASSERT_TRUE(terminal.started()) << "tmux cannot start here";
  const std::string screen = terminal.Finished();
  // The tab drawn as spaces.
  EXPECT_NE(screen.find("  a\\x1b]0;PWNED\\x07z.mp3\n"), std::string::npos)
      << screen;
  EXPECT_EQ(terminal.Title().find("PWNED"), std::string::npos);
  const RunResult piped =
      RunList({"--catalogs", db, "catalog", "find", "PWNED"});
  EXPECT_NE(piped.out.find("\ta\x1b]0;PWNED\x07z.mp3\n"), std::string::npos);
}

// Every line drawn fits the width, so the terminal never wraps it and the
// line cleared at the end leaves nothing behind; a long path shows its end.
TEST(OnATerminal, TheProgressLineFitsItsWidth) {
  TempTree tree;
  const std::string deep = "Top/" + std::string(70, 'a') + "/" +
                           std::string(70, 'b') + "/\xE6\x97\xA5" +
                           std::string(60, 'c') + "/";
  tree.Make({deep + "x.mp3"});
  for (const int columns : {40, 24}) {
    SCOPED_TRACE(columns);
    Terminal terminal(
        "TERM=xterm '" + ListProgram() + "' --recursive Top -o listing.txt",
        tree.Root(), columns);
    ASSERT_TRUE(terminal.started()) << "tmux cannot start here";
    const std::string screen = terminal.Finished();
    EXPECT_EQ(screen.find("tabulon-list"), std::string::npos) << screen;
    EXPECT_EQ(screen.find("folders"), std::string::npos) << screen;
  }
}

}  // namespace
}  // namespace tabulon::testing
