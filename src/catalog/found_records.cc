#include "catalog/found_records.h"

#include <chrono>

#include "formats/data_writers.h"

namespace tabulon {
namespace {

std::chrono::system_clock::time_point TimeOf(std::int64_t ns) {
  return std::chrono::system_clock::time_point(
      std::chrono::duration_cast<std::chrono::system_clock::duration>(
          std::chrono::nanoseconds(ns)));
}

}  // namespace

void AppendFoundCsv(std::string& out, const FoundItem& item) {
  AppendDataCsvField(out, item.catalog);
  out += ',';
  AppendDataCsvField(out, item.folder);
  out += ',';
  AppendDataCsvField(out, item.name);
  out += ',';
  if (item.size) {
    out += std::to_string(*item.size);
    out += ',';
    AppendDataTime(out, TimeOf(item.modified_ns));
  } else {
    out += ',';
  }
  out += "\r\n";
}

void AppendFoundJson(std::string& out, const FoundItem& item) {
  out += "  {";
  AppendDataJsonText(out, "catalog", item.catalog);
  out += ", ";
  AppendDataJsonText(out, "path", item.folder);
  out += ", ";
  AppendDataJsonText(out, "name", item.name);
  if (item.size) {
    out += ", \"size\": " + std::to_string(*item.size) + ", \"modified\": \"";
    AppendDataTime(out, TimeOf(item.modified_ns));
    out += "\"}";
  } else {
    out += ", \"size\": null, \"modified\": null}";
  }
}

std::string FoundCsv(const std::vector<FoundItem>& items) {
  std::string out = kFoundCsvHeader;
  for (const FoundItem& item : items) AppendFoundCsv(out, item);
  return out;
}

std::string FoundJson(const std::vector<FoundItem>& items) {
  std::string out = "[";
  for (std::size_t i = 0; i < items.size(); ++i) {
    out += i == 0 ? "\n" : ",\n";
    AppendFoundJson(out, items[i]);
  }
  out += items.empty() ? "]\n" : "\n]\n";
  return out;
}

}  // namespace tabulon
