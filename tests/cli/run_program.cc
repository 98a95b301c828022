/*
 * Runs a program as a child process and returns its exit code and what it wrote, as raw bytes.
 * RunList fills in the path from ListProgram and goes through RunProgram, which first makes the
 * application object. The exit code stays -1 unless the process ended normally, so callers can
 * tell a crash from a failure the program reported. ReadFile fetches what a program left on disk.
 */
#include "cli/run_program.h"

#include <QApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace tabulon::testing {

void EnsureApplication() {
  if (QCoreApplication::instance() != nullptr) return;
  // Static because QApplication keeps referring to argc and argv for as long as it lives.
  static int argc = 1;
  static char name[] = "cli_tests";
  static char* argv[] = {name, nullptr};
  // Kept for the whole run: widgets may outlive any one test's scope.
  new QApplication(argc, argv);
}

RunResult RunProgram(const RunRequest& request, const std::string& input) {
  EnsureApplication();
  QProcess process;
  process.setProgram(QString::fromStdString(request.program));
  QStringList arguments;
  for (const std::string& arg : request.args) {
    arguments << QString::fromUtf8(arg.data(),
                                   static_cast<qsizetype>(arg.size()));
  }
  process.setArguments(arguments);
  if (!request.cwd.empty())
    process.setWorkingDirectory(QString::fromStdString(request.cwd));
  // Starts from the test's own environment. Names are removed before others are set, so a name in
  // both lists ends up set.
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  for (const std::string& name : request.unset_env) {
    environment.remove(QString::fromStdString(name));
  }
  for (const auto& [name, value] : request.set_env) {
    environment.insert(QString::fromStdString(name),
                       QString::fromStdString(value));
  }
  process.setProcessEnvironment(environment);
  if (!request.stdout_file.empty()) {
    process.setStandardOutputFile(QString::fromStdString(request.stdout_file));
  }
  process.start();
  RunResult result;
  const bool started = process.waitForStarted(30000);
  if (started) {
    process.write(input.data(), static_cast<qint64>(input.size()));
    // Gives the program its end of input even when `input` is empty, or one that reads to the end
    // would wait until the timeout.
    process.closeWriteChannel();
  }
  if (!started || !process.waitForFinished(120000)) {
    process.kill();
    process.waitForFinished();
    result.err = "did not finish: " + process.errorString().toStdString();
    return result;
  }
  QByteArray out = process.readAllStandardOutput();
  QByteArray err = process.readAllStandardError();
  result.out.assign(out.constData(), static_cast<std::size_t>(out.size()));
  result.err.assign(err.constData(), static_cast<std::size_t>(err.size()));
  if (process.exitStatus() == QProcess::NormalExit) {
    result.exit_code = process.exitCode();
  }
  return result;
}

std::string ListProgram() {
  const char* dir = std::getenv("TABULON_BINARY_DIR");
  // An empty variable counts as unset and falls back to the path built in.
  if (dir != nullptr && *dir != '\0')
    return std::string(dir) + "/src/tabulon-list";
  return TABULON_LIST_PROGRAM;
}

RunResult RunList(const std::vector<std::string>& args,
                  const std::string& cwd) {
  return RunProgram({ListProgram(), args, cwd, "", {}});
}

std::string ReadFile(const std::string& path) {
  // A file that cannot be opened gives an empty string and no error.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

}  // namespace tabulon::testing
