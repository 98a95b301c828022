#include "export/data_writers.h"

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

// The fields of a file's record after its folder, in order: the CSV
// columns and the JSON keys. Further details of a file join here.
struct FileField {
  const char* key;
  const std::string& (*text)(const FileRecord&);
};

constexpr FileField kFileFields[] = {
    {"name",
     [](const FileRecord& file) -> const std::string& { return file.name; }},
    {"extension",
     [](const FileRecord& file) -> const std::string& {
       return file.extension;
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
        AppendCsvField(out, field.text(file));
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
        AppendText(out, field.key, field.text(file));
      }
      out += '}';
    }
    out += folder.files.empty() ? "]}" : "\n    ]}";
  }
  out += folders.empty() ? "]\n}\n" : "\n  ]\n}\n";
  return out;
}

}  // namespace tabulon
