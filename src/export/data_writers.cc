#include "export/data_writers.h"

#include <chrono>
#include <cstdio>
#include <optional>
#include <string_view>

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
  for (std::size_t pos = 0; pos < text.size();) {
    const TextUnit unit = DecodeUnitAt(text, pos);
    if (!unit.valid) return false;
    pos += unit.length;
  }
  return true;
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
    out += std::to_string(static_cast<unsigned char>(text[i]));
  }
  out += ']';
}

// Seconds as a plain decimal, to the millisecond, without trailing zeros.
std::string Seconds(double seconds) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.3f", seconds < 0 ? 0.0 : seconds);
  std::string text = buffer;
  while (text.back() == '0') text.pop_back();
  if (text.back() == '.') text.pop_back();
  return text;
}

// UTC, ISO 8601 to the second: "2024-05-01T12:03:09Z".
std::string IsoTime(std::chrono::system_clock::time_point time) {
  const auto days = std::chrono::floor<std::chrono::days>(time);
  const std::chrono::year_month_day date{days};
  const std::chrono::hh_mm_ss<std::chrono::seconds> clock{
      std::chrono::floor<std::chrono::seconds>(time - days)};
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02uT%02lld:%02lld:%02lldZ",
                static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()),
                static_cast<unsigned>(date.day()),
                static_cast<long long>(clock.hours().count()),
                static_cast<long long>(clock.minutes().count()),
                static_cast<long long>(clock.seconds().count()));
  return buffer;
}

const AudioInfo* Audio(const FileRecord& file) {
  return file.details.audio ? &*file.details.audio : nullptr;
}

std::optional<std::string> Tag(const std::string& text) {
  if (text.empty()) return std::nullopt;
  return text;
}

// The fields of a file's record after its folder, in order: the CSV
// columns and the JSON keys. A field the file has not is an empty CSV
// field and a JSON null.
struct FileField {
  const char* key;
  bool number;  // a JSON number rather than a string
  std::optional<std::string> (*value)(const FileRecord&);
};

const FileField kFileFields[] = {
    {"name", false,
     [](const FileRecord& file) -> std::optional<std::string> {
       return file.name;
     }},
    {"extension", false,
     [](const FileRecord& file) -> std::optional<std::string> {
       return file.extension;
     }},
    {"size", true,
     [](const FileRecord& file) -> std::optional<std::string> {
       if (!file.details.size_bytes) return std::nullopt;
       return std::to_string(*file.details.size_bytes);
     }},
    {"modified", false,
     [](const FileRecord& file) -> std::optional<std::string> {
       if (!file.details.modified) return std::nullopt;
       return IsoTime(*file.details.modified);
     }},
    {"duration", true,
     [](const FileRecord& file) -> std::optional<std::string> {
       const AudioInfo* audio = Audio(file);
       if (!audio || !audio->duration_seconds) return std::nullopt;
       return Seconds(*audio->duration_seconds);
     }},
    {"bitrate", true,
     [](const FileRecord& file) -> std::optional<std::string> {
       const AudioInfo* audio = Audio(file);
       if (!audio || !audio->bitrate_kbps) return std::nullopt;
       return std::to_string(*audio->bitrate_kbps);
     }},
    {"title", false,
     [](const FileRecord& file) -> std::optional<std::string> {
       const AudioInfo* audio = Audio(file);
       return audio ? Tag(audio->title) : std::nullopt;
     }},
    {"artist", false,
     [](const FileRecord& file) -> std::optional<std::string> {
       const AudioInfo* audio = Audio(file);
       return audio ? Tag(audio->artist) : std::nullopt;
     }},
    {"album", false,
     [](const FileRecord& file) -> std::optional<std::string> {
       const AudioInfo* audio = Audio(file);
       return audio ? Tag(audio->album) : std::nullopt;
     }},
    {"track", true,
     [](const FileRecord& file) -> std::optional<std::string> {
       const AudioInfo* audio = Audio(file);
       if (!audio || audio->track == 0) return std::nullopt;
       return std::to_string(audio->track);
     }},
};

}  // namespace

std::string WriteCsv(const std::vector<FolderRecord>& folders) {
  std::string out = "folder";
  for (const FileField& field : kFileFields) {
    out += ',';
    out += field.key;
  }
  out += "\r\n";
  for (const FolderRecord& folder : folders) {
    for (const FileRecord& file : folder.files) {
      AppendCsvField(out, folder.path);
      for (const FileField& field : kFileFields) {
        out += ',';
        AppendCsvField(out, field.value(file).value_or(""));
      }
      out += "\r\n";
    }
  }
  return out;
}

std::string WriteJson(const std::string& pattern,
                      const std::vector<FolderRecord>& folders) {
  std::string out = "{\n  ";
  AppendText(out, "pattern", pattern);
  out += ",\n  \"folders\": [";
  for (std::size_t f = 0; f < folders.size(); ++f) {
    const FolderRecord& folder = folders[f];
    out += f == 0 ? "\n    {" : ",\n    {";
    AppendText(out, "path", folder.path);
    out += ", \"files\": [";
    for (std::size_t i = 0; i < folder.files.size(); ++i) {
      const FileRecord& file = folder.files[i];
      out += i == 0 ? "\n      {" : ",\n      {";
      bool first = true;
      for (const FileField& field : kFileFields) {
        if (!first) out += ", ";
        first = false;
        const std::optional<std::string> value = field.value(file);
        if (value && !field.number) {
          AppendText(out, field.key, *value);
          continue;
        }
        out += '"';
        out += field.key;
        out += "\": ";
        out += value ? *value : "null";
      }
      out += '}';
    }
    out += folder.files.empty() ? "]}" : "\n    ]}";
  }
  out += folders.empty() ? "]\n}\n" : "\n  ]\n}\n";
  return out;
}

}  // namespace tabulon
