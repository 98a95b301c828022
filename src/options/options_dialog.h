// The Options dialog's logic, over the dialog's controls by identifier.
#ifndef TABULON_OPTIONS_OPTIONS_DIALOG_H_
#define TABULON_OPTIONS_OPTIONS_DIALOG_H_

#include <cstdint>

namespace tabulon {

struct App;

inline constexpr int kOptionsDialogResource = 1001;

struct OptionsDialogState {
  std::int32_t TypedEntryPending = 0;
};

// Runs the Options dialog modally (command 3).
void RunOptionsDialog(App& app);

}  // namespace tabulon

#endif  // TABULON_OPTIONS_OPTIONS_DIALOG_H_
