// The names a find found as records for spreadsheets and scripts: CSV and
// JSON with the columns catalog, path, name, size and modified.
#ifndef TABULON_CATALOG_FOUND_RECORDS_H_
#define TABULON_CATALOG_FOUND_RECORDS_H_

#include <string>
#include <vector>

#include "catalog/catalog_find.h"

namespace tabulon {

inline constexpr char kFoundCsvHeader[] = "catalog,path,name,size,modified\r\n";

// One record, as the data formats write their fields; a folder has no
// size or date. JSON records are objects of an array: "[" before the
// first, ",\n" between, "\n]\n" after the last ("]\n" when none).
void AppendFoundCsv(std::string& out, const FoundItem& item);
void AppendFoundJson(std::string& out, const FoundItem& item);

std::string FoundCsv(const std::vector<FoundItem>& items);
std::string FoundJson(const std::vector<FoundItem>& items);

}  // namespace tabulon

#endif  // TABULON_CATALOG_FOUND_RECORDS_H_
