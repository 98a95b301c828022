#include <string_view>

#include "formats/document_writers.h"

namespace tabulon {

std::string WritePlainText(const RichDocument& document) {
  // Windows' own text files end their lines in CR LF (Notepad before
  // Windows 10 showed one long line otherwise).
#ifdef _WIN32
  constexpr std::string_view kLineEnd = "\r\n";
#else
  constexpr std::string_view kLineEnd = "\n";
#endif
  std::size_t size = 0;
  for (const Paragraph& paragraph : document.paragraphs) {
    for (const TextRun& run : paragraph.runs) size += run.text.size();
    size += kLineEnd.size();
  }
  std::string text;
  text.reserve(size);
  for (const Paragraph& paragraph : document.paragraphs) {
    for (const TextRun& run : paragraph.runs) {
      // One listing line, one text line: a line end inside a name is
      // written as its picture.
      for (char c : run.text) {
        if (c == '\n') {
          text += "\u2424";
        } else if (c == '\r') {
          text += "\u240D";
        } else {
          text += c;
        }
      }
    }
    text += kLineEnd;
  }
  return text;
}

}  // namespace tabulon
