// The controls of a dialog as its procedure sees them, addressed by control
// identifier, and the procedure that a dialog feeds its events to.
#ifndef TABULON_PLATFORM_DIALOG_PROCEDURE_H_
#define TABULON_PLATFORM_DIALOG_PROCEDURE_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tabulon {

// Check box states (BM_GETCHECK, BM_SETCHECK).
inline constexpr int BST_UNCHECKED = 0;
inline constexpr int BST_CHECKED = 1;

// Notification codes of WM_COMMAND; 0 is a click on a button.
inline constexpr int BN_CLICKED = 0;
inline constexpr int CBN_SELCHANGE = 1;
inline constexpr int CBN_EDITCHANGE = 5;

// The combo box's answer for "no such entry" or "no selection".
inline constexpr int CB_ERR = -1;

// Virtual keys a dialog binds as hot keys.
inline constexpr int VK_RETURN = 0x0D;
inline constexpr int VK_ESCAPE = 0x1B;

class DialogControls {
 public:
  virtual ~DialogControls() = default;

  // Check boxes.
  virtual int GetCheck(int id) const = 0;
  virtual void SetCheck(int id, int state) = 0;

  // A combo box's list. AddString appends and returns the new entry's
  // position, or CB_ERR.
  virtual int AddString(int id, std::string_view text) = 0;
  // Deletes an entry; the edit field keeps its text, and deleting the
  // selected entry leaves no entry selected. False for a bad position.
  virtual bool DeleteString(int id, int index) = 0;
  virtual int GetCount(int id) const = 0;
  // The selected entry's position, or CB_ERR.
  virtual int GetCurSel(int id) const = 0;
  // Selects an entry and shows its text in the edit field. A position that
  // is not an entry's selects none, clears the edit field and gives false.
  virtual bool SetCurSel(int id, int index) = 0;
  // An entry's text, or nothing for a bad position.
  virtual std::optional<std::string> GetLBText(int id, int index) const = 0;

  // A combo box's edit field or an edit control: its whole text, and the
  // selection within it (end -1 is the end of the text).
  virtual std::string GetText(int id) const = 0;
  virtual void SetText(int id, std::string_view text) = 0;
  virtual void SetEditSel(int id, int start, int end) = 0;

  // Binds a key without modifiers to the dialog while it is open; its
  // presses come to DialogProcedure::OnHotKey with the id.
  virtual bool RegisterHotKey(int hot_key_id, int virtual_key) = 0;
  virtual bool UnregisterHotKey(int hot_key_id) = 0;

  // Ends the modal dialog; DialogBox returns the result.
  virtual void EndDialog(std::intptr_t result) = 0;
};

// A dialog's procedure: one handler per message it handles.
class DialogProcedure {
 public:
  virtual ~DialogProcedure() = default;
  // WM_INITDIALOG: the controls exist, the dialog is not yet shown.
  virtual void OnInitDialog(DialogControls& controls) = 0;
  // WM_COMMAND from a control, with its notification code.
  virtual void OnCommand(DialogControls& controls, int control_id,
                         int notification_code) = 0;
  // WM_CLOSE.
  virtual void OnClose(DialogControls& controls) = 0;
  // WM_HOTKEY.
  virtual void OnHotKey(DialogControls& controls, int hot_key_id) = 0;
};

}  // namespace tabulon

#endif  // TABULON_PLATFORM_DIALOG_PROCEDURE_H_
