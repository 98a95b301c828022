// Writers of the listing as it stands in the pane, hand edits included,
// each carrying the runs' formats as far as its format can.
#ifndef TABULON_FORMATS_DOCUMENT_WRITERS_H_
#define TABULON_FORMATS_DOCUMENT_WRITERS_H_

#include <functional>
#include <string>
#include <vector>

#include "formats/paragraph_source.h"
#include "platform/rich_text.h"

namespace tabulon {

// One self-contained UTF-8 HTML5 page: a style sheet with one class per
// format and the listing as one preformatted block, a line per paragraph,
// laid out as in the window (no wrap on screen, wrapped on paper); no
// script and nothing from outside.
//
// A listing with details (lines with tab stops), given its folders' style,
// is a table per folder instead: the folder its caption, a heading cell per
// column from `headers`, the numbers aligned right, with `totals` each
// folder's last line in the foot and the listing's totals a table of their
// own; the title the first folder's name; headings repeated and no row
// split on paper.
std::string WriteHtml(const RichDocument& document,
                      const CHARFORMAT* folder_style = nullptr,
                      const std::vector<std::string>& headers = {},
                      bool totals = false);

// One line per paragraph, each ending in "\n" ("\r\n" on Windows); bytes
// as they are, but a newline or carriage return inside the text is U+2424
// or U+240D, and a tab that starts no cell (a line without tab stops)
// U+2409.
std::string WritePlainText(const RichDocument& document);
// The same bytes, made a line at a time from `source` and handed to `sink`
// in pieces of about a megabyte; false once the sink refuses one.
bool StreamPlainText(const RichText& source,
                     const std::function<bool(std::string_view)>& sink);

// The same for a terminal: the cells of the lines with details padded with
// spaces into columns by their display width, numbers flush right.
std::string WriteAlignedText(const RichDocument& document);

// Markdown: a paragraph in `folder_style` that starts with the header
// indent is a heading, the lines between headings a list; bold and italic
// runs keep their emphasis. Every character that Markdown would read as
// markup is escaped, so no name becomes a link, a heading or emphasis.
//
// A listing with details (lines with tab stops) is a heading per folder and
// its lines as a pipe table under `headers`, the numbers aligned right,
// escaped only where a CommonMark reader would read markup; with `totals`
// each folder's last line is its totals, in bold, and the listing's totals
// a table of their own at the end.
std::string WriteMarkdown(const RichDocument& document,
                          const CHARFORMAT& folder_style,
                          const std::vector<std::string>& headers = {},
                          bool totals = false);

// An OpenDocument Text file (.odt): one paragraph per paragraph, each run
// with its face, size, effects and colour.
std::string WriteOdt(const RichDocument& document);

// Each writer above made from `source` into `out`, a paragraph at a time:
// the same bytes, but a large listing needs no copy of itself or of the
// file. The pane is read twice or three times.
void WriteHtml(const ParagraphSource& source, PacedText& out,
               const CHARFORMAT* folder_style,
               const std::vector<std::string>& headers, bool totals);
void WriteAlignedText(const ParagraphSource& source, PacedText& out);
void WriteMarkdown(const ParagraphSource& source, PacedText& out,
                   const CHARFORMAT& folder_style,
                   const std::vector<std::string>& headers, bool totals);
void WriteOdt(const ParagraphSource& source, PacedText& out);

}  // namespace tabulon

#endif  // TABULON_FORMATS_DOCUMENT_WRITERS_H_
