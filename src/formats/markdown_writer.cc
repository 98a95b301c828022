#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "formats/display_text.h"
#include "formats/document_writers.h"
#include "formats/line_cells.h"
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

// A heading's leading spaces (a nested folder's indent): no-break spaces,
// since a rendered heading drops ordinary ones, whatever their form.
constexpr char32_t kHeadingIndentSpace = 0xA0;

// Text escaped for a line of Markdown. A tab would be read as indentation:
// it goes as a reference.
class LineWriter {
 public:
  explicit LineWriter(std::string& out, bool heading = false)
      : out_(out), heading_(heading) {}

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
      if (at_start_ && heading_) {
        AppendReference(out_, kHeadingIndentSpace);
      } else if (as_references) {
        AppendReference(out_, ' ');
      } else {
        out_ += ' ';
      }
    }
  }

  std::string& out_;
  const bool heading_;
  int pending_spaces_ = 0;
  bool at_start_ = true;
};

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

bool IsAsciiAlphanumeric(char32_t cp) {
  return (cp >= '0' && cp <= '9') || (cp >= 'A' && cp <= 'Z') ||
         (cp >= 'a' && cp <= 'z');
}

// Text for a heading or a table cell, escaped only where a CommonMark
// reader (with the tables, strike-through and autolinks of GitHub's) would
// read markup, so that the source reads like the listing. Spaces at its
// ends go as references, which a reader would otherwise drop.
void AppendInline(std::string& out, std::string_view text, bool in_heading) {
  std::u32string shown;
  ForEachDisplayCharacter(text, [&](char32_t cp) { shown += cp; });
  const std::size_t first = shown.find_first_not_of(U' ');
  const std::size_t last = shown.find_last_not_of(U' ');
  const auto at = [&](std::size_t i) -> char32_t {
    return i < shown.size() ? shown[i] : 0;
  };
  for (std::size_t i = 0; i < shown.size(); ++i) {
    const char32_t cp = shown[i];
    const char32_t before = i > 0 ? shown[i - 1] : 0;
    const char32_t after = at(i + 1);
    bool escape = false;
    switch (cp) {
      case ' ':
        if (in_heading && first != std::u32string::npos && i < first) {
          AppendReference(out, kHeadingIndentSpace);
          continue;
        }
        if (first == std::u32string::npos || i < first || i > last) {
          AppendReference(out, cp);
          continue;
        }
        break;
      case '\\':
        // Only before punctuation does a backslash escape anything.
        escape = IsAsciiPunctuation(after);
        break;
      case '`':
      case '*':
      case '[':
      case ']':
      case '<':
      case '~':
      case '|':
        escape = true;
        break;
      case '_':
        // Inside a word an underscore never marks emphasis.
        escape = !(IsAsciiAlphanumeric(before) && IsAsciiAlphanumeric(after));
        break;
      case '&':
        // A character reference starts so.
        escape = after == '#' || IsAsciiAlphanumeric(after);
        break;
      case '@':
        // An address would become a link.
        escape = IsAsciiAlphanumeric(after);
        break;
      case ':':
        // As would "http://...".
        escape = after == '/' && at(i + 2) == '/';
        break;
      case '.':
        // And "www.example.org".
        escape = i >= 3 && shown.compare(i - 3, 3, U"www") == 0 &&
                 (i == 3 || !IsAsciiAlphanumeric(shown[i - 4]));
        break;
      case '#':
        // The last one would close the heading.
        escape = in_heading && i == last;
        break;
      case '\t':
        AppendReference(out, cp);
        continue;
      default:
        break;
    }
    if (escape) out += '\\';
    AppendUtf8(out, cp);
  }
}

// One folder's lines as a pipe table: the headings, the numbers' columns
// aligned right, a line of totals in bold.
void AppendTable(std::string& out, const std::vector<std::string>& lines,
                 const std::vector<TabStop>& stops,
                 const std::vector<std::string>& headers,
                 std::size_t bold_from) {
  std::vector<std::vector<std::string_view>> rows;
  std::size_t width = std::max<std::size_t>(headers.size(), 1);
  for (const std::string& line : lines) {
    rows.push_back(LineCells(line));
    width = std::max(width, rows.back().size());
  }
  out += '|';
  for (std::size_t c = 0; c < width; ++c) {
    out += ' ';
    if (c < headers.size()) AppendInline(out, headers[c], false);
    out += " |";
  }
  out += "\n|";
  for (std::size_t c = 0; c < width; ++c) {
    const bool right =
        c > 0 && c - 1 < stops.size() && stops[c - 1].align_right;
    out += right ? " ---: |" : " --- |";
  }
  out += '\n';
  for (std::size_t r = 0; r < rows.size(); ++r) {
    out += '|';
    for (std::size_t c = 0; c < width; ++c) {
      out += ' ';
      const std::string_view cell = c < rows[r].size() ? rows[r][c] : "";
      const bool bold = r >= bold_from && HasVisible(cell);
      if (bold) out += "**";
      AppendInline(out, cell, false);
      if (bold) out += "**";
      out += " |";
    }
    out += '\n';
  }
}

// With details: a heading per folder and its lines as a table.
std::string WriteMarkdownTables(const RichDocument& document,
                                const CHARFORMAT& folder_style,
                                const std::vector<std::string>& headers,
                                bool totals) {
  std::string out;
  std::vector<std::string> lines;
  std::vector<TabStop> stops;
  const auto separate = [&] {
    if (!out.empty()) out += '\n';
  };
  // The last line of a folder is its totals; the listing's own totals
  // follow the last folder's as a table of their own.
  const auto flush = [&](bool last) {
    if (lines.empty()) return;
    std::vector<std::string> grand;
    if (last && totals && lines.size() >= 2) {
      grand.push_back(std::move(lines.back()));
      lines.pop_back();
    }
    separate();
    AppendTable(out, lines, stops, headers,
                totals ? lines.size() - 1 : lines.size());
    if (!grand.empty()) {
      out += '\n';
      AppendTable(out, grand, stops, headers, 0);
    }
    lines.clear();
  };
  for (const Paragraph& paragraph : document.paragraphs) {
    if (IsBlankLine(paragraph)) continue;
    const bool heading = IsFolderHeader(paragraph, folder_style);
    const std::string line = LineText(paragraph);
    if (heading) {
      flush(false);
      separate();
      out += "# ";
      AppendInline(
          out,
          std::string_view(line).substr(std::string_view(kHeaderIndent).size()),
          true);
      out += '\n';
      continue;
    }
    // A note in the folders' style, such as that of a listing cut short,
    // is a paragraph after the tables.
    if (line.find('\t') == std::string::npos && !paragraph.runs.empty() &&
        paragraph.runs.front().format == folder_style) {
      flush(false);
      separate();
      LineWriter writer(out);
      writer.Text(line);
      writer.End();
      out += '\n';
      continue;
    }
    if (lines.empty()) stops = paragraph.tab_stops;
    lines.push_back(line);
  }
  flush(true);
  return out;
}

}  // namespace

std::string WriteMarkdown(const RichDocument& document,
                          const CHARFORMAT& folder_style,
                          const std::vector<std::string>& headers,
                          bool totals) {
  if (HasTabStops(document)) {
    return WriteMarkdownTables(document, folder_style, headers, totals);
  }
  std::string out;
  // Blocks are apart by one empty line; lines of one list follow each
  // other directly.
  enum class Last { kNothing, kList, kBlock } last = Last::kNothing;
  for (const Paragraph& paragraph : document.paragraphs) {
    if (IsBlankLine(paragraph)) {
      if (last == Last::kList) last = Last::kBlock;
      continue;
    }
    const bool heading = IsFolderHeader(paragraph, folder_style);
    const bool same_list = last == Last::kList && !heading;
    if (last != Last::kNothing && !same_list) out += '\n';
    LineWriter line(out, heading);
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
