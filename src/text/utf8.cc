/*
 * Decodes, measures, cuts and encodes UTF-8. The counting and cutting functions step through text
 * by the length DecodeUnitAt returns, which is at least 1 even for a bad byte, so their loops move
 * forward on any input.
 */
#include "text/utf8.h"

namespace tabulon {

TextUnit DecodeUnitAt(std::string_view text, std::size_t pos) {
  auto byte = [&](std::size_t i) {
    return static_cast<unsigned char>(text[pos + i]);
  };
  unsigned char lead = byte(0);
  TextUnit invalid{lead, 1, false};
  if (lead < 0x80) return {lead, 1, true};
  std::size_t length;
  char32_t cp;
  char32_t minimum;
  // C0 and C1 could only start overlong forms, and F5 upwards would pass U+10FFFF.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    cp = lead & 0x1F;
    minimum = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    cp = lead & 0x0F;
    minimum = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    cp = lead & 0x07;
    minimum = 0x10000;
  } else {
    return invalid;
  }
  // A sequence cut off by the end of the text gives up its lead byte alone; the bytes after it are
  // decoded on their own.
  if (text.size() - pos < length) return invalid;
  for (std::size_t i = 1; i < length; ++i) {
    if (!IsContinuationByte(static_cast<char>(byte(i)))) return invalid;
    // Each continuation byte adds six bits: C3 A9 gives 0x03, then 0x03 << 6 | 0x29 = 0xE9.
    cp = (cp << 6) | (byte(i) & 0x3F);
  }
  if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    return invalid;
  }
  return {cp, length, true};
}

std::size_t CountUnits(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t pos = 0; pos < text.size(); ++count) {
    pos += DecodeUnitAt(text, pos).length;
  }
  return count;
}

std::size_t OffsetOfUnit(std::string_view text, std::size_t units) {
  std::size_t pos = 0;
  for (; units > 0 && pos < text.size(); --units) {
    pos += DecodeUnitAt(text, pos).length;
  }
  return pos;
}

std::string_view CapBytes(std::string_view text, std::size_t limit) {
  if (text.size() <= limit) return text;
  std::size_t end = 0;
  // Needs no end check: the text is longer than the limit, so `next` passes the limit before `end`
  // can reach the text's end.
  for (;;) {
    std::size_t next = end + DecodeUnitAt(text, end).length;
    if (next > limit) break;
    end = next;
  }
  return text.substr(0, end);
}

// The caller keeps `cp` within U+10FFFF. U+20AC, for example, becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

}  // namespace tabulon
