// Dialog controls held in memory, with the platform's rules for check boxes
// and an unsorted drop-down combo box, and helpers that act as the user
// does: each action sends the procedure the message the control would.
#ifndef TABULON_TESTS_OPTIONS_MEMORY_DIALOG_CONTROLS_H_
#define TABULON_TESTS_OPTIONS_MEMORY_DIALOG_CONTROLS_H_

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dialog_procedure.h"

namespace tabulon::testing {

class MemoryDialogControls : public DialogControls {
 public:
  // The one combo box of a dialog, its list and edit field.
  struct Combo {
    std::vector<std::string> entries;
    int selection = CB_ERR;
    std::string edit_text;
  };

  // Without a procedure, for operations that only fill the controls.
  MemoryDialogControls() : procedure_(NoProcedure()) {}
  explicit MemoryDialogControls(DialogProcedure& procedure)
      : procedure_(procedure) {}

  int GetCheck(int id) const override {
    auto found = checks.find(id);
    return found == checks.end() ? BST_UNCHECKED : found->second;
  }
  void SetCheck(int id, int state) override { checks[id] = state; }

  int AddString(int id, std::string_view text) override {
    Combo& box = combos[id];
    box.entries.emplace_back(text);
    return static_cast<int>(box.entries.size()) - 1;
  }
  bool DeleteString(int id, int index) override {
    Combo& box = combos[id];
    if (!Valid(box, index)) return false;
    box.entries.erase(box.entries.begin() + index);
    if (box.selection == index) {
      box.selection = CB_ERR;
    } else if (box.selection > index) {
      --box.selection;
    }
    return true;
  }
  int GetCount(int id) const override {
    auto found = combos.find(id);
    return found == combos.end()
               ? 0
               : static_cast<int>(found->second.entries.size());
  }
  int GetCurSel(int id) const override {
    auto found = combos.find(id);
    return found == combos.end() ? CB_ERR : found->second.selection;
  }
  bool SetCurSel(int id, int index) override {
    Combo& box = combos[id];
    if (!Valid(box, index)) {
      box.selection = CB_ERR;
      box.edit_text.clear();
      return false;
    }
    box.selection = index;
    box.edit_text = box.entries[static_cast<std::size_t>(index)];
    return true;
  }
  std::optional<std::string> GetLBText(int id, int index) const override {
    auto found = combos.find(id);
    if (found == combos.end() || !Valid(found->second, index)) {
      return std::nullopt;
    }
    return found->second.entries[static_cast<std::size_t>(index)];
  }

  std::string GetText(int id) const override {
    auto found = combos.find(id);
    return found == combos.end() ? std::string() : found->second.edit_text;
  }
  // An edit control is kept as a combo box without a list.
  void SetText(int id, std::string_view text) override {
    combos[id].edit_text = text;
  }
  void SetEditSel(int, int, int) override {}

  bool RegisterHotKey(int hot_key_id, int virtual_key) override {
    hot_keys[hot_key_id] = virtual_key;
    return true;
  }
  bool UnregisterHotKey(int hot_key_id) override {
    return hot_keys.erase(hot_key_id) > 0;
  }

  void EndDialog(std::intptr_t value) override {
    if (!result) result = value;
  }

  // The user's actions.
  void Open() { procedure_.OnInitDialog(*this); }
  void Type(int box, std::string_view text) {
    combos[box].edit_text = text;
    procedure_.OnCommand(*this, box, CBN_EDITCHANGE);
  }
  void Choose(int box, int index) {
    SetCurSel(box, index);
    procedure_.OnCommand(*this, box, CBN_SELCHANGE);
  }
  // A check box toggles itself before it reports the click.
  void ClickCheck(int id) {
    SetCheck(id, GetCheck(id) == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
    procedure_.OnCommand(*this, id, BN_CLICKED);
  }
  void ClickButton(int id) { procedure_.OnCommand(*this, id, BN_CLICKED); }
  // A key reaches the procedure only while it is bound.
  void PressKey(int virtual_key) {
    for (const auto& [id, key] : hot_keys) {
      if (key == virtual_key) {
        int hot_key_id = id;  // the procedure may unbind it
        procedure_.OnHotKey(*this, hot_key_id);
        return;
      }
    }
  }

  bool Ended() const { return result.has_value(); }

  std::map<int, int> checks;
  std::map<int, Combo> combos;
  std::map<int, int> hot_keys;
  std::optional<std::intptr_t> result;

 private:
  static DialogProcedure& NoProcedure() {
    struct Ignore : DialogProcedure {
      void OnInitDialog(DialogControls&) override {}
      void OnCommand(DialogControls&, int, int) override {}
      void OnClose(DialogControls&) override {}
      void OnHotKey(DialogControls&, int) override {}
    };
    static Ignore ignore;
    return ignore;
  }
  static bool Valid(const Combo& box, int index) {
    return index >= 0 && static_cast<std::size_t>(index) < box.entries.size();
  }

  DialogProcedure& procedure_;
};

}  // namespace tabulon::testing

#endif  // TABULON_TESTS_OPTIONS_MEMORY_DIALOG_CONTROLS_H_
