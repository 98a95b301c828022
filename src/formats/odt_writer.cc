#include <algorithm>
#include <string_view>

#include "formats/display_text.h"
#include "formats/document_writers.h"
#include "formats/run_formats.h"
#include "formats/zip_writer.h"
#include "text/utf8.h"

namespace tabulon {
namespace {

constexpr char kMimeType[] = "application/vnd.oasis.opendocument.text";

constexpr char kManifest[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<manifest:manifest "
    "xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" "
    "manifest:version=\"1.3\">\n"
    " <manifest:file-entry manifest:full-path=\"/\" manifest:version=\"1.3\" "
    "manifest:media-type=\"application/vnd.oasis.opendocument.text\"/>\n"
    " <manifest:file-entry manifest:full-path=\"content.xml\" "
    "manifest:media-type=\"text/xml\"/>\n"
    " <manifest:file-entry manifest:full-path=\"styles.xml\" "
    "manifest:media-type=\"text/xml\"/>\n"
    "</manifest:manifest>\n";

constexpr char kNamespaces[] =
    "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
    "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
    "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
    "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" "
    "xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\" "
    "office:version=\"1.3\"";

// Paragraphs without space between them, as in the window.
constexpr char kStyles[] =
    "<office:styles>"
    "<style:default-style style:family=\"paragraph\">"
    "<style:paragraph-properties fo:margin-top=\"0cm\" "
    "fo:margin-bottom=\"0cm\"/>"
    "</style:default-style>"
    "</office:styles>";

// Text for XML character data or an attribute value.
void AppendXml(std::string& out, std::string_view text) {
  ForEachDisplayCharacter(text, [&](char32_t cp) {
    switch (cp) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        AppendUtf8(out, cp);
    }
  });
}

const char* GenericFamily(std::uint8_t pitch_and_family) {
  switch (FamilyOf(pitch_and_family)) {
    case FontFamily::kRoman:
      return "roman";
    case FontFamily::kSwiss:
      return "swiss";
    case FontFamily::kModern:
      return "modern";
    case FontFamily::kScript:
      return "script";
    case FontFamily::kDecorative:
      return "decorative";
    default:
      return "system";
  }
}

std::string TextProperties(const CHARFORMAT& format, std::size_t font) {
  std::string out =
      "<style:text-properties style:font-name=\"F" + std::to_string(font) +
      "\" fo:font-size=\"" + PointSize(format.yHeight) + "\" fo:color=\"" +
      HexColor(format.crTextColor) + "\" fo:font-weight=\"" +
      ((format.dwEffects & CFE_BOLD) ? "bold" : "normal") +
      "\" fo:font-style=\"" +
      ((format.dwEffects & CFE_ITALIC) ? "italic" : "normal") + "\"";
  if (format.dwEffects & CFE_UNDERLINE) {
    out +=
        " style:text-underline-style=\"solid\" "
        "style:text-underline-width=\"auto\" "
        "style:text-underline-color=\"font-color\"";
  }
  if (format.dwEffects & CFE_STRIKEOUT) {
    out += " style:text-line-through-style=\"solid\"";
  }
  return out + "/>";
}

// Character data of one paragraph: spaces after the first of a row, and at
// the start, as <text:s/>, tabs as <text:tab/>, since XML folds them.
class ParagraphText {
 public:
  explicit ParagraphText(std::string& out) : out_(out) {}

  void Append(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size()) {
      const char c = text[pos];
      if (c == ' ') {
        if (after_space_) {
          ++spaces_;
        } else {
          out_ += ' ';
          after_space_ = true;
        }
        ++pos;
        continue;
      }
      FlushSpaces();
      after_space_ = false;
      if (c == '\t') {
        out_ += "<text:tab/>";
        ++pos;
        continue;
      }
      std::size_t end = text.find_first_of(" \t", pos);
      if (end == std::string_view::npos) end = text.size();
      AppendXml(out_, text.substr(pos, end - pos));
      pos = end;
    }
  }

  // Before markup that ends the character data.
  void FlushSpaces() {
    if (spaces_ == 1) {
      out_ += "<text:s/>";
    } else if (spaces_ > 1) {
      out_ += "<text:s text:c=\"" + std::to_string(spaces_) + "\"/>";
    }
    spaces_ = 0;
  }

  // A space at the start of the paragraph is folded away as well.
  void Start() { after_space_ = true; }

 private:
  std::string& out_;
  int spaces_ = 0;
  bool after_space_ = false;
};

// Twips as inches, "2.4097in".
std::string Inches(std::int32_t twips) {
  std::string digits =
      std::to_string(static_cast<long long>(twips) * 10000 / 1440);
  if (digits.size() < 5) digits.insert(0, 5 - digits.size(), '0');
  digits.insert(digits.size() - 4, ".");
  return digits + "in";
}

// A paragraph's tab stops as its style's, the same the RTF gives.
std::string TabStopProperties(const std::vector<TabStop>& stops) {
  std::string out = "<style:paragraph-properties><style:tab-stops>";
  for (const TabStop& stop : stops) {
    out += "<style:tab-stop style:position=\"" +
           Inches(std::max(stop.position, 0)) + "\"";
    if (stop.align_right) out += " style:type=\"right\"";
    out += "/>";
  }
  return out + "</style:tab-stops></style:paragraph-properties>";
}

// What content.xml declares before the paragraphs, read from them first.
struct ContentPlan {
  FormatTable formats;
  const CHARFORMAT* empty_format = nullptr;
  // One font declaration per face, family and pitch.
  struct Face {
    std::string name;
    std::uint8_t pitch_and_family;
    bool operator==(const Face&) const = default;
  };
  std::vector<Face> faces;
  std::vector<std::size_t> face_of;
  // A paragraph with tab stops takes a style of its format and stops:
  // "P<format>S<stops>".
  std::vector<std::vector<TabStop>> stop_sets;
  std::vector<std::pair<std::size_t, std::size_t>> stopped_styles;
};

ContentPlan PlanContent(const ParagraphSource& source) {
  ContentPlan plan;
  plan.empty_format = EmptyParagraphFormat(source);
  source.ForEach([&](const Paragraph& paragraph) {
    // As CollectFormats: a format's index is fixed at its first use.
    if (paragraph.runs.empty() && plan.empty_format != nullptr) {
      plan.formats.IndexOf(*plan.empty_format);
    }
    for (const TextRun& run : paragraph.runs) plan.formats.IndexOf(run.format);
    const CHARFORMAT* own = paragraph.runs.empty()
                                ? plan.empty_format
                                : &paragraph.runs.front().format;
    if (!own || paragraph.tab_stops.empty()) return;
    const std::size_t own_index = plan.formats.IndexOf(*own);
    const auto set = std::find(plan.stop_sets.begin(), plan.stop_sets.end(),
                               paragraph.tab_stops);
    const std::size_t k =
        static_cast<std::size_t>(set - plan.stop_sets.begin());
    if (set == plan.stop_sets.end()) {
      plan.stop_sets.push_back(paragraph.tab_stops);
    }
    const std::pair<std::size_t, std::size_t> style{own_index, k};
    if (std::find(plan.stopped_styles.begin(), plan.stopped_styles.end(),
                  style) == plan.stopped_styles.end()) {
      plan.stopped_styles.push_back(style);
    }
  });
  for (const CHARFORMAT& format : plan.formats.Formats()) {
    ContentPlan::Face face{format.szFaceName, format.bPitchAndFamily};
    std::size_t i = 0;
    while (i < plan.faces.size() && !(plan.faces[i] == face)) ++i;
    if (i == plan.faces.size()) plan.faces.push_back(face);
    plan.face_of.push_back(i);
  }
  return plan;
}

void WriteContent(const ParagraphSource& source, ContentPlan plan,
                  PacedText& paced) {
  FormatTable& formats = plan.formats;
  std::string& out = paced.text();
  out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  out += "<office:document-content ";
  out += kNamespaces;
  out += ">\n<office:font-face-decls>";
  for (std::size_t i = 0; i < plan.faces.size(); ++i) {
    out += "<style:font-face style:name=\"F" + std::to_string(i) +
           "\" svg:font-family=\"";
    AppendXml(out, plan.faces[i].name);
    out += "\" style:font-family-generic=\"";
    out += GenericFamily(plan.faces[i].pitch_and_family);
    out += "\" style:font-pitch=\"";
    out += (plan.faces[i].pitch_and_family & 0x3) == 1 ? "fixed" : "variable";
    out += "\"/>";
  }
  out += "</office:font-face-decls>\n<office:automatic-styles>";
  // Each format as a paragraph style, for the paragraph's own text, and as
  // a text style, for runs in another format.
  for (std::size_t i = 0; i < formats.Formats().size(); ++i) {
    const std::string properties =
        TextProperties(formats.Formats()[i], plan.face_of[i]);
    out += "<style:style style:name=\"P" + std::to_string(i) +
           "\" style:family=\"paragraph\">" + properties + "</style:style>";
    out += "<style:style style:name=\"T" + std::to_string(i) +
           "\" style:family=\"text\">" + properties + "</style:style>";
  }
  for (const auto& [format, k] : plan.stopped_styles) {
    out += "<style:style style:name=\"P" + std::to_string(format) + "S" +
           std::to_string(k) + "\" style:family=\"paragraph\">" +
           TabStopProperties(plan.stop_sets[k]) +
           TextProperties(formats.Formats()[format], plan.face_of[format]) +
           "</style:style>";
  }
  out += "</office:automatic-styles>\n<office:body><office:text>\n";
  source.ForEach([&](const Paragraph& paragraph) {
    const CHARFORMAT* own = paragraph.runs.empty()
                                ? plan.empty_format
                                : &paragraph.runs.front().format;
    const std::size_t own_index = own ? formats.IndexOf(*own) : SIZE_MAX;
    if (own && !paragraph.tab_stops.empty()) {
      const auto set = std::find(plan.stop_sets.begin(), plan.stop_sets.end(),
                                 paragraph.tab_stops);
      const std::size_t k =
          static_cast<std::size_t>(set - plan.stop_sets.begin());
      out += "<text:p text:style-name=\"P" + std::to_string(own_index) + "S" +
             std::to_string(k) + "\">";
    } else if (own) {
      out += "<text:p text:style-name=\"P" + std::to_string(own_index) + "\">";
    } else {
      out += "<text:p>";
    }
    ParagraphText text(out);
    text.Start();
    for (const TextRun& run : paragraph.runs) {
      if (run.text.empty()) continue;
      const std::size_t index = formats.IndexOf(run.format);
      if (index == own_index) {
        text.Append(run.text);
        continue;
      }
      text.FlushSpaces();
      out += "<text:span text:style-name=\"T" + std::to_string(index) + "\">";
      text.Append(run.text);
      text.FlushSpaces();
      out += "</text:span>";
    }
    text.FlushSpaces();
    out += "</text:p>\n";
    paced.Pace();
  });
  out += "</office:text></office:body></office:document-content>\n";
}

std::string Styles() {
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  out += "<office:document-styles ";
  out += kNamespaces;
  out += ">";
  out += kStyles;
  out += "</office:document-styles>\n";
  return out;
}

}  // namespace

std::string WriteOdt(const RichDocument& document) {
  PacedText out;
  WriteOdt(ParagraphSource(document), out);
  return out.Take();
}

void WriteOdt(const ParagraphSource& source, PacedText& out) {
  const ContentPlan plan = PlanContent(source);
  // The archive names each entry's size and checksum before its bytes:
  // content.xml is made once to learn them, then again into the file.
  std::uint32_t crc = 0;
  std::uint64_t size = 0;
  {
    PacedText measured([&](std::string_view piece) {
      crc = Crc32(piece, crc);
      size += piece.size();
      return true;
    });
    WriteContent(source, plan, measured);
    measured.Finish();
  }
  ZipWriter zip(out);
  // Stored first and uncompressed, so that a reader finds the type at a
  // fixed offset.
  zip.Add("mimetype", kMimeType);
  zip.Add("META-INF/manifest.xml", kManifest);
  zip.Add("styles.xml", Styles());
  zip.Add("content.xml", crc, size,
          [&](PacedText& into) { WriteContent(source, plan, into); });
  zip.Finish();
}

}  // namespace tabulon
