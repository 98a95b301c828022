// Saving the listing as rich text.
#ifndef TABULON_OUTPUT_SAVE_LISTING_H_
#define TABULON_OUTPUT_SAVE_LISTING_H_

#include <cstddef>
#include <cstdint>
#include <string>

namespace tabulon {

struct App;
class OutputFile;

// Blocks of RTF handed to StreamOutToFile, as the listing pane streams them.
inline constexpr std::size_t kStreamBlockSize = 4096;

struct SaveState {
  // The folder the save dialog opens in: the folder of the last file a save
  // created. Empty at first, and the dialog then opens in the user's
  // documents folder.
  std::string LastSaveFolder;
};

void SaveListingAs(App& app);

// PathRemoveFileSpecA: the path without its last element and the separator
// before it; a drive's root keeps its separator.
std::string PathRemoveFileSpec(const std::string& path, char separator);

// The stream-out callback: writes `count` bytes of `buffer` to the file in
// `cookie`, sets `written`, and returns 0 to go on or 1 when the write
// failed.
std::uint32_t StreamOutToFile(OutputFile* cookie, const char* buffer,
                              std::int32_t count, std::int32_t& written);

}  // namespace tabulon

#endif  // TABULON_OUTPUT_SAVE_LISTING_H_
