// Writers of the listed folders' files as data, for spreadsheets and
// scripts.
#ifndef TABULON_FORMATS_DATA_WRITERS_H_
#define TABULON_FORMATS_DATA_WRITERS_H_

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "formats/listed_files.h"

namespace tabulon {

// An output in parts, to be written one after the other: joined, a large
// one costs a copy of the whole, in memory fresh for it.
using TextParts = std::vector<std::string>;
std::string Joined(TextParts parts);

// A large output is made in parts on up to `threads` threads (0: as many
// as the machine has, up to eight), the same bytes as from one; the Parts
// forms give them as they were made.
//
// The fields of each file after its folder: name, extension, size (bytes),
// modified (UTC, ISO 8601 to the second), duration (seconds), bitrate
// (kbit/s), title, artist, album, track; empty, or null, where the file has
// none.

// How a CSV field that a spreadsheet would take for a formula is written:
// guarded, after a "'" that makes it text ("=1+1" as "'=1+1"), or raw.
enum class CsvFormulas { kGuarded, kRaw };

// CSV as RFC 4180 has it: a header row "folder,name,extension,size,...",
// then one record per file; CRLF line ends; a field that holds a comma, a
// quote, a line end or a space at either end is quoted, its quotes doubled.
// Names go as their bytes, so one that is not UTF-8 reads back whole with a
// reader that keeps undecodable bytes. Guarded, a field beginning with "=",
// "+", "-", "@", a tab or a carriage return gets a "'" before it.
//
// How the modified time is written: ISO 8601 in UTC with its "Z"
// ("2024-05-01T12:03:09Z"), or without the "Z", still UTC, which
// LibreOffice Calc's default import reads as a date and time, not text.
enum class CsvDates { kIsoUtc, kSpreadsheet };
std::string WriteCsv(const std::vector<FolderRecord>& folders,
                     unsigned threads = 0,
                     CsvFormulas formulas = CsvFormulas::kGuarded,
                     CsvDates dates = CsvDates::kIsoUtc);
TextParts WriteCsvParts(const std::vector<FolderRecord>& folders,
                        unsigned threads = 0,
                        CsvFormulas formulas = CsvFormulas::kGuarded,
                        CsvDates dates = CsvDates::kIsoUtc);

// One JSON document:
//   {"pattern": P, "folders": [{"path": F, "files": [{"name": N,
//    "extension": E, "size": 1234, "modified": "2024-05-01T12:03:09Z",
//    "duration": 215.5, ...}, ...]}, ...]}
// A path or name that is not UTF-8 is written with U+FFFD for each byte
// that is not, and its exact bytes beside it as an array of numbers in
// "path_bytes" or "name_bytes".
//
// With `extras` (a listing made with details) the document says more, in
// keys added to those: "format_version": 2 first, each folder's "totals"
// after its files ({"files": N, "size": bytes, "duration": seconds or
// null}), and after the folders the "patterns" and "skip" lists and the
// "totals" of them all.
struct JsonExtras {
  std::vector<std::string> patterns;
  std::vector<std::string> skip;
};
inline constexpr int kJsonFormatVersion = 2;
std::string WriteJson(const std::string& pattern,
                      const std::vector<FolderRecord>& folders,
                      unsigned threads = 0, const JsonExtras* extras = nullptr);
TextParts WriteJsonParts(const std::string& pattern,
                         const std::vector<FolderRecord>& folders,
                         unsigned threads = 0,
                         const JsonExtras* extras = nullptr);

// The pieces of those writers, for other records written the same way: a
// CSV field; "key": "text" with "key_bytes" beside it when the text is not
// UTF-8; a time in UTC as the modified field has it.
void AppendDataCsvField(std::string& out, std::string_view field,
                        CsvFormulas formulas = CsvFormulas::kGuarded);
void AppendDataJsonText(std::string& out, std::string_view key,
                        std::string_view text);
void AppendDataTime(std::string& out,
                    std::chrono::system_clock::time_point time);

}  // namespace tabulon

#endif  // TABULON_FORMATS_DATA_WRITERS_H_
