// What Save As keeps between saves.
#ifndef TABULON_STATE_SAVE_STATE_H_
#define TABULON_STATE_SAVE_STATE_H_

#include <string>

namespace tabulon {

struct SaveState {
  // The folder the save dialog opens in: the folder of the last file a save
  // created. Empty at first, and the dialog then opens in the user's
  // documents folder.
  std::string LastSaveFolder;
  // The --format name of the filter the dialog shows first, as a preset
  // chose it; empty: the first filter.
  std::string Format;
};

}  // namespace tabulon

#endif  // TABULON_STATE_SAVE_STATE_H_
