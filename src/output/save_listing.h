// Saving the listing as rich text.
#ifndef TABULON_OUTPUT_SAVE_LISTING_H_
#define TABULON_OUTPUT_SAVE_LISTING_H_

#include <string>

namespace tabulon {

struct App;

struct SaveState {
  // The folder the save dialog opens in; empty until set at start-up to the
  // user's documents folder.
  std::string LastSaveFolder;
};

void SaveListingAs(App& app);

}  // namespace tabulon

#endif  // TABULON_OUTPUT_SAVE_LISTING_H_
