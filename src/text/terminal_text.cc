#include "text/terminal_text.h"

#include <cstdio>

#include "text/utf8.h"

namespace tabulon {
namespace {

bool ReversesDirection(char32_t c) {
  return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

}  // namespace

std::string EscapeControls(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size();) {
    const TextUnit unit = DecodeUnitAt(text, pos);
    const char32_t c = unit.code_point;
    char escape[16] = "";
    if (!unit.valid || c < 0x20 || c == 0x7F) {
      switch (c) {
        case '\n':
          std::snprintf(escape, sizeof escape, "\\n");
          break;
        case '\r':
          std::snprintf(escape, sizeof escape, "\\r");
          break;
        case '\t':
          std::snprintf(escape, sizeof escape, "\\t");
          break;
        default:
          std::snprintf(escape, sizeof escape, "\\x%02x",
                        static_cast<unsigned>(c));
      }
    } else if ((c >= 0x80 && c < 0xA0) || ReversesDirection(c)) {
      std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
    }
    if (escape[0] != '\0') {
      out += escape;
    } else {
      out.append(text.substr(pos, unit.length));
    }
    pos += unit.length;
  }
  return out;
}

std::string EscapeForTerminal(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t from = 0;
  for (std::size_t pos = 0; pos < text.size(); ++pos) {
    const char c = text[pos];
    std::size_t kept = 0;
    if (c == '\n' || c == '\t') kept = 1;
    if (c == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n') kept = 2;
    if (kept == 0) continue;
    out += EscapeControls(text.substr(from, pos - from));
    out.append(text.substr(pos, kept));
    pos += kept - 1;
    from = pos + 1;
  }
  out += EscapeControls(text.substr(from));
  return out;
}

}  // namespace tabulon
