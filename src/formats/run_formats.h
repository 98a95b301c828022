// What the document writers share about character formats: the table of
// the distinct formats a document uses, and their sizes and colours in the
// units of style sheets.
#ifndef TABULON_FORMATS_RUN_FORMATS_H_
#define TABULON_FORMATS_RUN_FORMATS_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "formats/paragraph_source.h"
#include "platform/rich_text.h"

namespace tabulon {

// The distinct formats in order of first use.
class FormatTable {
 public:
  std::size_t IndexOf(const CHARFORMAT& format);
  const std::vector<CHARFORMAT>& Formats() const { return formats_; }

 private:
  std::vector<CHARFORMAT> formats_;
  std::size_t last_ = 0;
};

// Every format of the document: each run's, and the caret format of empty
// paragraphs, which keep its height.
FormatTable CollectFormats(const RichDocument& document);
// The same over a source; `also` sees each paragraph on the way.
FormatTable CollectFormats(
    const ParagraphSource& source,
    const std::function<void(const Paragraph&)>& also = nullptr);

// The format an empty paragraph is shown in, when the document has one.
const CHARFORMAT* EmptyParagraphFormat(const RichDocument& document);
const CHARFORMAT* EmptyParagraphFormat(const ParagraphSource& source);

// Twips as points for a style sheet, "9.6pt"; never less than 1pt.
std::string PointSize(std::int32_t twips);

// "#rrggbb".
std::string HexColor(COLORREF color);

// The family of a font from the high bits of its pitch and family, read here
// alone for every writer.
enum class FontFamily { kAny, kRoman, kSwiss, kModern, kScript, kDecorative };
FontFamily FamilyOf(std::uint8_t pitch_and_family);

}  // namespace tabulon

#endif  // TABULON_FORMATS_RUN_FORMATS_H_
