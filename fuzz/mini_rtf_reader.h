// A small RTF reader of our own, written from the RTF format rather than
// from our writer, so that it can judge what the writer produces: groups,
// control words and symbols, the font and colour tables, \uN with its
// fallback skipped, \'hh bytes and paragraphs. It is strict: anything a
// well-formed 7-bit document would not hold is an error.
#ifndef TABULON_FUZZ_MINI_RTF_READER_H_
#define TABULON_FUZZ_MINI_RTF_READER_H_

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rich_text.h"

namespace tabulon::fuzz {

// Holds the resolved face name and colour, not table numbers, so two \f numbers with the same name
// compare equal. Size is not kept: runs that differ only in \fs count as one format.
struct MiniFormat {
  std::string face;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strike = false;
  std::uint32_t rgb = 0;  // 0x00BBGGRR
  friend bool operator==(const MiniFormat&, const MiniFormat&) = default;
};

struct MiniRun {
  std::string text;  // bytes: \uN as UTF-8, \'hh as the byte itself
  MiniFormat format;
  friend bool operator==(const MiniRun&, const MiniRun&) = default;
};

using MiniParagraph = std::vector<MiniRun>;

namespace mini_rtf_internal {

// Expects cp up to 0x10FFFF and no surrogate; Unicode pairs those first. 0x20AC takes the
// three-byte branch and gives E2 82 AC.
inline void AppendUtf8(std::string& out, std::uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Both the reader and ExpectedParagraphs build their runs here, so the two sides split text at the
// same places. Empty bytes return early, so they neither add a run nor part two neighbours: bold
// "a", italic "", bold "b" becomes one bold run "ab".
inline void Append(MiniParagraph& paragraph, std::string_view bytes,
                   const MiniFormat& format) {
  if (bytes.empty()) return;
  if (paragraph.empty() || !(paragraph.back().format == format)) {
    paragraph.push_back({std::string(), format});
  }
  paragraph.back().text += bytes;
}

// Good for one Read: the tables, the stack and done_ are never reset, and the result is moved out.
class Reader {
 public:
  std::optional<std::vector<MiniParagraph>> Read(std::string_view rtf,
                                                 std::string& error) {
    // Only looks ahead. The loop still starts at 0, so the '{' pushes the first State and \rtf1
    // passes through Word as a word without effect.
    if (rtf.substr(0, 6) != "{\\rtf1") return Fail(error, "no {\\rtf1 header");
    // There is one paragraph from the start, which Emit needs for paragraphs_.back(). \par
    // separates rather than ends, so two \par give three paragraphs.
    paragraphs_.assign(1, MiniParagraph());
    std::size_t i = 0;
    while (i < rtf.size()) {
      const unsigned char c = static_cast<unsigned char>(rtf[i]);
      if (c >= 0x80) return Fail(error, "byte past 7 bits at " + At(i));
      if (done_) {
        if (c != '\r' && c != '\n') return Fail(error, "text after the end");
        ++i;
        continue;
      }
      if (c == '{') {
        if (stack_.size() > 200) return Fail(error, "groups too deep");
        skip_ = 0;
        // The copy lets a group inherit its parent's formatting and destination; popping it in
        // CloseGroup brings the parent's values back.
        State next = stack_.empty() ? State() : stack_.back();
        // The parent's flag may already be cleared, and a copy of that would make a \* at the
        // start of this group an error.
        next.first_token = true;
        if (next.dest == Dest::kFontTable) {
          next.dest = Dest::kFontEntry;
          entry_ = FontEntry();
        }
        stack_.push_back(next);
        ++i;
        continue;
      }
      if (stack_.empty()) return Fail(error, "text outside the document");
      if (c == '}') {
        skip_ = 0;
        if (!CloseGroup(error)) return std::nullopt;
        ++i;
        continue;
      }
      // Raw line breaks are not text and do not use up skip_ either, so a writer may wrap its
      // lines anywhere between tokens.
      if (c == '\r' || c == '\n') {
        ++i;
        continue;
      }
      if (c == '\\') {
        if (!Control(rtf, i, error)) return std::nullopt;
        // Control has already moved i past the whole token.
        continue;
      }
      ++i;
      if (!Char(static_cast<char>(c), error)) return std::nullopt;
    }
    if (!done_) return Fail(error, "the document is not closed");
    if (high_surrogate_ != 0) return Fail(error, "a lone high surrogate");
    return std::move(paragraphs_);
  }

 private:
  enum class Dest { kBody, kFontTable, kFontEntry, kColorTable, kSkip };
  struct State {
    Dest dest = Dest::kBody;
    int uc = 1;
    int font = 0;
    // Emit refuses colour 0, so body text needs a \cf of 1 or more before it, and again after
    // \plain.
    int color = 0;
    bool bold = false, italic = false, underline = false, strike = false;
    bool first_token = true;
  };
  struct FontEntry {
    // Stays negative until an \f gives the number, which is how CloseGroup notices an entry
    // without one.
    int number = -1;
    std::string face;
    bool closed = false;  // the ';' was seen
  };

  static std::optional<std::vector<MiniParagraph>> Fail(std::string& error,
                                                        std::string why) {
    error = std::move(why);
    return std::nullopt;
  }
  static std::string At(std::size_t i) { return std::to_string(i); }

  bool CloseGroup(std::string& error) {
    State closing = stack_.back();
    stack_.pop_back();
    // A group nested inside an entry inherits kFontEntry too. Only the one whose parent is the
    // font table completes the entry; the inner ones must not store it.
    if (closing.dest == Dest::kFontEntry &&
        (stack_.empty() || stack_.back().dest == Dest::kFontTable)) {
      if (entry_.number < 0 || !entry_.closed) {
        error = "a font entry without number or ';'";
        return false;
      }
      if (fonts_.count(entry_.number) != 0) {
        error = "font " + std::to_string(entry_.number) + " defined twice";
        return false;
      }
      fonts_[entry_.number] = entry_.face;
    }
    if (stack_.empty()) done_ = true;
    return true;
  }

  // One character of text: a plain byte, or the byte of \'hh, which is
  // `escaped` and then never a table's ';'.
  bool Char(char byte, std::string& error, bool escaped = false) {
    if (skip_ > 0) {
      --skip_;
      return true;
    }
    std::string bytes(1, byte);
    return Emit(bytes, error, escaped);
  }

  bool Emit(const std::string& bytes, std::string& error,
            bool escaped = false) {
    // After a high surrogate the next thing emitted must be its low half. Fallback text between
    // the halves is no problem, because Char and Control drop it before it gets here.
    if (high_surrogate_ != 0) {
      error = "a lone high surrogate";
      return false;
    }
    State& state = stack_.back();
    switch (state.dest) {
      case Dest::kSkip:
        return true;
      case Dest::kColorTable:
        for (char b : bytes) {
          if (b == ';') {
            // Entries are numbered by their ';'. In {\colortbl;\red255\green0\blue0;} the first
            // ';' stores entry 0 as 0 and the second stores entry 1 as 0x0000FF, red in the low
            // byte.
            colors_.push_back(red_ | (green_ << 8) | (blue_ << 16));
            // Components left out of the next entry then count as 0 instead of keeping this
            // entry's values.
            red_ = green_ = blue_ = 0;
          } else if (b != ' ') {
            error = "text in the colour table";
            return false;
          }
        }
        return true;
      case Dest::kFontTable:
      case Dest::kFontEntry:
        for (char b : bytes) {
          if (entry_.closed) {
            error = "text after a font name's ';'";
            return false;
          }
          // A \'3b is also a ';' byte, but it belongs to the name and must not end it.
          if (b == ';' && !escaped) {
            entry_.closed = true;
          } else {
            entry_.face += b;
          }
        }
        return true;
      case Dest::kBody:
        break;
    }
    MiniFormat format;
    // Uses find, since operator[] would add the missing font with an empty name and hide the
    // error.
    auto font = fonts_.find(state.font);
    if (font == fonts_.end()) {
      error =
          "text in font " + std::to_string(state.font) + ", not in the table";
      return false;
    }
    format.face = font->second;
    format.bold = state.bold;
    format.italic = state.italic;
    format.underline = state.underline;
    format.strike = state.strike;
    if (state.color <= 0 ||
        static_cast<std::size_t>(state.color) >= colors_.size()) {
      error = "text in colour " + std::to_string(state.color) +
              ", not in the table";
      return false;
    }
    format.rgb = colors_[static_cast<std::size_t>(state.color)];
    Append(paragraphs_.back(), bytes, format);
    return true;
  }

  // Takes i at the backslash and leaves it after the token, including the parameter and one
  // delimiting space. Symbols are handled here, words go on to Word.
  bool Control(std::string_view rtf, std::size_t& i, std::string& error) {
    ++i;  // the backslash
    if (i >= rtf.size()) {
      error = "a backslash at the end";
      return false;
    }
    State& state = stack_.back();
    const bool first = state.first_token;
    state.first_token = false;
    const char c = rtf[i];
    if (!IsLetter(c)) {
      ++i;
      switch (c) {
        case '\\':
        case '{':
        case '}':
          return Char(c, error, true);
        case '\'': {
          if (i + 2 > rtf.size() || Hex(rtf[i]) < 0 || Hex(rtf[i + 1]) < 0) {
            error = "a bad \\' at " + At(i);
            return false;
          }
          char byte = static_cast<char>(Hex(rtf[i]) * 16 + Hex(rtf[i + 1]));
          i += 2;
          return Char(byte, error, true);
        }
        case '*':
          if (!first) {
            error = "\\* not at the start of its group";
            return false;
          }
          // The whole group is dropped, and groups inside it inherit kSkip through the copied
          // State.
          state.dest = Dest::kSkip;
          return true;
        case '~':
          if (skip_ > 0) {
            --skip_;
            return true;
          }
          // A no-break space, U+00A0, written as its two UTF-8 bytes.
          return Emit("\xC2\xA0", error);
        case '\r':
        case '\n':
          return Word("par", std::nullopt, error);
        default:
          if (skip_ > 0) --skip_;
          return true;  // other symbols (\- \_ \|) carry no text we keep
      }
    }
    std::string word;
    while (i < rtf.size() && IsLetter(rtf[i])) word += rtf[i++];
    std::optional<long> parameter;
    if (i < rtf.size() && (rtf[i] == '-' || IsDigit(rtf[i]))) {
      bool negative = rtf[i] == '-';
      if (negative) ++i;
      if (i >= rtf.size() || !IsDigit(rtf[i])) {
        error = "a '-' without digits after \\" + word;
        return false;
      }
      long value = 0;
      int digits = 0;
      while (i < rtf.size() && IsDigit(rtf[i])) {
        // Ten digits at most, so value cannot overflow a 64-bit long.
        if (++digits > 10) {
          error = "a parameter too long after \\" + word;
          return false;
        }
        value = value * 10 + (rtf[i++] - '0');
      }
      parameter = negative ? -value : value;
    }
    // Just one space belongs to the word; a second one is text, so "\b  x" yields " x".
    if (i < rtf.size() && rtf[i] == ' ') ++i;  // the delimiter
    if (skip_ > 0 && word != "u") {
      --skip_;
      return true;
    }
    return Word(word, parameter, error);
  }

  bool Word(const std::string& word, std::optional<long> parameter,
            std::string& error) {
    State& state = stack_.back();
    // For the toggles: \b and \b1 switch on, \b0 switches off.
    const bool on = !parameter || *parameter != 0;
    if (word == "fonttbl") {
      state.dest = Dest::kFontTable;
    } else if (word == "colortbl") {
      state.dest = Dest::kColorTable;
    } else if (word == "f") {
      if (!parameter) return Bad(error, "\\f without a number");
      // The same word defines a font number inside the table and selects one elsewhere.
      if (state.dest == Dest::kFontEntry || state.dest == Dest::kFontTable) {
        entry_.number = static_cast<int>(*parameter);
      } else {
        state.font = static_cast<int>(*parameter);
      }
    } else if (word == "red" || word == "green" || word == "blue") {
      if (state.dest != Dest::kColorTable || !parameter || *parameter < 0 ||
          *parameter > 255) {
        return Bad(error, "a bad colour component");
      }
      std::uint32_t value = static_cast<std::uint32_t>(*parameter);
      (word == "red" ? red_ : word == "green" ? green_ : blue_) = value;
    } else if (word == "par") {
      if (state.dest == Dest::kBody) paragraphs_.emplace_back();
    } else if (word == "plain") {
      state.font = 0;
      state.color = 0;
      state.bold = state.italic = state.underline = state.strike = false;
    } else if (word == "b") {
      state.bold = on;
    } else if (word == "i") {
      state.italic = on;
    } else if (word == "ul") {
      state.underline = on;
    } else if (word == "ulnone") {
      state.underline = false;
    } else if (word == "strike") {
      state.strike = on;
    } else if (word == "cf") {
      if (!parameter) return Bad(error, "\\cf without a number");
      state.color = static_cast<int>(*parameter);
    } else if (word == "uc") {
      if (!parameter || *parameter < 0) return Bad(error, "a bad \\uc");
      state.uc = static_cast<int>(*parameter);
    } else if (word == "tab") {
      return Emit("\t", error);
    } else if (word == "line") {
      return Emit("\n", error);
    } else if (word == "u") {
      return Unicode(parameter, error);
    }
    // Other words (\rtf1, \ansi, \fs, \pard, \fswiss...) carry no text.
    return true;
  }

  bool Unicode(std::optional<long> parameter, std::string& error) {
    if (!parameter || *parameter < -32768 || *parameter > 65535) {
      return Bad(error, "a bad \\u");
    }
    if (skip_ > 0) return Bad(error, "\\u inside the fallback of another");
    std::uint32_t unit = static_cast<std::uint32_t>(
        *parameter < 0 ? *parameter + 65536 : *parameter);
    const int fallback = stack_.back().uc;
    std::string bytes;
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      if (high_surrogate_ != 0) return Bad(error, "a lone high surrogate");
      high_surrogate_ = unit;
      // Each half has a fallback of its own, so this one is skipped before the low half is read.
      skip_ = fallback;
      return true;
    }
    if (unit >= 0xDC00 && unit <= 0xDFFF) {
      if (high_surrogate_ == 0) return Bad(error, "a lone low surrogate");
      AppendUtf8(bytes, 0x10000 + ((high_surrogate_ - 0xD800) << 10) +
                            (unit - 0xDC00));
      // Must be cleared before Emit, which would otherwise reject the finished pair as a lone high
      // surrogate.
      high_surrogate_ = 0;
    } else {
      AppendUtf8(bytes, unit);
    }
    if (!Emit(bytes, error)) return false;
    skip_ = fallback;
    return true;
  }

  static bool Bad(std::string& error, const char* why) {
    error = why;
    return false;
  }
  static bool IsLetter(char c) { return c >= 'a' && c <= 'z'; }
  static bool IsDigit(char c) { return c >= '0' && c <= '9'; }
  static int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }

  std::vector<State> stack_;
  std::vector<MiniParagraph> paragraphs_;
  std::map<int, std::string> fonts_;
  FontEntry entry_;
  // The position in this list is the \cf number.
  std::vector<std::uint32_t> colors_;
  std::uint32_t red_ = 0, green_ = 0, blue_ = 0;
  // 0 means no half is waiting; a real one is at least 0xD800.
  std::uint32_t high_surrogate_ = 0;
  int skip_ = 0;
  bool done_ = false;
};

}  // namespace mini_rtf_internal

// The paragraphs of an RTF text, or nothing with the reason in `error`.
inline std::optional<std::vector<MiniParagraph>> ReadMiniRtf(
    std::string_view rtf, std::string& error) {
  // A fresh Reader for each call, so no table or state carries over from an earlier text.
  return mini_rtf_internal::Reader().Read(rtf, error);
}

// What a reader should find in the RTF of a document: each paragraph's
// runs with text, neighbours of the same format joined.
inline std::vector<MiniParagraph> ExpectedParagraphs(
    const RichDocument& document) {
  std::vector<MiniParagraph> paragraphs;
  for (const Paragraph& paragraph : document.paragraphs) {
    MiniParagraph runs;
    for (const TextRun& run : paragraph.runs) {
      MiniFormat format;
      format.face = run.format.szFaceName;
      format.bold = (run.format.dwEffects & CFE_BOLD) != 0;
      format.italic = (run.format.dwEffects & CFE_ITALIC) != 0;
      format.underline = (run.format.dwEffects & CFE_UNDERLINE) != 0;
      format.strike = (run.format.dwEffects & CFE_STRIKEOUT) != 0;
      // Drops the top byte, since the reader builds its colours from three components only.
      format.rgb = run.format.crTextColor & 0xFFFFFF;
      mini_rtf_internal::Append(runs, run.text, format);
    }
    // Kept even when it has no runs, because the reader also yields an empty paragraph between two
    // \par.
    paragraphs.push_back(std::move(runs));
  }
  return paragraphs;
}

// A readable account of a paragraph list, for failure messages.
inline std::string Describe(const std::vector<MiniParagraph>& paragraphs) {
  auto quoted = [](std::string_view bytes) {
    std::string out = "\"";
    for (unsigned char c : bytes) {
      // Quotes and backslashes are escaped as well, so a literal \x41 in the text cannot be
      // mistaken for an escaped byte.
      if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') {
        out += static_cast<char>(c);
      } else {
        static const char kHex[] = "0123456789abcdef";
        out += "\\x";
        out += kHex[c >> 4];
        out += kHex[c & 15];
      }
    }
    return out + "\"";
  };
  std::string out;
  for (std::size_t p = 0; p < paragraphs.size(); ++p) {
    out += "paragraph " + std::to_string(p) + ":";
    for (const MiniRun& run : paragraphs[p]) {
      // The colour after '#' is decimal: red, 0x0000FF, prints as #255.
      out += " [" + quoted(run.format.face) + (run.format.bold ? " b" : "") +
             (run.format.italic ? " i" : "") +
             (run.format.underline ? " ul" : "") +
             (run.format.strike ? " s" : "") + " #" +
             std::to_string(run.format.rgb) + "] " + quoted(run.text);
    }
    out += "\n";
  }
  return out;
}

}  // namespace tabulon::fuzz

#endif  // TABULON_FUZZ_MINI_RTF_READER_H_
