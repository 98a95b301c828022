// The built program, started as a process and asked to close.
#include <gtest/gtest.h>
#include <signal.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/temp_tree.h"

namespace {

// Whether the process has a handler for SIGTERM yet.
bool CatchesTermination(qint64 pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("SigCgt:", 0) != 0) continue;
    // The 7 characters of "SigCgt:" are skipped, and strtoull passes over the blank after them.
    // The mask is hexadecimal with signal n at bit n - 1, so SIGTERM, 15 on Linux, is bit 14, or
    // 0x4000.
    const unsigned long long mask =
        std::strtoull(line.c_str() + 7, nullptr, 16);
    return (mask >> (SIGTERM - 1)) & 1;
  }
  // Reached when the status file cannot be read, as after the process has gone.
  return false;
}

// The program beside this test program's build folder.
QString ProgramPath() {
  if (const char* binary_dir = std::getenv("TABULON_BINARY_DIR")) {
    return QString(binary_dir) + "/src/tabulon";
  }
  // Goes up two levels from this test binary: /b/tests/t gives /b, and so /b/src/tabulon.
  const std::filesystem::path self =
      std::filesystem::read_symlink("/proc/self/exe");
  return QString::fromStdString(
      (self.parent_path().parent_path() / "src" / "tabulon").string());
}

QProcessEnvironment WithoutADisplay() {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
    environment.remove(name);
  }
  return environment;
}

TEST(ProgramTest, EndsWithExitCodeZeroWhenTheWindowCloses) {
  const QString program = ProgramPath();
  tabulon::testing::TempTree home;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("QT_QPA_PLATFORM", "offscreen");
  environment.insert("HOME", QString::fromStdString(home.Root()));
  environment.insert("XDG_CONFIG_HOME",
                     QString::fromStdString(home.Root() + "config"));

  QProcess process;
  process.setProcessEnvironment(environment);
  process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  process.start(program, {});
  ASSERT_TRUE(process.waitForStarted(10000)) << program.toStdString();
  // Until its handler is in place, SIGTERM would simply kill the program, so the signal has to
  // wait for it. The second condition ends the wait early if the program has already stopped,
  // which the next ASSERT then reports.
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        return CatchesTermination(process.processId()) ||
               process.state() != QProcess::Running;
      },
      20000));
  ASSERT_EQ(process.state(), QProcess::Running);
  // Handled as a close of the window, as a session's end asks for it.
  ::kill(static_cast<pid_t>(process.processId()), SIGTERM);
  ASSERT_TRUE(process.waitForFinished(20000));
  // Tells a handled signal from a fatal one: QProcess reports a process killed by SIGTERM as
  // CrashExit.
  EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(process.exitCode(), 0);
}

// Help, version and a bad option need no display.
TEST(ProgramTest, AnswersHelpAndVersionWithoutADisplay) {
  QProcessEnvironment environment = WithoutADisplay();
  struct Case {
    QStringList args;
    int exit_code;
    QString out_start;
  };
  for (const Case& c : {Case{{"--help"}, 0, "Usage: tabulon [OPTION]..."},
                        Case{{"-h", "/nowhere"}, 0, "Usage: tabulon"}}) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(ProgramPath(), c.args);
    ASSERT_TRUE(process.waitForFinished(20000))
        << c.args.join(' ').toStdString();
    EXPECT_EQ(process.exitCode(), c.exit_code);
    const QString out = QString::fromUtf8(process.readAllStandardOutput());
    EXPECT_TRUE(out.startsWith(c.out_start)) << out.toStdString();
    EXPECT_EQ(process.readAllStandardError(), "");
  }
  QProcess process;
  process.setProcessEnvironment(environment);
  process.start(ProgramPath(), {"--version"});
  ASSERT_TRUE(process.waitForFinished(20000));
  EXPECT_TRUE(QRegularExpression("^tabulon [0-9]+\\.[0-9]+\\.[0-9]+\n$")
                  .match(QString::fromUtf8(process.readAllStandardOutput()))
                  .hasMatch());
}

TEST(ProgramTest, RefusesAnUnknownOptionWith64) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("QT_QPA_PLATFORM", "offscreen");
  QProcess process;
  process.setProcessEnvironment(environment);
  // Qt's own option is taken by Qt; the next one is ours to refuse.
  process.start(ProgramPath(), {"-platform", "offscreen", "--sort", "/"});
  ASSERT_TRUE(process.waitForFinished(20000));
  EXPECT_EQ(process.exitCode(), 64);
  const std::string err = process.readAllStandardError().toStdString();
  EXPECT_NE(err.find("tabulon: unknown option '--sort'"), std::string::npos)
      << err;
  // Only the option that is refused may be named, which shows that "-platform" and its value were
  // taken out before the program checked its own options.
  EXPECT_EQ(err.find("'-platform'"), std::string::npos) << err;
}

// Without a display the command line is still read, and the lack of one
// said plainly.
TEST(ProgramTest, WithoutADisplaySaysSoOrRefusesTheCommandLine) {
  QProcessEnvironment environment = WithoutADisplay();
  struct Case {
    QStringList args;
    int exit_code;
    std::string err_start;
  };
  for (const Case& c :
       {Case{{"--bogus"}, 64, "tabulon: unknown option '--bogus'\n"},
        Case{{"-style", "fusion", "-x"}, 64, "tabulon: unknown option '-x'"},
        Case{{"/"}, 1, "tabulon: no display to open the window on"}}) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(ProgramPath(), c.args);
    ASSERT_TRUE(process.waitForFinished(20000))
        << c.args.join(' ').toStdString();
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), c.exit_code)
        << c.args.join(' ').toStdString();
    const std::string err = process.readAllStandardError().toStdString();
    EXPECT_EQ(err.rfind(c.err_start, 0), 0u) << err;
    EXPECT_EQ(err.find("einstall"), std::string::npos) << err;
  }
  // A display named that does not answer.
  environment.insert("DISPLAY", ":97");
  QProcess process;
  process.setProcessEnvironment(environment);
  process.start(ProgramPath(), {});
  ASSERT_TRUE(process.waitForFinished(20000));
  EXPECT_EQ(process.exitCode(), 1);
  const std::string err = process.readAllStandardError().toStdString();
  EXPECT_EQ(err.rfind("tabulon: cannot open the window: ", 0), 0u) << err;
  EXPECT_EQ(err.find("einstall"), std::string::npos) << err;
}

// Each folder that cannot be opened is named with its reason on standard
// error, before the message box that says the same.
TEST(ProgramTest, NamesTheFoldersNotOpenedWithTheirReasonsOnStandardError) {
  tabulon::testing::TempTree home;
  home.Make({"Jazz/a.mp3", "FILE.mp3"});
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("QT_QPA_PLATFORM", "offscreen");
  environment.insert("HOME", QString::fromStdString(home.Root()));
  environment.insert("XDG_CONFIG_HOME",
                     QString::fromStdString(home.Root() + "config"));
  QProcess process;
  process.setProcessEnvironment(environment);
  process.setWorkingDirectory(QString::fromStdString(home.Root()));
  process.start(ProgramPath(), {"/nonexistent", "FILE.mp3", "Jazz"});
  ASSERT_TRUE(process.waitForStarted(10000));
  const std::string file = home.Root() + "FILE.mp3";
  const std::string expected =
      "tabulon: '/nonexistent' does not exist\n"
      "tabulon: '" +
      file + "' is not a folder\n";
  std::string err;
  (void)QTest::qWaitFor(
      [&] {
        process.waitForReadyRead(100);
        err += process.readAllStandardError().toStdString();
        return err.find(expected) != std::string::npos ||
               process.state() != QProcess::Running;
      },
      20000);
  EXPECT_NE(err.find(expected), std::string::npos) << err;
  ::kill(static_cast<pid_t>(process.processId()), SIGTERM);
  ASSERT_TRUE(process.waitForFinished(20000));
  EXPECT_EQ(process.exitCode(), 0);
}

}  // namespace
