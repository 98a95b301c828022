#include "formats/run_formats.h"

#include <cstdio>

namespace tabulon {

std::size_t FormatTable::IndexOf(const CHARFORMAT& format) {
  // Runs mostly repeat the format before them.
  if (last_ < formats_.size() && formats_[last_] == format) return last_;
  for (std::size_t i = 0; i < formats_.size(); ++i) {
    if (formats_[i] == format) return last_ = i;
  }
  formats_.push_back(format);
  return last_ = formats_.size() - 1;
}

FormatTable CollectFormats(const RichDocument& document) {
  return CollectFormats(ParagraphSource(document));
}

FormatTable CollectFormats(const ParagraphSource& source,
                           const std::function<void(const Paragraph&)>& also) {
  FormatTable table;
  const CHARFORMAT* empty = EmptyParagraphFormat(source);
  source.ForEach([&](const Paragraph& paragraph) {
    if (paragraph.runs.empty() && empty != nullptr) table.IndexOf(*empty);
    for (const TextRun& run : paragraph.runs) table.IndexOf(run.format);
    if (also) also(paragraph);
  });
  return table;
}

const CHARFORMAT* EmptyParagraphFormat(const RichDocument& document) {
  return document.default_format.szFaceName.empty() ? nullptr
                                                    : &document.default_format;
}

const CHARFORMAT* EmptyParagraphFormat(const ParagraphSource& source) {
  return source.DefaultFormat().szFaceName.empty() ? nullptr
                                                   : &source.DefaultFormat();
}

std::string PointSize(std::int32_t twips) {
  // Widened first: the lowest 32-bit value has no 32-bit negation.
  long long wide = twips;
  if (wide < 0) wide = -wide;
  if (wide < 20) wide = 20;
  char buffer[32];
  // Twentieths of a point: at most two decimals, without trailing zeros.
  long long whole = wide / 20;
  long long hundredths = (wide % 20) * 5;
  if (hundredths == 0) {
    std::snprintf(buffer, sizeof buffer, "%lldpt", whole);
  } else if (hundredths % 10 == 0) {
    std::snprintf(buffer, sizeof buffer, "%lld.%lldpt", whole, hundredths / 10);
  } else {
    std::snprintf(buffer, sizeof buffer, "%lld.%02lldpt", whole, hundredths);
  }
  return buffer;
}

std::string HexColor(COLORREF color) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "#%02x%02x%02x", color & 0xFF,
                (color >> 8) & 0xFF, (color >> 16) & 0xFF);
  return buffer;
}

FontFamily FamilyOf(std::uint8_t pitch_and_family) {
  switch (pitch_and_family & 0xF0) {
    case 0x10:
      return FontFamily::kRoman;
    case 0x20:
      return FontFamily::kSwiss;
    case 0x30:
      return FontFamily::kModern;
    case 0x40:
      return FontFamily::kScript;
    case 0x50:
      return FontFamily::kDecorative;
    default:
      return FontFamily::kAny;
  }
}

}  // namespace tabulon
