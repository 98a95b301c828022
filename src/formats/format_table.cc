#include "formats/format_table.h"

#include <utility>

#include "details/detail_table.h"
#include "formats/document_writers.h"
#include "formats/rtf_writer.h"
#include "formats/webpage_writer.h"
#include "text/messages.h"
#include "text/pattern_list.h"

namespace tabulon {
namespace {

// A list of one made with `{text}` would copy the text.
TextParts Whole(std::string text) {
  TextParts parts;
  parts.push_back(std::move(text));
  return parts;
}

// The headings of the columns of a listing made with details.
std::vector<std::string> DetailHeaders(const WriterInput& in) {
  if (in.details == nullptr || !in.details->Any()) return {};
  return DetailTable(*in.details).Headers();
}

bool ShowsTotals(const WriterInput& in) {
  return in.details != nullptr && in.details->totals;
}

using Sink = std::function<bool(std::string_view)>;

// A writer of document_writers.h made into the pane's streamer.
template <typename Write>
bool Paced(const RichText& source, const Sink& sink, Write write) {
  PacedText out(sink);
  write(ParagraphSource(source), out);
  return out.Finish();
}

bool StreamHtml(const RichText& source, const WriterInput& in,
                const Sink& sink) {
  return Paced(source, sink, [&](const ParagraphSource& s, PacedText& out) {
    WriteHtml(s, out, in.folder_style, DetailHeaders(in), ShowsTotals(in));
  });
}

bool StreamText(const RichText& source, const WriterInput& in,
                const Sink& sink) {
  if (!in.align_text) return StreamPlainText(source, sink);
  return Paced(source, sink, [](const ParagraphSource& s, PacedText& out) {
    WriteAlignedText(s, out);
  });
}

bool StreamMarkdown(const RichText& source, const WriterInput& in,
                    const Sink& sink) {
  return Paced(source, sink, [&](const ParagraphSource& s, PacedText& out) {
    WriteMarkdown(s, out, *in.folder_style, DetailHeaders(in), ShowsTotals(in));
  });
}

bool StreamOdt(const RichText& source, const WriterInput&, const Sink& sink) {
  return Paced(source, sink, [](const ParagraphSource& s, PacedText& out) {
    WriteOdt(s, out);
  });
}

constexpr ExtraFilter kRtfFilters[] = {
    {"Word Doc (*.doc)", "*.doc"},
    {"All Files (*.*)", "*.*"},
};

constexpr ExtraFilter kTextFilters[] = {
    {"Plain Text, Aligned (*.txt)", "*.txt", true},
};

constexpr Format kFormats[] = {
    {"rtf",
     N_("the file Tabulon's Save As writes"),
     "Rich Text (*.rtf)",
     "rtf",
     FormatKind::kDocument,
     [](const WriterInput& in) {
       return Whole(WriteRtf(*in.document, in.paper));
     },
     {},
     kRtfFilters,
     [](const RichText& source, const WriterInput& in, const Sink& sink) {
       return StreamRtf(source, sink, in.paper);
     }},
    {"pdf", N_("the pages Tabulon prints"), "", "pdf", FormatKind::kPages,
     nullptr, N_("a PDF")},
    {"html",
     N_("a web page of the listing"),
     "Web Page (*.html)",
     "html",
     FormatKind::kDocument,
     [](const WriterInput& in) {
       return Whole(WriteHtml(*in.document, in.folder_style, DetailHeaders(in),
                              ShowsTotals(in)));
     },
     {},
     {},
     StreamHtml},
    {"text",
     N_("one line per paragraph of the listing, details after tabs (with\n"
        "--align, spaces); a newline, return or tab inside a name is written\n"
        "as U+2424, U+240D or U+2409"),
     "Plain Text (*.txt)",
     "txt",
     FormatKind::kDocument,
     [](const WriterInput& in) {
       return Whole(in.align_text ? WriteAlignedText(*in.document)
                                  : WritePlainText(*in.document));
     },
     {},
     kTextFilters,
     StreamText},
    {"markdown",
     N_("the listing in Markdown: headings and lists"),
     "Markdown (*.md)",
     "md",
     FormatKind::kDocument,
     [](const WriterInput& in) {
       return Whole(WriteMarkdown(*in.document, *in.folder_style,
                                  DetailHeaders(in), ShowsTotals(in)));
     },
     {},
     {},
     StreamMarkdown},
    {"odt",
     N_("the listing as OpenDocument Text"),
     "OpenDocument Text (*.odt)",
     "odt",
     FormatKind::kDocument,
     [](const WriterInput& in) { return Whole(WriteOdt(*in.document)); },
     N_("an OpenDocument file"),
     {},
     StreamOdt},
    {"csv",
     N_("the listed files as data, one record each, whatever the listing\n"
        "shows: folder, name, extension, size (bytes), modified (UTC),\n"
        "duration (seconds), bitrate (kb/s), title, artist, album, track"),
     "CSV of the listed folders, not the pane (*.csv)", "csv",
     FormatKind::kData,
     [](const WriterInput& in) {
       // With details, dates a spreadsheet reads as dates.
       const bool details = in.details != nullptr && in.details->Any();
       return WriteCsvParts(
           *in.folders, 0,
           in.csv_raw ? CsvFormulas::kRaw : CsvFormulas::kGuarded,
           details ? CsvDates::kSpreadsheet : CsvDates::kIsoUtc);
     }},
    {"json", N_("the listed files as one JSON document of folders and files"),
     "JSON of the listed folders, not the pane (*.json)", "json",
     FormatKind::kData,
     [](const WriterInput& in) {
       // With details, the pattern and skip lists and the totals too.
       if (in.details == nullptr || !in.details->Any()) {
         return WriteJsonParts(*in.pattern, *in.folders);
       }
       JsonExtras extras;
       extras.patterns = SplitPatternList(*in.pattern).wildcards;
       if (in.skip != nullptr)
         extras.skip = SplitPatternList(*in.skip).wildcards;
       return WriteJsonParts(*in.pattern, *in.folders, 0, &extras);
     }},
    {"webpage",
     N_("the listed files as one web page to browse and search offline:\n"
        "folder tree, sortable details, search, export"),
     "Web Page, Browsable (*.html)", "html", FormatKind::kData,
     [](const WriterInput& in) {
       WebPageSource source;
       source.pattern = *in.pattern;
       if (in.drives != nullptr) source.roots = *in.drives;
       if (in.columns != nullptr) source.columns = *in.columns;
       source.separator = in.separator;
       return WriteWebPageParts(source, *in.folders);
     }},
};

}  // namespace

std::span<const Format> Formats() { return kFormats; }

const Format* FormatNamed(std::string_view name) {
  for (const Format& format : kFormats) {
    if (format.name == name) return &format;
  }
  return nullptr;
}

}  // namespace tabulon
