#include "ui_win32/win32_progress.h"

#include "platform/dialog_procedure.h"
#include "ui_win32/resource_ids.h"
#include "ui_win32/wide_text.h"

namespace tabulon::win32 {
namespace {

bool IsInput(UINT message) {
  return (message >= WM_KEYFIRST && message <= WM_KEYLAST) ||
         (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) ||
         message == WM_DROPFILES;
}

// Drops the input queued for the program, the keys and clicks given while
// the work ran.
void DropQueuedInput() {
  MSG message{};
  while (PeekMessageW(&message, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) {
  }
  while (
      PeekMessageW(&message, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) {
  }
}

}  // namespace

Win32Progress::~Win32Progress() {
  if (dialog_) DestroyWindow(dialog_);
}

void Win32Progress::Begin(Work work) {
  if (depth_++ > 0) return;
  work_ = work;
  folders_ = 0;
  current_.clear();
  cancelled_ = false;
  started_ = GetTickCount();
  since_events_ = started_;
  SetDrawing(false);
}

bool Win32Progress::Step(std::string_view folder_path) {
  ++folders_;
  if (ShouldStop()) return false;
  const DWORD now = GetTickCount();
  if (now - since_events_ < events_every_) return true;
  current_.assign(folder_path);
  if (!dialog_ && now - started_ >= show_after_) Show();
  if (dialog_) Refresh();
  Pump();
  since_events_ = GetTickCount();
  return !ShouldStop();
}

void Win32Progress::End() {
  if (depth_ == 0 || --depth_ > 0) return;
  SetDrawing(true);
  const bool long_work = GetTickCount() - started_ >= show_after_;
  if (dialog_) {
    EnableWindow(owner_, TRUE);
    DestroyWindow(dialog_);
    dialog_ = nullptr;
  }
  if (cursor_set_) {
    SetCursor(cursor_before_);
    cursor_set_ = false;
  }
  // Keys typed during a short piece of work are typing ahead; during a long
  // one they were meant for a window that did not answer.
  if (long_work) DropQueuedInput();
  if (quit_) PostMessageW(owner_, WM_CLOSE, 0, 0);
}

bool Win32Progress::ShouldStop() const { return quit_ || cancelled_; }

void Win32Progress::SetDrawing(bool on) {
  for (HWND pane : held_) {
    if (!on) SendMessageW(pane, WM_SETREDRAW, FALSE, 0);
    // The window's own answer takes its visible style away, so that what
    // changes meanwhile is not drawn: Wine's tree control, told alone,
    // draws its scroll bars at every insert, a dozen times a folder.
    DefWindowProcW(pane, WM_SETREDRAW, on ? TRUE : FALSE, 0);
    if (on) {
      SendMessageW(pane, WM_SETREDRAW, TRUE, 0);
      RedrawWindow(pane, nullptr, nullptr,
                   RDW_ERASE | RDW_FRAME | RDW_INVALIDATE | RDW_ALLCHILDREN);
    }
  }
}

INT_PTR CALLBACK Win32Progress::DialogProc(HWND dialog, UINT message,
                                           WPARAM wparam, LPARAM lparam) {
  if (message == WM_INITDIALOG) {
    SetWindowLongPtrW(dialog, DWLP_USER, lparam);
    return TRUE;
  }
  auto* self =
      reinterpret_cast<Win32Progress*>(GetWindowLongPtrW(dialog, DWLP_USER));
  if (!self) return FALSE;
  // Cancel, Esc and the close box.
  if ((message == WM_COMMAND && LOWORD(wparam) == IDCANCEL) ||
      message == WM_CLOSE) {
    self->cancelled_ = true;
    return TRUE;
  }
  return FALSE;
}

void Win32Progress::Show() {
  dialog_ =
      CreateDialogParamW(instance_, MAKEINTRESOURCEW(IDD_PROGRESS), owner_,
                         DialogProc, reinterpret_cast<LPARAM>(this));
  if (!dialog_) return;
  const bool walk = work_ == Work::kWalk;
  SetDlgItemTextW(dialog_, IDC_PROGRESS_WHAT,
                  walk ? L"Reading folders..." : L"Making the listing...");
  Refresh();
  // Over the middle of the main window.
  RECT owner{}, own{};
  GetWindowRect(owner_, &owner);
  GetWindowRect(dialog_, &own);
  SetWindowPos(dialog_, nullptr,
               (owner.left + owner.right - (own.right - own.left)) / 2,
               (owner.top + owner.bottom - (own.bottom - own.top)) / 2, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER);
  EnableWindow(owner_, FALSE);
  ShowWindow(dialog_, SW_SHOW);
  UpdateWindow(dialog_);
  if (!cursor_set_) {
    cursor_before_ = SetCursor(LoadCursorW(nullptr, MAKEINTRESOURCEW(32514)));
    cursor_set_ = true;
  }
}

void Win32Progress::Refresh() {
  const bool walk = work_ == Work::kWalk;
  const std::wstring count = (walk ? L"Folders read: " : L"Folders listed: ") +
                             std::to_wstring(folders_);
  SetDlgItemTextW(dialog_, IDC_PROGRESS_COUNT, count.c_str());
  SetDlgItemTextW(dialog_, IDC_PROGRESS_FOLDER, Widen(current_).c_str());
}

void Win32Progress::Pump() {
  MSG message{};
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      // For the loop that runs once the work is over.
      quit_ = true;
      PostQuitMessage(static_cast<int>(message.wParam));
      return;
    }
    const bool for_window =
        dialog_ && (message.hwnd == dialog_ || IsChild(dialog_, message.hwnd));
    if (IsInput(message.message) && !for_window) {
      if (message.message == WM_KEYDOWN &&
          message.wParam == static_cast<WPARAM>(VK_ESCAPE)) {
        cancelled_ = true;
      }
      continue;
    }
    if (dialog_ && IsDialogMessageW(dialog_, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  if (cursor_set_) SetCursor(LoadCursorW(nullptr, MAKEINTRESOURCEW(32514)));
}

}  // namespace tabulon::win32
