// Any document the listing can hold must come out as RTF that a reader takes
// back with the same paragraphs, texts and formats.
#ifndef TABULON_FUZZ_RTF_WRITER_CHECK_H_
#define TABULON_FUZZ_RTF_WRITER_CHECK_H_

#include <string>
#include <string_view>

#include "check.h"
#include "formats/rtf_writer.h"
#include "fuzz_document.h"
#include "mini_rtf_reader.h"

namespace tabulon::fuzz {

inline std::string CheckRtfWriter(std::string_view input) {
  const RichDocument document = DocumentFromBytes(input);
  const std::string rtf = WriteRtf(document);

  std::string error;
  auto read = ReadMiniRtf(rtf, error);
  if (!read) return "the RTF does not read: " + error + "\n" + rtf;
  const auto expected = ExpectedParagraphs(document);
  if (*read != expected) {
    return "read back:\n" + Describe(*read) + "expected:\n" +
           Describe(expected) + rtf;
  }

  // Escaped text alone is a sound piece of a text destination.
  for (const Paragraph& paragraph : document.paragraphs) {
    for (const TextRun& run : paragraph.runs) {
      for (bool ansi : {false, true}) {
        const std::string wrapped =
            "{\\rtf1{\\fonttbl{\\f0 F;}}{\\colortbl;\\red0\\green0\\blue0;}"
            "\\f0\\cf1 " +
            EscapeRtfText(run.text, ansi) + "}";
        auto one = ReadMiniRtf(wrapped, error);
        std::string text;
        if (one) {
          for (const MiniParagraph& p : *one) {
            for (const MiniRun& r : p) text += r.text;
          }
        }
        if (!one || text != run.text) {
          return "escaped text does not read back as itself: " + error + "\n" +
                 wrapped;
        }
      }
    }
  }
  return "";
}

}  // namespace tabulon::fuzz

#endif  // TABULON_FUZZ_RTF_WRITER_CHECK_H_
