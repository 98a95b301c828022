#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "formats/display_text.h"
#include "formats/document_writers.h"
#include "formats/line_cells.h"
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

// One folder's lines as a table: its name the caption, a heading per
// column, numbers aligned right, its totals the foot.
class TableWriter {
 public:
  TableWriter(std::string& out, FormatTable& formats,
              const std::vector<std::string>& headers)
      : out_(out), formats_(formats), headers_(headers) {}

  void Write(const Paragraph* caption,
             const std::vector<const Paragraph*>& rows, std::size_t foot_from) {
    std::size_t width = std::max<std::size_t>(headers_.size(), 1);
    for (const Paragraph* row : rows) {
      width = std::max(width, LineCells(LineText(*row)).size());
    }
    const std::vector<TabStop>& stops =
        rows.empty() ? std::vector<TabStop>{} : rows.front()->tab_stops;
    out_ += "<table";
    if (!rows.empty() && !rows.front()->runs.empty()) {
      out_ += " class=\"";
      AppendClass(out_, formats_.IndexOf(rows.front()->runs.front().format));
      out_ += '"';
    }
    out_ += ">\n";
    if (caption != nullptr) {
      out_ += "<caption class=\"";
      AppendClass(out_, formats_.IndexOf(caption->runs.front().format));
      out_ += "\">";
      AppendEscaped(out_, std::string_view(LineText(*caption))
                              .substr(std::string_view(kHeaderIndent).size()));
      out_ += "</caption>\n";
    }
    out_ += "<thead><tr>";
    for (std::size_t c = 0; c < width; ++c) {
      Open("th", Right(stops, c));
      if (c < headers_.size()) AppendEscaped(out_, headers_[c]);
      out_ += "</th>";
    }
    out_ += "</tr></thead>\n";
    if (foot_from > 0) {
      out_ += "<tbody>\n";
      for (std::size_t r = 0; r < foot_from && r < rows.size(); ++r) {
        Row(*rows[r], width, stops);
      }
      out_ += "</tbody>\n";
    }
    if (foot_from < rows.size()) {
      out_ += "<tfoot>\n";
      for (std::size_t r = foot_from; r < rows.size(); ++r) {
        Row(*rows[r], width, stops);
      }
      out_ += "</tfoot>\n";
    }
    out_ += "</table>\n";
  }

 private:
  static bool Right(const std::vector<TabStop>& stops, std::size_t cell) {
    return cell > 0 && cell - 1 < stops.size() && stops[cell - 1].align_right;
  }

  void Open(const char* tag, bool right) {
    out_ += '<';
    out_ += tag;
    out_ += right ? " class=\"num\">" : ">";
  }

  void Row(const Paragraph& paragraph, std::size_t width,
           const std::vector<TabStop>& stops) {
    const std::string line = LineText(paragraph);
    const std::vector<std::string_view> cells = LineCells(line);
    out_ += "<tr>";
    for (std::size_t c = 0; c < width; ++c) {
      Open("td", Right(stops, c));
      if (c < cells.size()) AppendEscaped(out_, cells[c]);
      out_ += "</td>";
    }
    out_ += "</tr>\n";
  }

  std::string& out_;
  FormatTable& formats_;
  const std::vector<std::string>& headers_;
};

// With details: a table per folder, in the faces of the listing.
std::string WriteHtmlTables(const RichDocument& document,
                            const CHARFORMAT& folder_style,
                            const std::vector<std::string>& headers,
                            bool totals) {
  FormatTable formats = CollectFormats(document);
  std::string title;
  for (const Paragraph& paragraph : document.paragraphs) {
    if (IsFolderHeader(paragraph, folder_style)) {
      title =
          LineText(paragraph).substr(std::string_view(kHeaderIndent).size());
      break;
    }
  }
  std::string body;
  TableWriter tables(body, formats, headers);
  const Paragraph* caption = nullptr;
  std::vector<const Paragraph*> rows;
  // A folder's last line is its totals; the listing's own follow the last
  // folder's, as a table of their own.
  const auto flush = [&](bool last) {
    if (rows.empty()) {
      if (caption != nullptr) tables.Write(caption, rows, 0);
      caption = nullptr;
      return;
    }
    const Paragraph* grand = nullptr;
    if (last && totals && rows.size() >= 2) {
      grand = rows.back();
      rows.pop_back();
    }
    tables.Write(caption, rows, totals ? rows.size() - 1 : rows.size());
    if (grand != nullptr) tables.Write(nullptr, {grand}, 0);
    caption = nullptr;
    rows.clear();
  };
  for (const Paragraph& paragraph : document.paragraphs) {
    if (IsBlankLine(paragraph)) continue;
    if (IsFolderHeader(paragraph, folder_style)) {
      flush(false);
      caption = &paragraph;
      continue;
    }
    const std::string line = LineText(paragraph);
    // A note in the folders' style, such as that of a listing cut short.
    if (line.find('\t') == std::string::npos &&
        paragraph.runs.front().format == folder_style) {
      flush(false);
      body += "<p class=\"";
      AppendClass(body, formats.IndexOf(folder_style));
      body += "\">";
      AppendEscaped(body, line);
      body += "</p>\n";
      continue;
    }
    rows.push_back(&paragraph);
  }
  flush(true);

  std::string out =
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
  out += body;
  out +=
      "</body>\n"
      "</html>\n";
  return out;
}

}  // namespace

std::string WriteHtml(const RichDocument& document,
                      const CHARFORMAT* folder_style,
                      const std::vector<std::string>& headers, bool totals) {
  if (folder_style != nullptr && HasTabStops(document)) {
    return WriteHtmlTables(document, *folder_style, headers, totals);
  }
  FormatTable formats = CollectFormats(document);
  // The listing is one preformatted block, so that spaces, tabs and lines
  // stay as in the window wherever the page goes, a reader without style
  // sheets included. Its own format is the empty lines' one; runs in
  // another format are spans.
  const CHARFORMAT* own = EmptyParagraphFormat(document);
  for (const Paragraph& paragraph : document.paragraphs) {
    if (own == nullptr && !paragraph.runs.empty()) {
      own = &paragraph.runs.front().format;
    }
  }

  std::string out =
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
  for (const Paragraph& paragraph : document.paragraphs) {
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
  }
  out +=
      "</pre>\n"
      "</body>\n"
      "</html>\n";
  return out;
}

}  // namespace tabulon
