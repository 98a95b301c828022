#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/display_text.h"
#include "formats/document_writers.h"
#include "formats/line_cells.h"
#include "formats/listing_tables.h"
#include "formats/run_formats.h"
#include "listing/listing_generator.h"
#include "text/utf8.h"

namespace tabulon {
namespace {

const char* GenericFamily(std::uint8_t pitch_and_family) {
  switch (FamilyOf(pitch_and_family)) {
    case FontFamily::kRoman:
      return "serif";
    case FontFamily::kModern:
      return "monospace";
    case FontFamily::kScript:
      return "cursive";
    case FontFamily::kDecorative:
      return "fantasy";
    default:
      return "sans-serif";
  }
}

// A CSS string: quotes, backslashes and anything that could end the style
// element as escapes.
std::string CssString(std::string_view text) {
  std::string out = "\"";
  ForEachDisplayCharacter(text, [&](char32_t cp) {
    if (cp == '"' || cp == '\\' || cp == '<' || cp == '>' || cp == '&' ||
        cp < 0x20) {
      static const char kHex[] = "0123456789abcdef";
      out += '\\';
      if (cp >= 0x10) out += kHex[(cp >> 4) & 0xF];
      out += kHex[cp & 0xF];
      out += ' ';
    } else {
      AppendUtf8(out, cp);
    }
  });
  return out + "\"";
}

std::string Declarations(const CHARFORMAT& format) {
  std::string css = "font-family: " + CssString(format.szFaceName) + ", " +
                    GenericFamily(format.bPitchAndFamily) +
                    "; font-size: " + PointSize(format.yHeight) +
                    "; color: " + HexColor(format.crTextColor) + ";";
  css += (format.dwEffects & CFE_BOLD) ? " font-weight: bold;"
                                       : " font-weight: normal;";
  css += (format.dwEffects & CFE_ITALIC) ? " font-style: italic;"
                                         : " font-style: normal;";
  const bool underline = format.dwEffects & CFE_UNDERLINE;
  const bool strikeout = format.dwEffects & CFE_STRIKEOUT;
  if (underline || strikeout) {
    css += " text-decoration: ";
    css += underline && strikeout ? "underline line-through"
           : underline            ? "underline"
                                  : "line-through";
    css += ";";
  }
  return css;
}

void AppendEscaped(std::string& out, std::string_view text) {
  // Plain ASCII goes through in one piece.
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = pos;
    while (end < text.size()) {
      const unsigned char c = static_cast<unsigned char>(text[end]);
      if (c < 0x20 || c >= 0x7F || c == '&' || c == '<' || c == '>') break;
      ++end;
    }
    out.append(text, pos, end - pos);
    if (end == text.size()) break;
    const unsigned char c = static_cast<unsigned char>(text[end]);
    if (c == '&') {
      out += "&amp;";
      pos = end + 1;
    } else if (c == '<') {
      out += "&lt;";
      pos = end + 1;
    } else if (c == '>') {
      out += "&gt;";
      pos = end + 1;
    } else {
      const TextUnit unit = DecodeUnitAt(text, end);
      ForEachDisplayCharacter(text.substr(end, unit.length),
                              [&](char32_t cp) { AppendUtf8(out, cp); });
      pos = end + unit.length;
    }
  }
}

void AppendClass(std::string& out, std::size_t index) {
  out += "c";
  out += std::to_string(index);
}

// A rule of the style sheet for each format.
void AppendClassRules(std::string& out, const FormatTable& formats) {
  const std::vector<CHARFORMAT>& table = formats.Formats();
  for (std::size_t i = 0; i < table.size(); ++i) {
    out += '.';
    AppendClass(out, i);
    out += " { " + Declarations(table[i]) + " }\n";
  }
}

// The tables of a listing with details, a row at a time: a folder's name
// the caption, a heading per column, numbers aligned right, its totals the
// foot.
class TableWriter {
 public:
  TableWriter(std::string& out, FormatTable& formats,
              const std::vector<std::string>& headers)
      : out_(out), formats_(formats), headers_(headers) {}

  // The caption of the table the next rows make.
  void Caption(const Paragraph& paragraph) {
    caption_ = LineText(paragraph);
    caption_class_ = formats_.IndexOf(paragraph.runs.front().format);
    has_caption_ = true;
  }

  // The first row of a table opens it, `width` cells wide, the rows from
  // `foot_from` in its foot.
  void Row(const Paragraph& paragraph, std::size_t width,
           std::size_t foot_from) {
    if (!open_) {
      Open(&paragraph, width, foot_from);
      foot_from_ = foot_from;
    }
    if (row_ == foot_from_) {
      if (foot_from_ > 0) out_ += "</tbody>\n";
      out_ += "<tfoot>\n";
    }
    const std::string line = LineText(paragraph);
    const std::vector<std::string_view> cells = LineCells(line);
    out_ += "<tr>";
    for (std::size_t c = 0; c < width_; ++c) {
      OpenCell("td", Right(stops_, c));
      if (c < cells.size()) AppendEscaped(out_, cells[c]);
      out_ += "</td>";
    }
    out_ += "</tr>\n";
    ++row_;
  }

  // Ends the open table; a caption without rows is a table of its own.
  void Close() {
    if (!open_ && has_caption_) Open(nullptr, Width(0), 0);
    if (!open_) return;
    if (row_ > 0) out_ += row_ > foot_from_ ? "</tfoot>\n" : "</tbody>\n";
    out_ += "</table>\n";
    open_ = false;
    row_ = 0;
  }

  std::size_t Width(std::size_t cells) const {
    return std::max({headers_.size(), std::size_t{1}, cells});
  }

 private:
  static bool Right(const std::vector<TabStop>& stops, std::size_t cell) {
    return cell > 0 && cell - 1 < stops.size() && stops[cell - 1].align_right;
  }

  void Open(const Paragraph* first, std::size_t width, std::size_t foot_from) {
    open_ = true;
    width_ = width;
    stops_ = first != nullptr ? first->tab_stops : std::vector<TabStop>{};
    out_ += "<table";
    if (first != nullptr && !first->runs.empty()) {
      out_ += " class=\"";
      AppendClass(out_, formats_.IndexOf(first->runs.front().format));
      out_ += '"';
    }
    out_ += ">\n";
    if (has_caption_) {
      out_ += "<caption class=\"";
      AppendClass(out_, caption_class_);
      out_ += "\">";
      AppendEscaped(out_, std::string_view(caption_).substr(
                              std::string_view(kHeaderIndent).size()));
      out_ += "</caption>\n";
      has_caption_ = false;
    }
    out_ += "<thead><tr>";
    for (std::size_t c = 0; c < width; ++c) {
      OpenCell("th", Right(stops_, c));
      if (c < headers_.size()) AppendEscaped(out_, headers_[c]);
      out_ += "</th>";
    }
    out_ += "</tr></thead>\n";
    if (first != nullptr && foot_from > 0) out_ += "<tbody>\n";
  }

  void OpenCell(const char* tag, bool right) {
    out_ += '<';
    out_ += tag;
    out_ += right ? " class=\"num\">" : ">";
  }

  std::string& out_;
  FormatTable& formats_;
  const std::vector<std::string>& headers_;
  std::string caption_;
  std::size_t caption_class_ = 0;
  bool has_caption_ = false;
  bool open_ = false;
  std::size_t width_ = 0;
  std::vector<TabStop> stops_;
  std::size_t row_ = 0;
  std::size_t foot_from_ = 0;
};

// With details: a table per folder, in the faces of the listing. A
// folder's last line is its totals; the listing's own follow the last
// folder's, as a table of their own.
void WriteHtmlTables(const ParagraphSource& source, PacedText& paced,
                     FormatTable& formats, const std::string& title,
                     const CHARFORMAT& folder_style,
                     const std::vector<std::string>& headers, bool totals,
                     const std::vector<TableRows>& tables) {
  std::string& out = paced.text();
  out +=
      "<!DOCTYPE html>\n"
      "<html lang=\"en\">\n"
      "<head>\n"
      "<meta charset=\"utf-8\">\n"
      "<meta name=\"generator\" content=\"Tabulon\">\n"
      "<title>";
  AppendEscaped(out, title.empty() ? std::string("Listing") : title);
  out +=
      "</title>\n"
      "<style>\n"
      "body { margin: 8px; background: #ffffff; }\n"
      "table { border-collapse: collapse; margin: 0 0 1em 0; }\n"
      "caption { text-align: left; white-space: pre-wrap; padding: 0 0 "
      "0.2em 0; }\n"
      "th, td { text-align: left; vertical-align: top; white-space: pre; "
      "padding: 0 1.2em 0 0; }\n"
      "th { border-bottom: 1px solid #808080; }\n"
      "tfoot td { font-weight: bold; border-top: 1px solid #808080; }\n"
      ".num { text-align: right; }\n"
      "@media print {\n"
      "  body { margin: 0; }\n"
      "  thead { display: table-header-group; }\n"
      "  tfoot { display: table-row-group; }\n"
      "  tr, caption { break-inside: avoid; }\n"
      "  td:first-child { white-space: pre-wrap; }\n"
      "  caption { break-after: avoid; }\n"
      "}\n";
  AppendClassRules(out, formats);
  // The heading cells and totals keep their weight whatever the face's.
  out +=
      "th, tfoot td { font-weight: bold; }\n"
      "</style>\n"
      "</head>\n"
      "<body>\n";

  TableWriter writer(out, formats, headers);
  std::size_t table = 0;  // the next one with rows
  std::size_t row = 0;    // in it
  source.ForEach([&](const Paragraph& paragraph) {
    const std::string line = LineText(paragraph);
    const LineKind kind = KindOf(paragraph, line, folder_style);
    if (kind == LineKind::kBlank) return;
    if (kind != LineKind::kRow) {
      writer.Close();
      if (row > 0) ++table;
      row = 0;
    }
    if (kind == LineKind::kHeader) {
      writer.Caption(paragraph);
      return;
    }
    if (kind == LineKind::kNote) {
      out += "<p class=\"";
      AppendClass(out, formats.IndexOf(folder_style));
      out += "\">";
      AppendEscaped(out, line);
      out += "</p>\n";
      paced.Pace();
      return;
    }
    const TableRows& rows = tables[table];
    const bool grand = rows.at_end && totals && rows.count >= 2;
    const std::size_t in_table = grand ? rows.count - 1 : rows.count;
    if (grand && row == in_table) {
      writer.Close();
      writer.Row(paragraph, writer.Width(LineCells(line).size()), 0);
    } else {
      writer.Row(
          paragraph,
          writer.Width(std::max(rows.width_but_last,
                                grand ? std::size_t{0} : rows.last_width)),
          totals ? in_table - 1 : in_table);
    }
    ++row;
    paced.Pace();
  });
  writer.Close();
  out +=
      "</body>\n"
      "</html>\n";
}

}  // namespace

std::string WriteHtml(const RichDocument& document,
                      const CHARFORMAT* folder_style,
                      const std::vector<std::string>& headers, bool totals) {
  PacedText out;
  WriteHtml(ParagraphSource(document), out, folder_style, headers, totals);
  return out.Take();
}

void WriteHtml(const ParagraphSource& source, PacedText& paced,
               const CHARFORMAT* folder_style,
               const std::vector<std::string>& headers, bool totals) {
  // The first pass: the formats for the style sheet, and what decides the
  // page's form and title.
  bool titled = false;
  std::string title;
  std::optional<CHARFORMAT> first_run_format;
  FormatTable formats = CollectFormats(source, [&](const Paragraph& paragraph) {
    if (!first_run_format && !paragraph.runs.empty()) {
      first_run_format = paragraph.runs.front().format;
    }
    if (!titled && folder_style != nullptr &&
        IsFolderHeader(paragraph, *folder_style)) {
      title =
          LineText(paragraph).substr(std::string_view(kHeaderIndent).size());
      titled = true;
    }
  });
  if (folder_style != nullptr) {
    if (const auto tables = ReadTables(source, *folder_style)) {
      WriteHtmlTables(source, paced, formats, title, *folder_style, headers,
                      totals, *tables);
      return;
    }
  }
  // The listing is one preformatted block, so that spaces, tabs and lines
  // stay as in the window wherever the page goes, a reader without style
  // sheets included. Its own format is the empty lines' one; runs in
  // another format are spans.
  const CHARFORMAT* own = EmptyParagraphFormat(source);
  if (own == nullptr && first_run_format) own = &*first_run_format;

  std::string& out = paced.text();
  out +=
      "<!DOCTYPE html>\n"
      "<html>\n"
      "<head>\n"
      "<meta charset=\"utf-8\">\n"
      "<meta name=\"generator\" content=\"Tabulon\">\n"
      "<title>Listing</title>\n"
      "<style>\n"
      "body { margin: 8px; background: #ffffff; }\n"
      "pre { margin: 0; white-space: pre; }\n"
      "@media print { body { margin: 0; } pre { white-space: pre-wrap; } }\n";
  AppendClassRules(out, formats);
  out +=
      "</style>\n"
      "</head>\n"
      "<body>\n";

  const std::size_t own_index = own ? formats.IndexOf(*own) : SIZE_MAX;
  if (own) {
    out += "<pre class=\"";
    AppendClass(out, own_index);
    out += "\">";
  } else {
    out += "<pre>";
  }
  // A line end straight after the tag is not part of the text.
  out += '\n';
  source.ForEach([&](const Paragraph& paragraph) {
    for (const TextRun& run : paragraph.runs) {
      if (run.text.empty()) continue;
      const std::size_t index = formats.IndexOf(run.format);
      if (index == own_index) {
        AppendEscaped(out, run.text);
        continue;
      }
      out += "<span class=\"";
      AppendClass(out, index);
      out += "\">";
      AppendEscaped(out, run.text);
      out += "</span>";
    }
    out += '\n';
    paced.Pace();
  });
  out +=
      "</pre>\n"
      "</body>\n"
      "</html>\n";
}

}  // namespace tabulon
