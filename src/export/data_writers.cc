#include "export/data_writers.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string_view>

#include "export/on_threads.h"
#include "text/utf8.h"

namespace tabulon {
namespace {

void AppendCsvField(std::string& out, std::string_view field) {
  const bool quoted =
      field.find_first_of(",\"\r\n") != std::string_view::npos ||
      (!field.empty() && (field.front() == ' ' || field.back() == ' '));
  if (!quoted) {
    out += field;
    return;
  }
  out += '"';
  for (char c : field) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

bool IsUtf8(std::string_view text) {
  std::size_t pos = 0;
  // Most names are ASCII: no decoding for them.
  while (pos < text.size() && static_cast<unsigned char>(text[pos]) < 0x80) {
    ++pos;
  }
  while (pos < text.size()) {
    const TextUnit unit = DecodeUnitAt(text, pos);
    if (!unit.valid) return false;
    pos += unit.length;
  }
  return true;
}

template <typename Number>
void AppendNumber(std::string& out, Number value) {
  char buffer[32];
  const std::to_chars_result end =
      std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, static_cast<std::size_t>(end.ptr - buffer));
}

void AppendJsonString(std::string& out, std::string_view text) {
  static const char kHex[] = "0123456789abcdef";
  out += '"';
  for (std::size_t pos = 0; pos < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[pos]);
    if (c >= 0x20 && c < 0x80 && c != '"' && c != '\\') {
      out += static_cast<char>(c);
      ++pos;
      continue;
    }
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
}

// The text as "key": "..." and, when it is not UTF-8, "key_bytes": [...].
void AppendText(std::string& out, std::string_view key, std::string_view text) {
  out += '"';
  out += key;
  out += "\": ";
  AppendJsonString(out, text);
  if (IsUtf8(text)) return;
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
  const char* key;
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
// cover them all, and appends the texts to `out` in order: on a few
// threads at once for a large output, else once, straight into `out`.
template <typename Part>
void AppendParts(const std::vector<FolderRecord>& folders, unsigned threads,
                 std::string& out, const Part& part) {
  std::size_t files = 0;
  for (const FolderRecord& folder : folders) files += folder.files.size();
  if (threads == 0) threads = ExportThreads();
  if (threads < 2 || files < kFilesForThreads) {
    part(0, folders.size(), out);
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
  std::vector<std::string> texts(bounds.size() - 1);
  // Each its share of the room `out` was given for the whole.
  const std::size_t room = out.capacity() / files + 1;
  OnThreads(texts.size(), threads, [&](std::size_t i) {
    std::size_t run_files = 0;
    for (std::size_t f = bounds[i]; f < bounds[i + 1]; ++f) {
      run_files += folders[f].files.size();
    }
    texts[i].reserve(room * run_files + 256);
    part(bounds[i], bounds[i + 1], texts[i]);
  });
  for (const std::string& text : texts) out += text;
}

}  // namespace

std::string WriteCsv(const std::vector<FolderRecord>& folders,
                     unsigned threads) {
  std::string out;
  std::size_t paths = 0;
  for (const FolderRecord& folder : folders) {
    paths += folder.path.size() * folder.files.size();
  }
  out.reserve(EstimatedSize(folders, 48) + paths);
  out += "folder";
  for (const FileField& field : kFileFields) {
    out += ',';
    out += field.key;
  }
  out += "\r\n";
  AppendParts(folders, threads, out,
              [&](std::size_t begin, std::size_t end, std::string& text) {
                std::string path;
                std::string scratch;
                for (std::size_t f = begin; f < end; ++f) {
                  const FolderRecord& folder = folders[f];
                  if (folder.files.empty()) continue;
                  // The folder's field once for all its records.
                  path.clear();
                  AppendCsvField(path, folder.path);
                  for (const FileRecord& file : folder.files) {
                    text += path;
                    for (const FileField& field : kFileFields) {
                      text += ',';
                      const Value value = field.value(file, scratch);
                      if (value) AppendCsvField(text, *value);
                    }
                    text += "\r\n";
                  }
                }
              });
  return out;
}

std::string WriteJson(const std::string& pattern,
                      const std::vector<FolderRecord>& folders,
                      unsigned threads) {
  std::string out;
  out.reserve(EstimatedSize(folders, 220));
  out += "{\n  ";
  AppendText(out, "pattern", pattern);
  out += ",\n  \"folders\": [";
  AppendParts(folders, threads, out,
              [&](std::size_t begin, std::size_t end, std::string& text) {
                std::string scratch;
                for (std::size_t f = begin; f < end; ++f) {
                  const FolderRecord& folder = folders[f];
                  text += f == 0 ? "\n    {" : ",\n    {";
                  AppendText(text, "path", folder.path);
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
                  text += folder.files.empty() ? "]}" : "\n    ]}";
                }
              });
  out += folders.empty() ? "]\n}\n" : "\n  ]\n}\n";
  return out;
}

}  // namespace tabulon
