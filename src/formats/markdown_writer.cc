#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "formats/display_text.h"
#include "formats/document_writers.h"
#include "formats/line_cells.h"
#include "formats/listing_tables.h"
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

// A pipe table's heading row and the row under it that aligns the numbers'
// columns right.
void AppendTableHead(std::string& out, std::size_t width,
                     const std::vector<TabStop>& stops,
                     const std::vector<std::string>& headers) {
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
}

// A line of totals in bold.
void AppendTableRow(std::string& out, const std::vector<std::string_view>& row,
                    std::size_t width, bool bold_row) {
  out += '|';
  for (std::size_t c = 0; c < width; ++c) {
    out += ' ';
    const std::string_view cell = c < row.size() ? row[c] : "";
    const bool bold = bold_row && HasVisible(cell);
    if (bold) out += "**";
    AppendInline(out, cell, false);
    if (bold) out += "**";
    out += " |";
  }
  out += '\n';
}

std::size_t TableWidth(const std::vector<std::string>& headers) {
  return std::max<std::size_t>(headers.size(), 1);
}

// With details: a heading per folder and its lines as a table. The last
// line of a folder is its totals; the listing's own totals follow the last
// folder's as a table of their own.
void WriteMarkdownTables(const ParagraphSource& source, PacedText& paced,
                         const std::vector<TableRows>& tables,
                         const CHARFORMAT& folder_style,
                         const std::vector<std::string>& headers, bool totals) {
  std::string& out = paced.text();
  const auto separate = [&] {
    if (!paced.Empty()) out += '\n';
  };
  std::size_t table = 0;  // the next one
  std::size_t row = 0;    // in the open one
  std::size_t width = 0;
  std::vector<TabStop> stops;
  source.ForEach([&](const Paragraph& paragraph) {
    const std::string line = LineText(paragraph);
    const LineKind kind = KindOf(paragraph, line, folder_style);
    if (kind == LineKind::kBlank) return;
    if (row > 0 && kind != LineKind::kRow) {
      ++table;
      row = 0;
    }
    if (kind == LineKind::kHeader) {
      separate();
      out += "# ";
      AppendInline(
          out,
          std::string_view(line).substr(std::string_view(kHeaderIndent).size()),
          true);
      out += '\n';
      paced.Pace();
      return;
    }
    if (kind == LineKind::kNote) {
      separate();
      LineWriter writer(out);
      writer.Text(line);
      writer.End();
      out += '\n';
      paced.Pace();
      return;
    }
    const TableRows& rows = tables[table];
    const bool grand = rows.at_end && totals && rows.count >= 2;
    const std::size_t in_table = grand ? rows.count - 1 : rows.count;
    if (row == 0) {
      stops = paragraph.tab_stops;
      width = std::max({TableWidth(headers), rows.width_but_last,
                        grand ? std::size_t{0} : rows.last_width});
      separate();
      AppendTableHead(out, width, stops, headers);
    }
    const std::vector<std::string_view> cells = LineCells(line);
    if (grand && row == rows.count - 1) {
      out += '\n';
      width = std::max(TableWidth(headers), cells.size());
      AppendTableHead(out, width, stops, headers);
      AppendTableRow(out, cells, width, true);
    } else {
      AppendTableRow(out, cells, width, totals && row + 1 >= in_table);
    }
    ++row;
    paced.Pace();
  });
}

}  // namespace

std::string WriteMarkdown(const RichDocument& document,
                          const CHARFORMAT& folder_style,
                          const std::vector<std::string>& headers,
                          bool totals) {
  PacedText out;
  WriteMarkdown(ParagraphSource(document), out, folder_style, headers, totals);
  return out.Take();
}

void WriteMarkdown(const ParagraphSource& source, PacedText& paced,
                   const CHARFORMAT& folder_style,
                   const std::vector<std::string>& headers, bool totals) {
  if (const auto tables = ReadTables(source, folder_style)) {
    WriteMarkdownTables(source, paced, *tables, folder_style, headers, totals);
    return;
  }
  std::string& out = paced.text();
  // Blocks are apart by one empty line; lines of one list follow each
  // other directly.
  enum class Last { kNothing, kList, kBlock } last = Last::kNothing;
  source.ForEach([&](const Paragraph& paragraph) {
    if (IsBlankLine(paragraph)) {
      if (last == Last::kList) last = Last::kBlock;
      return;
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
      paced.Pace();
      return;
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
    paced.Pace();
  });
}

}  // namespace tabulon
