#include "formats/data_writers.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string_view>
#include <utility>

#include "formats/append_number.h"
#include "formats/on_threads.h"
#include "text/utf8.h"

namespace tabulon {
namespace {

// What a spreadsheet's import reads as the start of a formula.
bool StartsFormula(std::string_view field) {
  return !field.empty() && std::string_view("=+-@\t\r").find(field.front()) !=
                               std::string_view::npos;
}

void AppendCsvField(std::string& out, std::string_view field,
                    CsvFormulas formulas) {
  const bool guard = formulas == CsvFormulas::kGuarded && StartsFormula(field);
  const bool quoted =
      field.find_first_of(",\"\r\n") != std::string_view::npos ||
      (!field.empty() && (field.front() == ' ' || field.back() == ' '));
  if (!quoted) {
    if (guard) out += '\'';
    out += field;
    return;
  }
  out += '"';
  if (guard) out += '\'';
  for (char c : field) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

// Whether the byte goes into a JSON string as it is.
constexpr bool Plain(unsigned char c) {
  return c >= 0x20 && c < 0x80 && c != '"' && c != '\\';
}

// Appends the text as a JSON string; returns whether it was UTF-8.
bool AppendJsonString(std::string& out, std::string_view text) {
  static const char kHex[] = "0123456789abcdef";
  bool utf8 = true;
  out += '"';
  for (std::size_t pos = 0; pos < text.size();) {
    // Most of a name needs no escape: it goes in at once.
    std::size_t end = pos;
    while (end < text.size() && Plain(static_cast<unsigned char>(text[end]))) {
      ++end;
    }
    if (end > pos) {
      out.append(text, pos, end - pos);
      pos = end;
      continue;
    }
    const unsigned char c = static_cast<unsigned char>(text[pos]);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
      ++pos;
      continue;
    }
    if (c < 0x20) {
      out += "\\u00";
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
      ++pos;
      continue;
    }
    const TextUnit unit = DecodeUnitAt(text, pos);
    if (!unit.valid) {
      utf8 = false;
      AppendUtf8(out, 0xFFFD);
    } else if (unit.code_point == 0x2028 || unit.code_point == 0x2029) {
      // Line ends to JavaScript, though not to JSON.
      out += unit.code_point == 0x2028 ? "\\u2028" : "\\u2029";
    } else {
      out.append(text, pos, unit.length);
    }
    pos += unit.length;
  }
  out += '"';
  return utf8;
}

// The text as "key": "..." and, when it is not UTF-8, "key_bytes": [...].
void AppendText(std::string& out, std::string_view key, std::string_view text) {
  out += '"';
  out += key;
  out += "\": ";
  if (AppendJsonString(out, text)) return;
  out += ", \"";
  out += key;
  out += "_bytes\": [";
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (i > 0) out += ", ";
    AppendNumber(out,
                 static_cast<unsigned>(static_cast<unsigned char>(text[i])));
  }
  out += ']';
}

// Seconds as a plain decimal, to the millisecond, without trailing zeros.
void AppendSeconds(std::string& out, double seconds) {
  char buffer[64];
  const std::to_chars_result result =
      std::to_chars(buffer, buffer + sizeof buffer, seconds < 0 ? 0.0 : seconds,
                    std::chars_format::fixed, 3);
  const char* end = result.ptr;
  while (end[-1] == '0') --end;
  if (end[-1] == '.') --end;
  out.append(buffer, static_cast<std::size_t>(end - buffer));
}

void AppendDigits(std::string& out, long long value, int width) {
  char buffer[24];
  const std::to_chars_result end =
      std::to_chars(buffer, buffer + sizeof buffer, value);
  for (int n = static_cast<int>(end.ptr - buffer); n < width; ++n) out += '0';
  out.append(buffer, static_cast<std::size_t>(end.ptr - buffer));
}

// UTC, ISO 8601 to the second: "2024-05-01T12:03:09Z".
void AppendIsoTime(std::string& out,
                   std::chrono::system_clock::time_point time) {
  const auto days = std::chrono::floor<std::chrono::days>(time);
  const std::chrono::year_month_day date{days};
  const std::chrono::hh_mm_ss<std::chrono::seconds> clock{
      std::chrono::floor<std::chrono::seconds>(time - days)};
  const int year = static_cast<int>(date.year());
  if (year < 0) out += '-';
  AppendDigits(out, year < 0 ? -static_cast<long long>(year) : year,
               year < 0 ? 3 : 4);
  out += '-';
  AppendDigits(out, static_cast<unsigned>(date.month()), 2);
  out += '-';
  AppendDigits(out, static_cast<unsigned>(date.day()), 2);
  out += 'T';
  AppendDigits(out, clock.hours().count(), 2);
  out += ':';
  AppendDigits(out, clock.minutes().count(), 2);
  out += ':';
  AppendDigits(out, clock.seconds().count(), 2);
  out += 'Z';
}

const AudioInfo* Audio(const FileRecord& file) {
  return file.details.audio ? &*file.details.audio : nullptr;
}

std::optional<std::string_view> Tag(const std::string& text) {
  if (text.empty()) return std::nullopt;
  return text;
}

// The fields of a file's record after its folder, in order: the CSV
// columns and the JSON keys. A field the file has not is an empty CSV
// field and a JSON null. A value made for the record is written into the
// scratch text, which the next field may reuse.
struct FileField {
  std::string_view key;
  bool number;  // a JSON number rather than a string
  std::optional<std::string_view> (*value)(const FileRecord&,
                                           std::string& scratch);
};

using Value = std::optional<std::string_view>;

const FileField kFileFields[] = {
    {"name", false,
     [](const FileRecord& file, std::string&) -> Value { return file.name; }},
    {"extension", false,
     [](const FileRecord& file, std::string&) -> Value {
       return file.extension;
     }},
    {"size", true,
     [](const FileRecord& file, std::string& scratch) -> Value {
       if (!file.details.size_bytes) return std::nullopt;
       scratch.clear();
       AppendNumber(scratch, *file.details.size_bytes);
       return scratch;
     }},
    {"modified", false,
     [](const FileRecord& file, std::string& scratch) -> Value {
       if (!file.details.modified) return std::nullopt;
       scratch.clear();
       AppendIsoTime(scratch, *file.details.modified);
       return scratch;
     }},
    {"duration", true,
     [](const FileRecord& file, std::string& scratch) -> Value {
       const AudioInfo* audio = Audio(file);
       if (!audio || !audio->duration_seconds) return std::nullopt;
       scratch.clear();
       AppendSeconds(scratch, *audio->duration_seconds);
       return scratch;
     }},
    {"bitrate", true,
     [](const FileRecord& file, std::string& scratch) -> Value {
       const AudioInfo* audio = Audio(file);
       if (!audio || !audio->bitrate_kbps) return std::nullopt;
       scratch.clear();
       AppendNumber(scratch, *audio->bitrate_kbps);
       return scratch;
     }},
    {"title", false,
     [](const FileRecord& file, std::string&) -> Value {
       const AudioInfo* audio = Audio(file);
       return audio ? Tag(audio->title) : std::nullopt;
     }},
    {"artist", false,
     [](const FileRecord& file, std::string&) -> Value {
       const AudioInfo* audio = Audio(file);
       return audio ? Tag(audio->artist) : std::nullopt;
     }},
    {"album", false,
     [](const FileRecord& file, std::string&) -> Value {
       const AudioInfo* audio = Audio(file);
       return audio ? Tag(audio->album) : std::nullopt;
     }},
    {"track", true,
     [](const FileRecord& file, std::string& scratch) -> Value {
       const AudioInfo* audio = Audio(file);
       if (!audio || audio->track == 0) return std::nullopt;
       scratch.clear();
       AppendNumber(scratch, audio->track);
       return scratch;
     }},
};

// Room for the whole output at once: the names and paths, maybe escaped,
// and the rest of each record.
std::size_t EstimatedSize(const std::vector<FolderRecord>& folders,
                          std::size_t per_file) {
  std::size_t size = 256;
  for (const FolderRecord& folder : folders) {
    size += folder.path.size() + 64;
    for (const FileRecord& file : folder.files) {
      size += file.name.size() + file.extension.size() + per_file;
    }
  }
  return size;
}

// From this many files on, the output is made in parts on several
// threads: below, starting them costs more than they save.
constexpr std::size_t kFilesForThreads = 4096;

// Calls `part(begin, end, text)` for runs of the folders that together
// cover them all, the texts in order after those `parts` holds: on a few
// threads at once for a large output, each run a part of its own, else
// once, straight into the last part, with room for `size` bytes more.
template <typename Part>
void AppendParts(const std::vector<FolderRecord>& folders, unsigned threads,
                 std::size_t size, TextParts& parts, const Part& part) {
  std::size_t files = 0;
  for (const FolderRecord& folder : folders) files += folder.files.size();
  if (threads == 0) threads = ExportThreads();
  if (threads < 2 || files < kFilesForThreads) {
    std::string& text = parts.back();
    text.reserve(text.size() + size);
    part(0, folders.size(), text);
    return;
  }
  // A few runs a thread, of about the same number of files, so that no
  // thread waits long for the last.
  const std::size_t runs = std::size_t{threads} * 4;
  std::vector<std::size_t> bounds{0};
  std::size_t seen = 0;
  for (std::size_t f = 0; f < folders.size(); ++f) {
    seen += folders[f].files.size();
    if (seen * runs >= files * bounds.size() && f + 1 < folders.size()) {
      bounds.push_back(f + 1);
    }
  }
  bounds.push_back(folders.size());
  const std::size_t first = parts.size();
  parts.resize(first + bounds.size() - 1);
  // Each its share of the room for the whole.
  const std::size_t room = size / files + 1;
  OnThreads(bounds.size() - 1, threads, [&](std::size_t i) {
    std::size_t run_files = 0;
    for (std::size_t f = bounds[i]; f < bounds[i + 1]; ++f) {
      run_files += folders[f].files.size();
    }
    std::string& text = parts[first + i];
    text.reserve(room * run_files + 256);
    part(bounds[i], bounds[i + 1], text);
  });
}

}  // namespace

std::string Joined(TextParts parts) {
  if (parts.empty()) return {};
  std::size_t size = 0;
  for (const std::string& part : parts) size += part.size();
  std::string out = std::move(parts.front());
  out.reserve(size);
  for (std::size_t i = 1; i < parts.size(); ++i) out += parts[i];
  return out;
}

TextParts WriteCsvParts(const std::vector<FolderRecord>& folders,
                        unsigned threads, CsvFormulas formulas,
                        CsvDates dates) {
  TextParts parts(1);
  std::string& out = parts.back();
  std::size_t paths = 0;
  for (const FolderRecord& folder : folders) {
    paths += folder.path.size() * folder.files.size();
  }
  out += "folder";
  for (const FileField& field : kFileFields) {
    out += ',';
    out += field.key;
  }
  out += "\r\n";
  AppendParts(folders, threads, EstimatedSize(folders, 48) + paths, parts,
              [&](std::size_t begin, std::size_t end, std::string& text) {
                std::string path;
                std::string scratch;
                for (std::size_t f = begin; f < end; ++f) {
                  const FolderRecord& folder = folders[f];
                  if (folder.files.empty()) continue;
                  // The folder's field once for all its records.
                  path.clear();
                  AppendCsvField(path, folder.path, formulas);
                  for (const FileRecord& file : folder.files) {
                    text += path;
                    for (const FileField& field : kFileFields) {
                      text += ',';
                      Value value = field.value(file, scratch);
                      if (value && dates == CsvDates::kSpreadsheet &&
                          field.key == "modified") {
                        value->remove_suffix(1);  // the "Z"
                      }
                      if (value) AppendCsvField(text, *value, formulas);
                    }
                    text += "\r\n";
                  }
                }
              });
  return parts;
}

std::string WriteCsv(const std::vector<FolderRecord>& folders, unsigned threads,
                     CsvFormulas formulas, CsvDates dates) {
  return Joined(WriteCsvParts(folders, threads, formulas, dates));
}

// What the files of a folder, or of all, add up to.
struct JsonTotals {
  std::uint64_t files = 0;
  std::uint64_t bytes = 0;
  double seconds = 0;
  bool any_duration = false;

  void Add(const FolderRecord& folder) {
    for (const FileRecord& file : folder.files) {
      ++files;
      if (file.details.size_bytes) bytes += *file.details.size_bytes;
      const AudioInfo* audio = Audio(file);
      if (audio && audio->duration_seconds) {
        seconds += *audio->duration_seconds;
        any_duration = true;
      }
    }
  }

  void AppendTo(std::string& out) const {
    out += "\"totals\": {\"files\": ";
    AppendNumber(out, files);
    out += ", \"size\": ";
    AppendNumber(out, bytes);
    out += ", \"duration\": ";
    if (any_duration) {
      AppendSeconds(out, seconds);
    } else {
      out += "null";
    }
    out += '}';
  }
};

void AppendTextList(std::string& out, std::string_view key,
                    const std::vector<std::string>& texts) {
  out += '"';
  out += key;
  out += "\": [";
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (i > 0) out += ", ";
    AppendJsonString(out, texts[i]);
  }
  out += ']';
}

TextParts WriteJsonParts(const std::string& pattern,
                         const std::vector<FolderRecord>& folders,
                         unsigned threads, const JsonExtras* extras) {
  TextParts parts(1);
  std::string& out = parts.back();
  out += "{\n  ";
  if (extras != nullptr) {
    out += "\"format_version\": ";
    AppendNumber(out, kJsonFormatVersion);
    out += ",\n  ";
  }
  AppendText(out, "pattern", pattern);
  out += ",\n  \"folders\": [";
  AppendParts(folders, threads, EstimatedSize(folders, 220), parts,
              [&](std::size_t begin, std::size_t end, std::string& text) {
                std::string scratch;
                for (std::size_t f = begin; f < end; ++f) {
                  const FolderRecord& folder = folders[f];
                  text += f == 0 ? "\n    {" : ",\n    {";
                  AppendText(text, "path", folder.path);
                  if (!folder.error.empty()) {
                    text += ", ";
                    AppendText(text, "error", folder.error);
                  }
                  text += ", \"files\": [";
                  for (std::size_t i = 0; i < folder.files.size(); ++i) {
                    const FileRecord& file = folder.files[i];
                    text += i == 0 ? "\n      {" : ",\n      {";
                    bool first = true;
                    for (const FileField& field : kFileFields) {
                      if (!first) text += ", ";
                      first = false;
                      const Value value = field.value(file, scratch);
                      if (value && !field.number) {
                        AppendText(text, field.key, *value);
                        continue;
                      }
                      text += '"';
                      text += field.key;
                      text += "\": ";
                      if (value) {
                        text += *value;
                      } else {
                        text += "null";
                      }
                    }
                    text += '}';
                  }
                  text += folder.files.empty() ? "]" : "\n    ]";
                  if (extras != nullptr) {
                    JsonTotals totals;
                    totals.Add(folder);
                    text += ", ";
                    totals.AppendTo(text);
                  }
                  text += '}';
                }
              });
  std::string& end = parts.back();
  end += folders.empty() ? "]" : "\n  ]";
  if (extras != nullptr) {
    end += ",\n  ";
    AppendTextList(end, "patterns", extras->patterns);
    end += ",\n  ";
    AppendTextList(end, "skip", extras->skip);
    JsonTotals all;
    for (const FolderRecord& folder : folders) all.Add(folder);
    end += ",\n  ";
    all.AppendTo(end);
  }
  end += "\n}\n";
  return parts;
}

std::string WriteJson(const std::string& pattern,
                      const std::vector<FolderRecord>& folders,
                      unsigned threads, const JsonExtras* extras) {
  return Joined(WriteJsonParts(pattern, folders, threads, extras));
}

void AppendDataCsvField(std::string& out, std::string_view field,
                        CsvFormulas formulas) {
  AppendCsvField(out, field, formulas);
}

void AppendDataJsonText(std::string& out, std::string_view key,
                        std::string_view text) {
  AppendText(out, key, text);
}

void AppendDataTime(std::string& out,
                    std::chrono::system_clock::time_point time) {
  AppendIsoTime(out, time);
}

}  // namespace tabulon
