// The Find window's first result row against `tabulon-list catalog find`
// of the same query, as a ratio in one run: from Find to the first row
// painted, with the window already open, against the whole command.
//
//   find_window_bench CATALOGS_FILE QUERY REPETITIONS TABULON_LIST
//
// Taken in turns, so a slow moment slows both; prints the medians and the
// ratio against its target of 2.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QLineEdit>
#include <QTableWidget>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/memory/null_key_store.h"
#include "platform/native_file_system.h"
#include "ui/find_window.h"
#include "ui/main_window.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

double Median(std::vector<double> times) {
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

// The command's whole run, its output thrown away; negative if it failed.
double RunFind(const std::string& program, const std::string& file,
               const std::string& query) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  std::vector<std::string> words = {program,   "--catalogs", file,
                                    "catalog", "find",       query};
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  const Clock::time_point start = Clock::now();
  pid_t child = 0;
  if (posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(),
                  environ) != 0) {
    return -1;
  }
  int status = 0;
  waitpid(child, &status, 0);
  const double seconds = Seconds(start);
  posix_spawn_file_actions_destroy(&actions);
  return WIFEXITED(status) && WEXITSTATUS(status) <= 1 ? seconds : -1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr,
                 "usage: find_window_bench CATALOGS_FILE QUERY REPETITIONS "
                 "TABULON_LIST\n");
    return 64;
  }
  const std::string file = argv[1];
  const std::string query = argv[2];
  const int repetitions = std::max(1, std::atoi(argv[3]));
  const std::string program = argv[4];
  QApplication application(argc, argv);
  std::unique_ptr<tabulon::FileSystem> fs = tabulon::MakeNativeFileSystem();
  tabulon::NullKeyStore store;
  tabulon::ui::MainWindow window(*fs, store);
  window.show();
  tabulon::ui::FindWindow find(window, file);
  find.show();
  QApplication::processEvents();

  std::vector<double> rows;
  std::vector<double> commands;
  for (int i = 0; i < repetitions; ++i) {
    find.pattern()->setText(QString::fromStdString(query));
    const Clock::time_point start = Clock::now();
    find.StartFind();
    while (find.results()->rowCount() == 0 && find.Finding()) {
      QApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    QApplication::processEvents();
    find.results()->viewport()->repaint();
    rows.push_back(Seconds(start));
    if (find.results()->rowCount() == 0) {
      std::fprintf(stderr, "find_window_bench: nothing found for %s\n",
                   query.c_str());
      return 1;
    }
    find.StopFind();
    const double command = RunFind(program, file, query);
    if (command < 0) {
      std::fprintf(stderr, "find_window_bench: %s failed\n", program.c_str());
      return 1;
    }
    commands.push_back(command);
  }
  const double row = Median(rows);
  const double command = Median(commands);
  const double ratio = row / command;
  std::printf(
      "window's first row for %s: %.4f s; catalog find %.4f s; ratio %.2f "
      "(target 2)\n",
      query.c_str(), row, command, ratio);
  std::printf("window's first row: %s\n", ratio <= 2 ? "met" : "not met");
  return 0;
}
