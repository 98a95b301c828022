// What the Options dialog keeps between openings.
#ifndef TABULON_STATE_OPTIONS_DIALOG_STATE_H_
#define TABULON_STATE_OPTIONS_DIALOG_STATE_H_

#include <cstdint>

namespace tabulon {

struct OptionsDialogState {
  std::int32_t TypedEntryPending = 0;
  // "Remember settings between runs": off, and nothing is kept.
  std::int32_t RememberSettings = 0;
};

}  // namespace tabulon

#endif  // TABULON_STATE_OPTIONS_DIALOG_STATE_H_
