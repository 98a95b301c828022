// Saving the listing as rich text.
#ifndef TABULON_OUTPUT_SAVE_LISTING_H_
#define TABULON_OUTPUT_SAVE_LISTING_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "formats/data_writers.h"
#include "formats/format_table.h"
#include "state/contexts.h"
#include "state/save_state.h"

namespace tabulon {

class OutputFile;

// Blocks of RTF handed to StreamOutToFile, as the listing pane streams them.
inline constexpr std::size_t kStreamBlockSize = 4096;

// A filter of the save dialog and the format it writes.
struct SaveFilter {
  std::string text;
  std::string pattern;
  const Format* format;
  bool align_text = false;
};

// Those of the table of formats, each row's own filter then its extra ones:
// the three filters of the rich-text save first, which all write RTF.
const std::vector<SaveFilter>& SaveFilters();

void SaveListingAs(const SaveContext& ctx);

// The listing in a format: the documents from the listing pane as it
// stands, the data from the listed folders on disk.
// The format is a document or data one. With `csv_raw`, CSV fields are
// written as they are, even those a spreadsheet would take for formulas;
// with `align_text`, plain text is padded into columns; `paper` is the
// paper chosen for the RTF ("a4", "letter"), empty for none.
std::string ListingBytes(const SaveContext& ctx, const Format& format,
                         bool csv_raw = false, bool align_text = false,
                         std::string_view paper = {});
// The same bytes, in the parts they were made in.
TextParts ListingParts(const SaveContext& ctx, const Format& format,
                       bool csv_raw = false, bool align_text = false,
                       std::string_view paper = {});

// `path` with the extension of `pattern` ("*.ext") appended when its last
// element has none; `fallback` for a pattern of every name.
std::string WithExtension(const std::string& path, const std::string& pattern,
                          const std::string& fallback, char separator);

// The format a save to `path` writes: the one its typed extension names
// (letter case aside) among the filters' patterns; where formats share the
// extension, the chosen filter's if it is one of them, else the first;
// without such an extension, the chosen filter's. So "T:\typed.odt" with
// the Rich Text filter is OpenDocument.
const Format& SaveFormatFor(const std::string& path, const SaveFilter& chosen,
                            char separator);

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
