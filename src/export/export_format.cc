/*
 * Maps command-line format names to enum values and tells the data formats from those made from
 * the pane.
 */
#include "export/export_format.h"

#include <utility>

namespace tabulon {

// The match is exact and case-sensitive: "html" is found, "HTML" gives nullopt.
std::optional<ExportFormat> ExportFormatNamed(std::string_view name) {
  static constexpr std::pair<std::string_view, ExportFormat> kNames[] = {
      {"rtf", ExportFormat::kRtf},   {"html", ExportFormat::kHtml},
      {"text", ExportFormat::kText}, {"markdown", ExportFormat::kMarkdown},
      {"odt", ExportFormat::kOdt},   {"csv", ExportFormat::kCsv},
      {"json", ExportFormat::kJson},
  };
  for (const auto& [known, format] : kNames) {
    if (name == known) return format;
  }
  return std::nullopt;
}

// A format not named here counts as one made from the pane.
bool IsDataFormat(ExportFormat format) {
  return format == ExportFormat::kCsv || format == ExportFormat::kJson;
}

}  // namespace tabulon
