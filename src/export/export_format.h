// The formats a listing can be written in besides RTF, and their names on
// the command line.
#ifndef TABULON_EXPORT_EXPORT_FORMAT_H_
#define TABULON_EXPORT_EXPORT_FORMAT_H_

#include <optional>
#include <string_view>

namespace tabulon {

enum class ExportFormat {
  kRtf,
  kHtml,
  kText,
  kMarkdown,
  kOdt,
  // Written from the listed folders on disk, not from the listing pane.
  kCsv,
  kJson,
};

// "html", "text", "markdown", "odt", "csv", "json" and "rtf".
std::optional<ExportFormat> ExportFormatNamed(std::string_view name);

// Whether the format is made from the listed folders rather than from the
// listing as it stands in the pane.
bool IsDataFormat(ExportFormat format);

}  // namespace tabulon

#endif  // TABULON_EXPORT_EXPORT_FORMAT_H_
