#include "cli/terminal_progress.h"

#include "cli/arguments.h"
#include "cli/folder_chains.h"
#include "text/utf8.h"

namespace tabulon::cli {
namespace {

constexpr auto kShowEvery = std::chrono::milliseconds(100);
// What of the folder fits on a narrow terminal beside the count.
constexpr std::size_t kShownBytes = 50;

}  // namespace

TerminalProgress::TerminalProgress(std::FILE* err, bool show_progress)
    : err_(err), show_progress_(show_progress) {}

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
  // The end of the path says most; cut between characters.
  std::string_view tail = folder_path;
  if (tail.size() > kShownBytes) {
    std::size_t from = tail.size() - kShownBytes;
    while (from < tail.size() && IsContinuationByte(tail[from])) ++from;
    tail.remove_prefix(from);
  }
  std::string shown;
  for (char c : tail) {
    // A control character would move the cursor.
    shown += static_cast<unsigned char>(c) < 0x20 ? '?' : c;
  }
  std::fprintf(err_, "\r\033[K%s: %ld folders %s ...%s", kProgramName, folders_,
               work_ == Work::kWalk ? "read" : "listed", shown.c_str());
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
  Complain("cannot list '" + path + "'" + (why.empty() ? "" : ": " + why));
}

void TerminalProgress::ClearLine() {
  if (!line_shown_) return;
  std::fputs("\r\033[K", err_);
  std::fflush(err_);
  line_shown_ = false;
}

}  // namespace tabulon::cli
