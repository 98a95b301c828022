// Reads the listing's further formats back with readers independent of our
// writers: html5lib, Python's zipfile, ElementTree, csv and json modules,
// pandoc and Python-Markdown, LibreOffice, and headless Chromium.
#ifndef TABULON_TESTS_SUPPORT_FORMAT_READERS_H_
#define TABULON_TESTS_SUPPORT_FORMAT_READERS_H_

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tabulon::testing {

// A run as a reader saw it; sizes and colours as the format writes them
// ("9.6pt", "#rrggbb").
struct FormattedRun {
  std::string text;
  std::string face;
  std::string size;
  std::string color;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strike = false;

  friend bool operator==(const FormattedRun&, const FormattedRun&) = default;
};

struct Reading {
  bool available = false;  // the reader is installed
  bool ok = false;         // it read the file without complaint
  std::string error;
  std::vector<std::vector<FormattedRun>> paragraphs;
  // Markdown: each heading, list item or paragraph, in order.
  struct Block {
    std::string kind;  // "h1", "li", "p"
    std::string text;
    std::vector<std::string> markup;  // elements found inside
  };
  std::vector<Block> blocks;
  std::vector<std::string> stray;  // top-level elements besides blocks
  // CSV rows, or JSON as rows: {"F", path} then {"N", name, extension}.
  std::vector<std::vector<std::string>> rows;

  std::vector<std::string> Texts() const;
};

// Python's html5lib in its strict mode: well formed, one <pre>, styles from
// the page's own style sheet.
Reading ReadHtml(const std::string& path);
// Python's zipfile and ElementTree.
Reading ReadOdt(const std::string& path);
// The HTML that a Markdown tool made of the file: "pandoc" (its own
// Markdown), "commonmark" (pandoc's CommonMark) or "python-markdown".
Reading ReadMarkdown(const std::string& tool, const std::string& path);
Reading ReadCsv(const std::string& path);
Reading ReadJson(const std::string& path);
// The browsable page in headless Chromium with every folder opened: rows
// {"F", path} then {"N", name} for each name shown, as the page shows them.
// Not ok when the page asked for anything, logged anything or ran a name.
Reading ReadBrowsablePage(const std::string& path);

// The headings and tables of a page as Python's HTML parser reads them:
// Markdown made into HTML by pandoc ("gfm", "commonmark_x"), or a web page
// as it is ("html"). Empty, with the reason in `error`, when the reader is
// missing or failed.
struct TableCell {
  std::string text;
  bool right = false;               // aligned right
  bool strong = false;              // all of it bold
  std::vector<std::string> markup;  // other elements inside
};
struct ReadTable {
  std::string heading;  // the heading or caption before it
  std::vector<TableCell> headers;
  struct Row {
    std::string part;  // "thead", "tbody" or "tfoot"
    std::vector<TableCell> cells;
  };
  std::vector<Row> rows;
};
std::vector<ReadTable> ReadTables(const std::string& mode,
                                  const std::string& path, std::string& error);

// LibreOffice Writer's text export of each file, in one run: the lines of
// each, the byte-order mark left out. HTML is read as a Writer document.
struct Converted {
  bool available = false;
  std::string error;
  std::map<std::string, std::vector<std::string>> lines;
};
Converted ConvertWithLibreOffice(const std::vector<std::string>& paths,
                                 const std::string& work_folder);

// Headless Chromium with a new, empty profile in `work_folder`: a picture
// of the page, or the page printed to PDF. Nothing when it failed, with
// the reason in `error` ("not installed" when it is missing).
bool ChromiumScreenshot(const std::string& html, const std::string& png,
                        const std::string& work_folder, std::string& error);
bool ChromiumPrint(const std::string& html, const std::string& pdf,
                   const std::string& work_folder, std::string& error);

// What a format that holds only clean Unicode shows of a text: U+FFFD for
// bytes that are not UTF-8 and for C1 controls, the Control Pictures sign
// for C0 controls besides tab, and for DEL.
std::string Shown(const std::string& text);

// The words of a PDF as poppler's pdftotext -bbox places them, in points
// from the page's top left corner, in the order it reads them; each page's
// width in `page_widths` when given. Empty when pdftotext failed.
struct PdfWord {
  int page = 0;  // from 0
  double x_min = 0, y_min = 0, x_max = 0;
  std::string text;
};
std::vector<PdfWord> ReadPdfWords(const std::string& pdf,
                                  std::vector<double>* page_widths = nullptr);

// Runs a program with arguments, no shell; its standard output, or nothing
// when it could not run or failed.
std::optional<std::string> RunCommand(const std::vector<std::string>& argv,
                                      std::string* error = nullptr);
bool HaveProgram(const std::string& name);

}  // namespace tabulon::testing

#endif  // TABULON_TESTS_SUPPORT_FORMAT_READERS_H_
