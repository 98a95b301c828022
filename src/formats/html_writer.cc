#include <string_view>

#include "formats/display_text.h"
#include "formats/document_writers.h"
#include "formats/run_formats.h"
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

}  // namespace

std::string WriteHtml(const RichDocument& document) {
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
  const std::vector<CHARFORMAT>& table = formats.Formats();
  for (std::size_t i = 0; i < table.size(); ++i) {
    out += '.';
    AppendClass(out, i);
    out += " { " + Declarations(table[i]) + " }\n";
  }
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
