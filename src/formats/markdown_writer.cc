#include <string_view>

#include "formats/display_text.h"
#include "formats/document_writers.h"
#include "listing/listing_generator.h"
#include "text/utf8.h"

namespace tabulon {
namespace {

// Punctuation that every Markdown reader takes back from a backslash
// escape; other punctuation goes as a character reference, which every
// reader shows as the character and none reads as markup.
bool BackslashEscapes(char32_t cp) {
  switch (cp) {
    case '\\':
    case '`':
    case '*':
    case '_':
    case '{':
    case '}':
    case '[':
    case ']':
    case '(':
    case ')':
    case '#':
    case '+':
    case '-':
    case '.':
    case '!':
      return true;
    default:
      return false;
  }
}

bool IsAsciiPunctuation(char32_t cp) {
  return (cp >= '!' && cp <= '/') || (cp >= ':' && cp <= '@') ||
         (cp >= '[' && cp <= '`') || (cp >= '{' && cp <= '~');
}

void AppendReference(std::string& out, char32_t cp) {
  out += "&#";
  out += std::to_string(static_cast<unsigned long>(cp));
  out += ';';
}

// Text escaped for a line of Markdown. A tab would be read as indentation:
// it goes as a reference.
class LineWriter {
 public:
  explicit LineWriter(std::string& out) : out_(out) {}

  void Text(std::string_view text) {
    ForEachDisplayCharacter(text, [&](char32_t cp) {
      if (cp == ' ') {
        ++pending_spaces_;
        return;
      }
      FlushSpaces();
      at_start_ = false;
      if (cp == '\t') {
        AppendReference(out_, cp);
      } else if (BackslashEscapes(cp)) {
        out_ += '\\';
        out_ += static_cast<char>(cp);
      } else if (IsAsciiPunctuation(cp)) {
        AppendReference(out_, cp);
      } else {
        AppendUtf8(out_, cp);
      }
    });
  }

  // Emphasis marks go outside the spaces at the ends of the text.
  void Mark(std::string_view mark) {
    FlushSpaces();
    at_start_ = false;
    out_ += mark;
  }

  void End() {
    if (at_start_ && pending_spaces_ == 0) return;
    // Spaces that end the line.
    while (pending_spaces_ > 0) {
      AppendReference(out_, ' ');
      --pending_spaces_;
    }
  }

 private:
  // One space between words as it is; readers fold a row of them, and
  // drop them at the start, so those go as references.
  void FlushSpaces() {
    const bool as_references = at_start_ || pending_spaces_ > 1;
    for (; pending_spaces_ > 0; --pending_spaces_) {
      if (as_references) {
        AppendReference(out_, ' ');
      } else {
        out_ += ' ';
      }
    }
  }

  std::string& out_;
  int pending_spaces_ = 0;
  bool at_start_ = true;
};

bool IsHeading(const Paragraph& paragraph, const CHARFORMAT& folder_style) {
  if (paragraph.runs.empty()) return false;
  for (const TextRun& run : paragraph.runs) {
    if (!(run.format == folder_style)) return false;
  }
  return std::string_view(paragraph.runs.front().text)
      .starts_with(kHeaderIndent);
}

bool IsBlank(const Paragraph& paragraph) {
  for (const TextRun& run : paragraph.runs) {
    if (!run.text.empty()) return false;
  }
  return true;
}

std::string_view EmphasisOf(const CHARFORMAT& format) {
  const bool bold = format.dwEffects & CFE_BOLD;
  const bool italic = format.dwEffects & CFE_ITALIC;
  if (bold && italic) return "***";
  if (bold) return "**";
  if (italic) return "*";
  return "";
}

// Whether the text holds something besides spaces, which emphasis needs.
bool HasVisible(std::string_view text) {
  return text.find_first_not_of(' ') != std::string_view::npos;
}

}  // namespace

std::string WriteMarkdown(const RichDocument& document,
                          const CHARFORMAT& folder_style) {
  std::string out;
  // Blocks are apart by one empty line; lines of one list follow each
  // other directly.
  enum class Last { kNothing, kList, kBlock } last = Last::kNothing;
  for (const Paragraph& paragraph : document.paragraphs) {
    if (IsBlank(paragraph)) {
      if (last == Last::kList) last = Last::kBlock;
      continue;
    }
    const bool heading = IsHeading(paragraph, folder_style);
    const bool same_list = last == Last::kList && !heading;
    if (last != Last::kNothing && !same_list) out += '\n';
    LineWriter line(out);
    if (heading) {
      out += "# ";
      std::string_view first = paragraph.runs.front().text;
      line.Text(first.substr(std::string_view(kHeaderIndent).size()));
      for (std::size_t i = 1; i < paragraph.runs.size(); ++i) {
        line.Text(paragraph.runs[i].text);
      }
      line.End();
      out += '\n';
      last = Last::kBlock;
      continue;
    }
    out += "- ";
    for (const TextRun& run : paragraph.runs) {
      const std::string_view mark =
          HasVisible(run.text) ? EmphasisOf(run.format) : "";
      if (mark.empty()) {
        line.Text(run.text);
        continue;
      }
      // Spaces stay outside the marks, where emphasis allows them.
      std::string_view text = run.text;
      const std::size_t first = text.find_first_not_of(' ');
      const std::size_t last_visible = text.find_last_not_of(' ');
      line.Text(text.substr(0, first));
      line.Mark(mark);
      line.Text(text.substr(first, last_visible + 1 - first));
      line.Mark(mark);
      line.Text(text.substr(last_visible + 1));
    }
    line.End();
    out += '\n';
    last = Last::kList;
  }
  return out;
}

}  // namespace tabulon
