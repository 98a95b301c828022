#include "export/document_writers.h"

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
    for (const TextRun& run : paragraph.runs) text += run.text;
    text += '\n';
  }
  return text;
}

}  // namespace tabulon
