#include "formats/document_writers.h"

namespace tabulon {

std::string WritePlainText(const RichDocument& document) {
  std::size_t size = 0;
  for (const Paragraph& paragraph : document.paragraphs) {
    for (const TextRun& run : paragraph.runs) size += run.text.size();
    ++size;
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
    text += '\n';
  }
  return text;
}

}  // namespace tabulon
