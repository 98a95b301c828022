// The one table of the formats a listing can be written in. Save As offers
// its filters, tabulon-list takes its names after --format and lists them in
// --help, and the shell completions and manual page are made from that help:
// a new format is a row here and its writer.
#ifndef TABULON_FORMATS_FORMAT_TABLE_H_
#define TABULON_FORMATS_FORMAT_TABLE_H_

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "formats/data_writers.h"
#include "formats/listed_files.h"
#include "platform/rich_text.h"
#include "state/detail_options.h"

namespace tabulon {

enum class FormatKind {
  // From the listing as it stands in the pane, hand edits included.
  kDocument,
  // From the listed folders on disk.
  kData,
  // The printed pages, made by printing, not by a writer of this table.
  kPages,
};

// What a writer reads: a document format the listing and its folder
// style, a data format the pattern and the listed files.
struct WriterInput {
  const RichDocument* document = nullptr;
  const CHARFORMAT* folder_style = nullptr;
  const std::string* pattern = nullptr;
  const std::vector<FolderRecord>* folders = nullptr;
  // CSV fields as they are, even those a spreadsheet would run.
  bool csv_raw = false;
  // Plain text padded into columns for a terminal.
  bool align_text = false;
  // The paper chosen, "a4" or "letter", for a format that names one (RTF);
  // empty when none was.
  std::string_view paper = {};
  // And where a data format shows them as the listing does: the drives
  // the folders are on, the details beside each name, the separator.
  const std::vector<std::string>* drives = nullptr;
  const std::vector<DetailColumn>* columns = nullptr;
  // A document format: the details the listing was made with, for the
  // headings of its columns.
  const DetailOptions* details = nullptr;
  // A data format: the skip list beside the pattern.
  const std::string* skip = nullptr;
  char separator = '/';
};

using FormatWriter = TextParts (*)(const WriterInput& input);
// The same bytes as the writer's, made from the pane a paragraph at a time
// and handed to `sink` in pieces: a large listing costs no copy of itself.
// `input` as for the writer, but without the document.
using DocumentStreamer =
    bool (*)(const RichText& source, const WriterInput& input,
             const std::function<bool(std::string_view)>& sink);

// A further filter of Save As that writes a row's format.
struct ExtraFilter {
  std::string_view text;
  std::string_view pattern;
  // Plain text padded into columns (WriterInput::align_text).
  bool align_text = false;
};

struct Format {
  // The value of --format.
  std::string_view name;
  // Its lines under "Formats" in tabulon-list --help, '\n' between them.
  std::string_view help;
  // The text of its Save As filter, whose pattern is "*." and the
  // extension; empty for a format Save As does not offer.
  std::string_view filter_text;
  std::string_view extension;
  FormatKind kind;
  // Null for kPages.
  FormatWriter writer;
  // For bytes that would only garble a terminal, what they are called when
  // tabulon-list declines to write them to one; empty for text.
  std::string_view binary_name = {};
  // Filters after its own that write the same format.
  std::span<const ExtraFilter> extra_filters = {};
  // Null where the format is made whole.
  DocumentStreamer streamer = nullptr;
};

// In the order Save As offers them.
std::span<const Format> Formats();

// The row of a --format name, exactly as spelt; null for none.
const Format* FormatNamed(std::string_view name);

}  // namespace tabulon

#endif  // TABULON_FORMATS_FORMAT_TABLE_H_
