// The small window that shows while a walk or a rebuild runs long, with the
// wait cursor: folders read so far, the one being read, and Cancel. While
// any such work runs, input to the main window is dropped, so that clicks
// and keys given meanwhile do not act once it is over.
#ifndef TABULON_UI_WIN32_WIN32_PROGRESS_H_
#define TABULON_UI_WIN32_WIN32_PROGRESS_H_

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/progress.h"
#include "ui_win32/windows_api.h"

namespace tabulon::win32 {

class Win32Progress : public Progress {
 public:
  Win32Progress(HWND owner, HINSTANCE instance)
      : owner_(owner), instance_(instance) {}
  ~Win32Progress() override;

  void Begin(Work work) override;
  bool Step(std::string_view folder_path) override;
  void End() override;

  // The program is to end: every work stops at its next folder, and the
  // owner is told WM_CLOSE again once the work is over.
  void RequestQuit() { quit_ = true; }
  bool Busy() const { return depth_ > 0; }
  // The window, while it shows; null otherwise.
  HWND Window() const { return dialog_; }

  // A pane not drawn while work runs, and drawn again once it is over.
  void HoldDrawing(HWND pane) { held_.push_back(pane); }

  // How long work runs before the window shows, in milliseconds.
  void SetShowAfter(DWORD milliseconds) { show_after_ = milliseconds; }

 private:
  bool ShouldStop() const;
  void SetDrawing(bool on);
  void Show();
  void Refresh();
  // Runs what is queued, the window's messages and drawing; input for the
  // rest of the program goes, but Esc stops the work.
  void Pump();
  static INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wparam,
                                     LPARAM lparam);

  HWND owner_;
  HINSTANCE instance_;
  HWND dialog_ = nullptr;
  DWORD started_ = 0;
  DWORD since_events_ = 0;
  DWORD show_after_ = 500;
  // Often enough to draw and to answer a close within a second, rare enough
  // to cost the work nothing.
  DWORD events_every_ = 100;
  Work work_ = Work::kWalk;
  int depth_ = 0;
  long folders_ = 0;
  std::string current_;
  bool cancelled_ = false;
  bool quit_ = false;
  std::vector<HWND> held_;
  HCURSOR cursor_before_ = nullptr;
  bool cursor_set_ = false;
};

}  // namespace tabulon::win32

#endif  // TABULON_UI_WIN32_WIN32_PROGRESS_H_
