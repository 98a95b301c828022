#include "formats/rtf_writer.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "formats/run_formats.h"
#include "text/utf8.h"

namespace tabulon {
namespace {

// Lines are broken between tokens once this long, preferably after a
// space; readers ignore the line breaks.
constexpr std::size_t kSoftLineLength = 160;
constexpr std::size_t kHardLineLength = 240;

// Unicode code points of Windows-1252 bytes 0x80..0x9F (0 where unused).
constexpr std::uint16_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0};

// The Windows-1252 byte for a code point, or 0 when it has none.
unsigned char ToCp1252(std::uint32_t code_point) {
  if (code_point >= 0xA0 && code_point <= 0xFF) {
    return static_cast<unsigned char>(code_point);
  }
  for (int i = 0; i < 32; ++i) {
    if (kCp1252High[i] != 0 && kCp1252High[i] == code_point) {
      return static_cast<unsigned char>(0x80 + i);
    }
  }
  return 0;
}

std::string HexByte(unsigned char value) {
  static constexpr char kDigits[] = "0123456789abcdef";
  return {'\\', '\'', kDigits[value >> 4], kDigits[value & 0xF]};
}

std::string UnicodeToken(std::uint32_t unit, char fallback_char,
                         unsigned char fallback_byte) {
  // \uN takes a signed 16-bit number.
  int n =
      unit > 0x7FFF ? static_cast<int>(unit) - 0x10000 : static_cast<int>(unit);
  std::string token = "\\u" + std::to_string(n);
  // The fallback as \'hh: some readers skip a whole word after \uN where
  // the fallback is a plain character.
  token +=
      HexByte(fallback_byte != 0 ? fallback_byte
                                 : static_cast<unsigned char>(fallback_char));
  return token;
}

// Collects the output, breaking lines between tokens; with a sink, hands
// it on in pieces of about a megabyte.
class Output {
 public:
  explicit Output(bool break_lines, const RtfSink* sink = nullptr)
      : break_lines_(break_lines), sink_(sink) {}

  // Hands what is collected to the sink once there is enough of it; false
  // once the sink has refused a piece.
  bool Pass(bool all = false) {
    if (sink_ == nullptr || failed_) return !failed_;
    if (all || text_.size() >= kPiece) {
      failed_ = !(*sink_)(text_);
      text_.clear();
    }
    return !failed_;
  }

  void Token(std::string_view token, bool ends_in_space = false) {
    BreakIfDue();
    text_ += token;
    line_ += token.size();
    after_space_ = ends_in_space;
  }
  // A token of one character: most of a listing's text.
  void Char(char c) {
    BreakIfDue();
    text_ += c;
    ++line_;
    after_space_ = c == ' ';
  }
  void Reserve(std::size_t size) { text_.reserve(size); }
  void NewLine() {
    text_ += "\r\n";
    line_ = 0;
    after_space_ = false;
  }
  std::string Take() { return std::move(text_); }

 private:
  void BreakIfDue() {
    if (break_lines_ && line_ > 0 &&
        (line_ >= kHardLineLength ||
         (line_ >= kSoftLineLength && after_space_))) {
      text_ += "\r\n";
      line_ = 0;
    }
  }

  static constexpr std::size_t kPiece = 1 << 20;

  bool break_lines_;
  const RtfSink* sink_;
  bool failed_ = false;
  std::string text_;
  std::size_t line_ = 0;
  bool after_space_ = false;
};

void AppendEscaped(Output& out, std::string_view text, bool ansi_fallback,
                   bool in_font_table) {
  std::size_t i = 0;
  while (i < text.size()) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      ++i;
      if (c == '\\' || c == '{' || c == '}') {
        out.Token(std::string{'\\', static_cast<char>(c)});
      } else if (c == '\t') {
        out.Token("\\tab ", true);
      } else if (c < 0x20 || c == 0x7F || (in_font_table && c == ';')) {
        out.Token(HexByte(c));
      } else {
        out.Char(static_cast<char>(c));
      }
      continue;
    }
    TextUnit unit = DecodeUnitAt(text, i);
    if (!unit.valid) {
      // A name that is not UTF-8: its bytes as they are.
      out.Token(HexByte(c));
      ++i;
      continue;
    }
    i += unit.length;
    const std::uint32_t code_point = unit.code_point;
    if (code_point <= 0xFFFF) {
      out.Token(UnicodeToken(code_point, '?',
                             ansi_fallback ? ToCp1252(code_point) : 0));
    } else {
      std::uint32_t v = code_point - 0x10000;
      out.Token(UnicodeToken(0xD800 + (v >> 10), '?', 0) +
                UnicodeToken(0xDC00 + (v & 0x3FF), '?', 0));
    }
  }
}

struct FontKey {
  std::string face;
  std::uint8_t charset;
  std::uint8_t pitch_and_family;
  friend bool operator==(const FontKey&, const FontKey&) = default;
};

const char* FamilyWord(std::uint8_t pitch_and_family) {
  switch (FamilyOf(pitch_and_family)) {
    case FontFamily::kRoman:
      return "\\froman";
    case FontFamily::kSwiss:
      return "\\fswiss";
    case FontFamily::kModern:
      return "\\fmodern";
    case FontFamily::kScript:
      return "\\fscript";
    case FontFamily::kDecorative:
      return "\\fdecor";
    default:
      return "\\fnil";
  }
}

template <typename T>
int IndexOf(std::vector<T>& table, const T& value) {
  for (std::size_t i = 0; i < table.size(); ++i) {
    if (table[i] == value) return static_cast<int>(i);
  }
  table.push_back(value);
  return static_cast<int>(table.size() - 1);
}

FontKey KeyOf(const CHARFORMAT& format) {
  return {format.szFaceName, format.bCharSet, format.bPitchAndFamily};
}

int HalfPoints(std::int32_t twips) {
  // Widened first: the lowest 32-bit value has no 32-bit negation.
  const long long wide = twips;
  long long half = ((wide < 0 ? -wide : wide) + 5) / 10;
  return half < 1 ? 1 : static_cast<int>(half);
}

// Windows charsets whose code page is 1252, so a 1252 fallback reads right.
bool UsesCp1252(std::uint8_t charset) { return charset == 0 || charset == 1; }

// The font and colour tables: every format of the document, each once;
// and about how long the document's text will be.
struct Tables {
  std::vector<FontKey> fonts;
  std::vector<COLORREF> colors;
  std::size_t estimated_size = 0;
};

bool UsesDefaultFormat(const CHARFORMAT& default_format) {
  return !default_format.szFaceName.empty();
}

void AddToTables(Tables& tables, const Paragraph& paragraph,
                 const CHARFORMAT& default_format) {
  if (paragraph.runs.empty() && UsesDefaultFormat(default_format)) {
    IndexOf(tables.fonts, KeyOf(default_format));
    IndexOf(tables.colors, default_format.crTextColor);
  }
  const CHARFORMAT* last = nullptr;
  for (const TextRun& run : paragraph.runs) {
    tables.estimated_size += run.text.size() + 24;
    if (last != nullptr && *last == run.format) continue;
    IndexOf(tables.fonts, KeyOf(run.format));
    IndexOf(tables.colors, run.format.crTextColor);
    last = &run.format;
  }
  tables.estimated_size += 24 + 12 * paragraph.tab_stops.size();
}

void EndTables(Tables& tables, const CHARFORMAT& default_format) {
  if (tables.fonts.empty()) {
    IndexOf(tables.fonts, UsesDefaultFormat(default_format)
                              ? KeyOf(default_format)
                              : FontKey{"Arial", 0, 0x22});
  }
}

void WriteHeader(Output& out, const Tables& tables) {
  out.Token("{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1");
  out.NewLine();
  out.Token("{\\fonttbl");
  for (std::size_t i = 0; i < tables.fonts.size(); ++i) {
    const FontKey& font = tables.fonts[i];
    out.Token("{\\f" + std::to_string(i) + FamilyWord(font.pitch_and_family) +
              "\\fprq" + std::to_string(font.pitch_and_family & 0x3) +
              "\\fcharset" + std::to_string(font.charset) + " ");
    AppendEscaped(out, font.face, UsesCp1252(font.charset), true);
    out.Token(";}");
  }
  out.Token("}");
  out.NewLine();
  out.Token("{\\colortbl;");
  for (COLORREF color : tables.colors) {
    out.Token("\\red" + std::to_string(color & 0xFF) + "\\green" +
              std::to_string((color >> 8) & 0xFF) + "\\blue" +
              std::to_string((color >> 16) & 0xFF) + ";");
  }
  out.Token("}");
  out.NewLine();
}

// The control words of a format, from the state that \plain sets; the
// charset of its font decides the fallbacks of its text.
std::string FormatWords(Tables& tables, const CHARFORMAT& format,
                        std::uint8_t& charset) {
  int font = IndexOf(tables.fonts, KeyOf(format));
  charset = tables.fonts[static_cast<std::size_t>(font)].charset;
  std::string text = "\\f" + std::to_string(font) + "\\fs" +
                     std::to_string(HalfPoints(format.yHeight));
  if (format.dwEffects & CFE_BOLD) text += "\\b";
  if (format.dwEffects & CFE_ITALIC) text += "\\i";
  if (format.dwEffects & CFE_UNDERLINE) text += "\\ul";
  if (format.dwEffects & CFE_STRIKEOUT) text += "\\strike";
  text +=
      "\\cf" + std::to_string(IndexOf(tables.colors, format.crTextColor) + 1);
  return text + " ";
}

// Writes the paragraphs one after the other, remembering the last format.
class ParagraphWriter {
 public:
  ParagraphWriter(Output& out, Tables& tables, const CHARFORMAT& default_format)
      : out_(out), tables_(tables), default_format_(default_format) {}

  void Write(const Paragraph& paragraph) {
    if (written_++ > 0) {
      out_.Token("\\par");
      out_.NewLine();
    }
    std::string start = "\\pard";
    // Tab stops belong to the paragraph, so \pard comes first.
    for (const TabStop& stop : paragraph.tab_stops) {
      if (stop.align_right) start += "\\tqr";
      start += "\\tx" + std::to_string(stop.position);
    }
    out_.Token(start + "\\plain ", true);
    std::uint8_t charset = 0;
    // An empty line keeps the height of its format.
    if (paragraph.runs.empty() && UsesDefaultFormat(default_format_)) {
      out_.Token(FormatWords(tables_, default_format_, charset), true);
    }
    // Each run in a group of its own, so that no format leaks into the next.
    for (const TextRun& run : paragraph.runs) {
      if (run.text.empty()) continue;
      // Lines mostly repeat a format of the lines before them.
      if (!last_format_ || !(*last_format_ == run.format)) {
        last_words_ = "{" + FormatWords(tables_, run.format, last_charset_);
        last_format_ = run.format;
      }
      charset = last_charset_;
      out_.Token(last_words_, true);
      AppendEscaped(out_, run.text, UsesCp1252(charset), false);
      out_.Token("}");
    }
  }

 private:
  Output& out_;
  Tables& tables_;
  const CHARFORMAT& default_format_;
  std::size_t written_ = 0;
  std::optional<CHARFORMAT> last_format_;
  std::string last_words_;
  std::uint8_t last_charset_ = 0;
};

}  // namespace

std::string EscapeRtfText(std::string_view text, bool ansi_fallback) {
  Output out(false);
  AppendEscaped(out, text, ansi_fallback, false);
  return out.Take();
}

namespace {

// In twips: A4 is 210 by 297 mm, Letter 8.5 by 11 inches.
void WritePaper(Output& out, std::string_view paper) {
  if (paper == "a4") {
    out.Token("\\paperw11906\\paperh16838");
    out.NewLine();
  } else if (paper == "letter") {
    out.Token("\\paperw12240\\paperh15840");
    out.NewLine();
  }
}

}  // namespace

std::string WriteRtf(const RichDocument& document, std::string_view paper) {
  Tables tables;
  for (const Paragraph& paragraph : document.paragraphs) {
    AddToTables(tables, paragraph, document.default_format);
  }
  EndTables(tables, document.default_format);
  Output out(true);
  out.Reserve(tables.estimated_size + 1024);
  WriteHeader(out, tables);
  WritePaper(out, paper);
  ParagraphWriter paragraphs(out, tables, document.default_format);
  for (const Paragraph& paragraph : document.paragraphs) {
    paragraphs.Write(paragraph);
  }
  out.Token("}");
  out.NewLine();
  return out.Take();
}

bool StreamRtf(const RichText& source, const RtfSink& sink,
               std::string_view paper) {
  const CHARFORMAT default_format = source.DefaultFormat();
  // The tables first, as the file begins with them; then the paragraphs,
  // read again.
  Tables tables;
  source.VisitParagraphs([&](Paragraph& paragraph) {
    AddToTables(tables, paragraph, default_format);
  });
  EndTables(tables, default_format);
  Output out(true, &sink);
  WriteHeader(out, tables);
  WritePaper(out, paper);
  ParagraphWriter paragraphs(out, tables, default_format);
  bool passed = true;
  source.VisitParagraphs([&](Paragraph& paragraph) {
    if (!passed) return;
    paragraphs.Write(paragraph);
    passed = out.Pass();
  });
  out.Token("}");
  out.NewLine();
  return passed && out.Pass(true);
}

}  // namespace tabulon
