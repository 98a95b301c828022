#include "ui_win32/options_window.h"

#include <algorithm>
#include <string>
#include <vector>

#include "options/details_dialog.h"
#include "ui_win32/wide_text.h"

namespace tabulon::win32 {
namespace {

// A dialog's hot keys are its own: a key counts only while the dialog's
// modal loop has a message for the dialog or one of its controls, so the
// key keeps its ordinary meaning in a message box the dialog shows (Enter
// answers the question) and in every other program.
struct HotKey {
  HWND dialog;
  int id;
  WPARAM key;
};

// In order of registration; a dialog and an id together occur at most once.
std::vector<HotKey> hot_keys;
HHOOK hot_key_hook = nullptr;

LRESULT CALLBACK HotKeyFilter(int code, WPARAM wparam, LPARAM lparam) {
  auto* message = reinterpret_cast<MSG*>(lparam);
  if (code == MSGF_DIALOGBOX && message->message == WM_KEYDOWN &&
      message->hwnd != nullptr) {
    // The key press is addressed to the control with the focus, so climb to its top-level window.
    // GA_ROOT follows parents, not owners: a message box owned by the dialog is its own root and
    // does not match.
    HWND root = GetAncestor(message->hwnd, GA_ROOT);
    for (const HotKey& hot_key : hot_keys) {
      if (hot_key.dialog == root && hot_key.key == message->wParam) {
        // The handler runs inside this call and may add or remove hot keys, which invalidates the
        // loop's iterator, so the loop must not go on afterwards.
        SendMessageW(hot_key.dialog, WM_HOTKEY, static_cast<WPARAM>(hot_key.id),
                     0);
        // TRUE marks the message as handled; otherwise the dialog would also act on the key, for
        // instance Enter on its default button.
        return TRUE;
      }
    }
  }
  return CallNextHookEx(hot_key_hook, code, wparam, lparam);
}

// Refuses an id the dialog already uses. The same key under two ids is accepted, and the filter
// then reports the one registered first.
bool AddHotKey(HWND dialog, int id, int key) {
  for (const HotKey& hot_key : hot_keys) {
    if (hot_key.dialog == dialog && hot_key.id == id) return false;
  }
  if (!hot_key_hook) {
    hot_key_hook = SetWindowsHookExW(WH_MSGFILTER, HotKeyFilter, nullptr,
                                     GetCurrentThreadId());
    if (!hot_key_hook) return false;
  }
  hot_keys.push_back({dialog, id, static_cast<WPARAM>(key)});
  return true;
}

// Removes at most one key; a negative id matches any key of the dialog. Real ids must therefore
// not be negative.
bool RemoveHotKey(HWND dialog, int id) {
  auto found = std::find_if(
      hot_keys.begin(), hot_keys.end(), [&](const HotKey& hot_key) {
        return hot_key.dialog == dialog && (id < 0 || hot_key.id == id);
      });
  if (found == hot_keys.end()) return false;
  hot_keys.erase(found);
  if (hot_keys.empty() && hot_key_hook) {
    UnhookWindowsHookEx(hot_key_hook);
    hot_key_hook = nullptr;
  }
  return true;
}

// The controls of one open dialog, addressed by identifier.
class DialogWindow : public DialogControls {
 public:
  DialogWindow(HWND dialog, DialogProcedure& procedure)
      : dialog_(dialog), procedure_(procedure) {}

  DialogProcedure& Procedure() { return procedure_; }

  int GetCheck(int id) const override {
    return static_cast<int>(IsDlgButtonChecked(dialog_, id));
  }
  void SetCheck(int id, int state) override {
    CheckDlgButton(dialog_, id, static_cast<UINT>(state));
  }
  int AddString(int id, std::string_view text) override {
    const std::wstring wide = Widen(text);
    return static_cast<int>(
        Send(id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide.c_str())));
  }
  // The message answers with the number of entries left, 0 after the last one, so success is
  // tested against CB_ERR and not against zero.
  bool DeleteString(int id, int index) override {
    return Send(id, CB_DELETESTRING, static_cast<WPARAM>(index), 0) != CB_ERR;
  }
  int GetCount(int id) const override {
    return static_cast<int>(Send(id, CB_GETCOUNT, 0, 0));
  }
  int GetCurSel(int id) const override {
    return static_cast<int>(Send(id, CB_GETCURSEL, 0, 0));
  }
  // An index of -1 clears the selection, but the control answers CB_ERR to that too, so the result
  // is false.
  bool SetCurSel(int id, int index) override {
    return Send(id, CB_SETCURSEL, static_cast<WPARAM>(index), 0) != CB_ERR;
  }
  std::optional<std::string> GetLBText(int id, int index) const override {
    const LRESULT length =
        Send(id, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length == CB_ERR) return std::nullopt;
    // The length leaves out the closing null, which the control writes as well: "abc" needs 4
    // units, and the resize below cuts back to 3.
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const LRESULT got = Send(id, CB_GETLBTEXT, static_cast<WPARAM>(index),
                             reinterpret_cast<LPARAM>(text.data()));
    if (got == CB_ERR) return std::nullopt;
    text.resize(static_cast<std::size_t>(got));
    return Narrow(text);
  }
  std::string GetText(int id) const override {
    HWND control = GetDlgItem(dialog_, id);
    std::wstring text(
        static_cast<std::size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
    return Narrow(text);
  }
  void SetText(int id, std::string_view text) override {
    SetWindowTextW(GetDlgItem(dialog_, id), Widen(text).c_str());
  }
  // The two positions travel as 16-bit halves. An end of -1 becomes 0xFFFF, which selects to the
  // end of the text.
  void SetEditSel(int id, int start, int end) override {
    Send(id, CB_SETEDITSEL, 0,
         MAKELPARAM(static_cast<WORD>(start), static_cast<WORD>(end)));
  }
  bool RegisterHotKey(int hot_key_id, int virtual_key) override {
    return AddHotKey(dialog_, hot_key_id, virtual_key);
  }
  bool UnregisterHotKey(int hot_key_id) override {
    return RemoveHotKey(dialog_, hot_key_id);
  }
  // This only marks the dialog as ended; the window is destroyed after the current message
  // returns, so a handler may still use its controls after the call.
  void EndDialog(std::intptr_t result) override {
    ::EndDialog(dialog_, result);
  }

 private:
  LRESULT Send(int id, UINT message, WPARAM wparam, LPARAM lparam) const {
    return SendDlgItemMessageW(dialog_, id, message, wparam, lparam);
  }

  HWND dialog_;
  DialogProcedure& procedure_;
};

// A box usable only while another is checked, as in the Qt dialogs.
struct DependentBox {
  int controller;
  int dependent;
};
constexpr DependentBox kDependentBoxes[] = {{kTotalsBox, kSubTreeTotalsBox}};

void EnableDependentBoxes(HWND dialog) {
  for (const DependentBox& box : kDependentBoxes) {
    HWND dependent = GetDlgItem(dialog, box.dependent);
    if (dependent && GetDlgItem(dialog, box.controller)) {
      EnableWindow(dependent,
                   IsDlgButtonChecked(dialog, box.controller) == BST_CHECKED);
    }
  }
}

INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wparam,
                            LPARAM lparam) {
  auto* window =
      reinterpret_cast<DialogWindow*>(GetWindowLongPtrW(dialog, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG: {
      auto* procedure = reinterpret_cast<DialogProcedure*>(lparam);
      window = new DialogWindow(dialog, *procedure);
      SetWindowLongPtrW(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(window));
      procedure->OnInitDialog(*window);
      EnableDependentBoxes(dialog);
      return TRUE;
    }
    case WM_COMMAND:
      if (!window) return FALSE;
      // Esc in a dialog without a Cancel of that number and without hot keys
      // of its own closes it as its close box does.
      if (LOWORD(wparam) == IDCANCEL && !GetDlgItem(dialog, IDCANCEL) &&
          std::none_of(
              hot_keys.begin(), hot_keys.end(),
              [dialog](const HotKey& key) { return key.dialog == dialog; })) {
        window->Procedure().OnClose(*window);
        return TRUE;
      }
      window->Procedure().OnCommand(*window, LOWORD(wparam), HIWORD(wparam));
      if (IsWindow(dialog)) EnableDependentBoxes(dialog);
      return TRUE;
    case WM_CLOSE:
      if (!window) return FALSE;
      window->Procedure().OnClose(*window);
      return TRUE;
    case WM_HOTKEY:
      if (!window) return FALSE;
      window->Procedure().OnHotKey(*window, static_cast<int>(wparam));
      return TRUE;
    case WM_NCDESTROY:
      // Keys a procedure left registered go with its window.
      while (RemoveHotKey(dialog, -1)) {
      }
      delete window;
      SetWindowLongPtrW(dialog, DWLP_USER, 0);
      return FALSE;
    default:
      return FALSE;
  }
}

}  // namespace

// Blocks until the dialog ends; the procedure is only borrowed and must live that long.
std::intptr_t RunDialogTemplate(HINSTANCE instance, HWND owner, int resource_id,
                                DialogProcedure& procedure) {
  return DialogBoxParamW(instance, MAKEINTRESOURCEW(resource_id), owner,
                         DialogProc, reinterpret_cast<LPARAM>(&procedure));
}

}  // namespace tabulon::win32
