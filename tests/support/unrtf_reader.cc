/*
 * Runs the unrtf command on an RTF file with a private output format and turns what it prints into
 * paragraphs of formatted runs. ReadRtfWithUnrtf checks that the command works, writes kProbeConf
 * to a temporary folder, collects the whole output and hands it to Parser. Parser splits it into
 * markers, which change the current State, and text, which takes its format from that State.
 * Failures are reported in the document's error, and ok is set only after a normal exit with
 * status 0.
 */
#include "support/unrtf_reader.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <utility>

#include "support/temp_tree.h"

#ifndef _WIN32
#include <sys/wait.h>
#endif

namespace tabulon::testing {
namespace {

// An unrtf output format of our own: every format change and character
// that matters becomes a marker "@{...}@" that is easy to parse.
constexpr const char* kProbeConf[][2] = {
    {"comment_begin", "@{#"},
    {"comment_end", "#}@"},
    {"document_begin", ""},
    {"document_end", ""},
    {"header_begin", ""},
    {"header_end", ""},
    {"body_begin", ""},
    {"body_end", ""},
    {"paragraph_begin", ""},
    {"paragraph_end", ""},
    {"line_break", "@{P}@"},
    {"page_break", "@{P}@"},
    {"forced_space", " "},
    {"font_begin", "@{F %}@"},
    {"font_end", "@{/F}@"},
    {"fontsize_begin", "@{S %}@"},
    {"fontsize_end", "@{/S}@"},
    {"foreground_begin", "@{C %}@"},
    {"foreground_end", "@{/C}@"},
    {"bold_begin", "@{B}@"},
    {"bold_end", "@{/B}@"},
    {"italic_begin", "@{I}@"},
    {"italic_end", "@{/I}@"},
    {"underline_begin", "@{UL}@"},
    {"underline_end", "@{/UL}@"},
    {"strikethru_begin", "@{ST}@"},
    {"strikethru_end", "@{/ST}@"},
    {"unisymbol_print", "@{U %}@"},
};

// The size of the code point picks one to four bytes, the lead byte taking the top bits and each
// later byte six more. U+00E9 gives 0xC0 | 3 and 0x80 | 0x29, which is C3 A9.
void AppendUtf8(std::string& out, unsigned long code_point) {
  if (code_point < 0x80) {
    out += static_cast<char>(code_point);
  } else if (code_point < 0x800) {
    out += static_cast<char>(0xC0 | (code_point >> 6));
    out += static_cast<char>(0x80 | (code_point & 0x3F));
  } else if (code_point < 0x10000) {
    out += static_cast<char>(0xE0 | (code_point >> 12));
    out += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code_point & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code_point >> 18));
    out += static_cast<char>(0x80 | ((code_point >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code_point & 0x3F));
  }
}

// Faces, colors and sizes are stacks, so that closing an inner marker brings back the outer value.
// The on/off formats are counts, so nested bold lasts until the outer one closes.
struct State {
  std::vector<std::string> faces, colors;
  std::vector<int> sizes;
  int bold = 0, italic = 0, underline = 0, strike = 0;
};

// Serves one document: call Parse once, then Take, which moves the paragraphs out.
class Parser {
 public:
  void Parse(const std::string& output) {
    // Text writes to the last paragraph, so one must exist before the first character. Empty
    // output therefore gives one empty paragraph.
    paragraphs_.emplace_back();
    std::size_t i = 0;
    while (i < output.size()) {
      // Comments are tested first because they also start with "@{". One that is never closed
      // swallows the rest of the output.
      if (output.compare(i, 3, "@{#") == 0) {
        std::size_t end = output.find("#}@", i);
        i = end == std::string::npos ? output.size() : end + 3;
        continue;
      }
      if (output.compare(i, 2, "@{") == 0) {
        std::size_t end = output.find("}@", i);
        // A marker cut off at the end stops the parse, and the text before it is kept.
        if (end == std::string::npos) break;
        // For "@{S 12}@" this passes "S 12", which Marker splits into the name S and the value 12.
        Marker(output.substr(i + 2, end - i - 2));
        i = end + 2;
        continue;
      }
      char c = output[i++];
      if (c == '\n' || c == '\r') continue;  // unrtf's own line breaks
      FlushSurrogate();
      Text(std::string(1, c));
    }
    FlushSurrogate();
  }

  std::vector<std::vector<ReadRun>> Take() { return std::move(paragraphs_); }

 private:
  void Marker(const std::string& marker) {
    std::string name = marker.substr(0, marker.find(' '));
    std::string value =
        marker.size() > name.size() ? marker.substr(name.size() + 1) : "";
    // A pending half character is written before the state changes, so it keeps the format it was
    // read in.
    if (name != "U") FlushSurrogate();
    if (name == "P") {
      paragraphs_.emplace_back();
    } else if (name == "F") {
      state_.faces.push_back(value);
    } else if (name == "/F") {
      // An end marker without a beginning is ignored, as pop_back on an empty vector is undefined.
      if (!state_.faces.empty()) state_.faces.pop_back();
    } else if (name == "S") {
      state_.sizes.push_back(std::atoi(value.c_str()));
    } else if (name == "/S") {
      if (!state_.sizes.empty()) state_.sizes.pop_back();
    } else if (name == "C") {
      state_.colors.push_back(value);
    } else if (name == "/C") {
      if (!state_.colors.empty()) state_.colors.pop_back();
    } else if (name == "B" || name == "/B") {
      state_.bold += name[0] == '/' ? -1 : 1;
    } else if (name == "I" || name == "/I") {
      state_.italic += name[0] == '/' ? -1 : 1;
    } else if (name == "UL" || name == "/UL") {
      state_.underline += name[0] == '/' ? -1 : 1;
    } else if (name == "ST" || name == "/ST") {
      state_.strike += name[0] == '/' ? -1 : 1;
    } else if (name == "U") {
      unsigned long unit = std::strtoul(value.c_str(), nullptr, 10);
      // Characters past U+FFFF can come as two units, so the first half waits for the second. D83C
      // then DFB5 gives 0x10000 + (0x3C << 10) + 0x3B5 = 0x1F3B5. Two first halves in a row turn
      // the earlier one into U+FFFD.
      if (unit >= 0xD800 && unit <= 0xDBFF) {
        FlushSurrogate();
        high_surrogate_ = unit;
        return;
      }
      std::string text;
      if (unit >= 0xDC00 && unit <= 0xDFFF && high_surrogate_ != 0) {
        AppendUtf8(text, 0x10000 + ((high_surrogate_ - 0xD800) << 10) +
                             (unit - 0xDC00));
        high_surrogate_ = 0;
      } else {
        FlushSurrogate();
        AppendUtf8(text, unit);
      }
      Text(text);
    }
  }

  // Writes U+FFFD for a first half whose second never came. Zero can mean "none pending" because
  // first halves start at 0xD800.
  void FlushSurrogate() {
    if (high_surrogate_ == 0) return;
    std::string text;
    AppendUtf8(text, 0xFFFD);
    high_surrogate_ = 0;
    Text(text);
  }

  void Text(const std::string& text) {
    ReadRun run;
    run.text = text;
    if (!state_.faces.empty()) run.face = state_.faces.back();
    if (!state_.sizes.empty()) run.points = state_.sizes.back();
    if (!state_.colors.empty()) run.color = state_.colors.back();
    run.bold = state_.bold > 0;
    run.italic = state_.italic > 0;
    run.underline = state_.underline > 0;
    run.strike = state_.strike > 0;
    std::vector<ReadRun>& runs = paragraphs_.back();
    // Plain text arrives a byte at a time, so joining equal formats is what rebuilds whole words
    // and multi-byte characters within one run.
    if (!runs.empty() && runs.back().SameFormat(run)) {
      runs.back().text += text;
    } else {
      runs.push_back(std::move(run));
    }
  }

  State state_;
  unsigned long high_surrogate_ = 0;
  std::vector<std::vector<ReadRun>> paragraphs_;
};

}  // namespace

std::string ReadDocument::PlainText() const {
  std::string text;
  for (std::size_t p = 0; p < paragraphs.size(); ++p) {
    // The break goes between paragraphs only: "a" and "b" give "a\nb", and an empty paragraph
    // leaves an empty line.
    if (p > 0) text += '\n';
    for (const ReadRun& run : paragraphs[p]) text += run.text;
  }
  return text;
}

ReadDocument ReadRtfWithUnrtf(const std::string& path) {
  ReadDocument document;
#ifdef _WIN32
  document.error = "unrtf is not available here";
  return document;
#else
  if (std::system("unrtf --version >/dev/null 2>&1") != 0) {
    document.error = "unrtf is not installed";
    return document;
  }
  document.available = true;
  TempTree conf_dir;
  {
    // The enclosing block closes the stream, so the file is fully written before unrtf reads it.
    std::ofstream conf(conf_dir.Path("probe.conf"));
    for (const auto& entry : kProbeConf) {
      conf << entry[0] << "\n\t" << entry[1] << "\n";
    }
  }
  // conf_dir must outlive the command, which reads probe.conf from it. Error output is dropped so
  // that it cannot mix with the text to parse.
  std::string command =
      "unrtf -P '" + conf_dir.Root() + "' -t probe '" + path + "' 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) {
    document.error = "cannot run unrtf";
    return document;
  }
  std::string output;
  char buffer[4096];
  std::size_t got;
  // The pipe is drained before pclose, since closing it early could stop unrtf in the middle of
  // its output.
  while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
    output.append(buffer, got);
  }
  int status = pclose(pipe);
  // The exit status means something only after a normal exit, so that is checked first; death by a
  // signal counts as failure.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    document.error = "unrtf failed: " + output;
    return document;
  }
  Parser parser;
  parser.Parse(output);
  document.paragraphs = parser.Take();
  document.ok = true;
  return document;
#endif
}

}  // namespace tabulon::testing
