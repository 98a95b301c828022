#include "cli/terminal_progress.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "cli/arguments.h"
#include "cli/folder_chains.h"
#include "text/messages.h"
#include "text/terminal_text.h"
#include "text/utf8.h"

#ifndef _WIN32
#include <sys/ioctl.h>
#include <unistd.h>
#endif

namespace tabulon::cli {
namespace {

constexpr auto kShowEvery = std::chrono::milliseconds(100);

// A terminal that cannot move its cursor back: a line drawn over and over
// would only pile up there.
bool DumbTerminal() {
#ifdef _WIN32
  return false;
#else
  const char* term = std::getenv("TERM");
  return term == nullptr || *term == '\0' || std::strcmp(term, "dumb") == 0;
#endif
}

// Columns a character takes on a terminal: two for the wide ones of East
// Asian scripts and emoji, else one.
int CharColumns(char32_t c) {
  const bool wide =
      (c >= 0x1100 && c <= 0x115F) ||
      (c >= 0x2E80 && c <= 0xA4CF && c != 0x303F) ||
      (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
      (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
      (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x1F300 && c <= 0x1F64F) ||
      (c >= 0x1F900 && c <= 0x1F9FF) || (c >= 0x20000 && c <= 0x3FFFD);
  return wide ? 2 : 1;
}

// The end of `text` that takes at most `columns`, cut between characters.
std::string_view TailWithin(std::string_view text, int columns) {
  std::vector<std::size_t> starts;
  std::vector<int> widths;
  for (std::size_t pos = 0; pos < text.size();) {
    const TextUnit unit = DecodeUnitAt(text, pos);
    starts.push_back(pos);
    widths.push_back(CharColumns(unit.code_point));
    pos += unit.length;
  }
  std::size_t from = text.size();
  for (std::size_t i = starts.size(); i-- > 0;) {
    if (widths[i] > columns) break;
    columns -= widths[i];
    from = starts[i];
  }
  return text.substr(from);
}

}  // namespace

TerminalProgress::TerminalProgress(std::FILE* err, bool show_progress)
    : err_(err), show_progress_(show_progress && !DumbTerminal()) {}

int TerminalProgress::Columns() const {
#ifndef _WIN32
  winsize size = {};
  if (ioctl(fileno(err_), TIOCGWINSZ, &size) == 0 && size.ws_col > 0) {
    return size.ws_col;
  }
#endif
  return 80;
}

void TerminalProgress::Begin(Work work) {
  work_ = work;
  folders_ = 0;
  // The first folder at once, so a watcher knows what runs.
  next_show_ = std::chrono::steady_clock::now();
}

bool TerminalProgress::Step(std::string_view folder_path) {
  ++folders_;
  if (!show_progress_) return true;
  const auto now = std::chrono::steady_clock::now();
  if (now < next_show_) return true;
  next_show_ = now + kShowEvery;
  // One line short of the width, so the terminal never wraps it: the count,
  // then as much of the end of the path as fits, which says most. A control
  // character would move the cursor: it shows as an escape.
  const int columns = Columns() - 1;
  const std::string count = std::to_string(folders_);
  std::string line =
      std::string(kProgramName) + ": " +
      Fill(work_ == Work::kWalk
               ? TrN("%s folder read", "%s folders read", folders_)
               : TrN("%s folder listed", "%s folders listed", folders_),
           {count});
  if (static_cast<int>(line.size()) > columns) {
    line.resize(static_cast<std::size_t>(std::max(columns, 0)));
  } else {
    const std::string path = EscapeControls(folder_path);
    const int room = columns - static_cast<int>(line.size()) - 4;
    const std::string_view tail = TailWithin(path, std::max(room, 0));
    if (!tail.empty()) line += " ..." + std::string(tail);
  }
  std::fprintf(err_, "\r\033[K%s", line.c_str());
  std::fflush(err_);
  line_shown_ = true;
  return true;
}

void TerminalProgress::End() { ClearLine(); }

void TerminalProgress::CannotRead(std::string_view folder_path) {
  if (!unreadable_.emplace(folder_path).second) return;
  ClearLine();
  std::string path(folder_path);
  const std::string why = UnreadableReason(path);
  // Named as a FOLDER given is: without the separator at its end.
  if (path.size() > 1 && (path.back() == '/' || path.back() == '\\')) {
    path.pop_back();
  }
  Complain(why.empty() ? Fill(Tr("cannot list '%s'"), {path})
                       : Fill(Tr("cannot list '%s': %s"), {path, why}));
}

void TerminalProgress::ClearLine() {
  if (!line_shown_) return;
  std::fputs("\r\033[K", err_);
  std::fflush(err_);
  line_shown_ = false;
}

}  // namespace tabulon::cli
