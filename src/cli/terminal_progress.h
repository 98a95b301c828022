// How tabulon-list follows its walk: the folders read so far on standard
// error when that is a terminal, and each folder it could not read.
#ifndef TABULON_CLI_TERMINAL_PROGRESS_H_
#define TABULON_CLI_TERMINAL_PROGRESS_H_

#include <chrono>
#include <cstdio>
#include <set>
#include <string>
#include <string_view>

#include "platform/progress.h"

namespace tabulon::cli {

class TerminalProgress : public Progress {
 public:
  // Progress lines go to `err` only when `show_progress`, and never to a
  // dumb terminal (TERM unset, empty or "dumb").
  TerminalProgress(std::FILE* err, bool show_progress);

  void Begin(Work work) override;
  bool Step(std::string_view folder_path) override;
  void End() override;
  void CannotRead(std::string_view folder_path) override;

  // Whether some folder could not be read.
  bool AnyUnreadable() const { return !unreadable_.empty(); }

 private:
  void ClearLine();
  // The terminal's width, 80 where it does not say.
  int Columns() const;

  std::FILE* err_;
  bool show_progress_;
  Work work_ = Work::kWalk;
  long folders_ = 0;
  bool line_shown_ = false;
  std::chrono::steady_clock::time_point next_show_;
  std::set<std::string> unreadable_;
};

}  // namespace tabulon::cli

#endif  // TABULON_CLI_TERMINAL_PROGRESS_H_
