#include "catalog/catalog_import.h"

#include <charconv>
#include <chrono>
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "text/messages.h"
#include "text/utf8.h"

namespace tabulon {
namespace {

// Longer than any name or path a disk holds: a JSON that claims one is not
// a listing.
constexpr std::size_t kLongestText = 65536;

struct Refusal {
  std::string why;
};

// The text as the listing writes it: each byte that is not UTF-8 as
// U+FFFD, the bytes themselves going beside it.
std::string AsWritten(std::string_view bytes) {
  std::string out;
  for (std::size_t at = 0; at < bytes.size();) {
    const TextUnit unit = DecodeUnitAt(bytes, at);
    if (unit.valid) {
      out.append(bytes.substr(at, unit.length));
    } else {
      AppendUtf8(out, 0xFFFD);
    }
    at += unit.length;
  }
  return out;
}

bool IsUtf8(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const TextUnit unit = DecodeUnitAt(text, at);
    if (!unit.valid) return false;
    at += unit.length;
  }
  return true;
}

class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  [[noreturn]] void Refuse(const std::string& why) const {
    throw Refusal{Fill(Tr("line %s: %s"), {std::to_string(line_), why})};
  }

  void SkipSpace() {
    while (at_ < text_.size()) {
      const char c = text_[at_];
      if (c == '\n') {
        ++line_;
      } else if (c != ' ' && c != '\t' && c != '\r') {
        return;
      }
      ++at_;
    }
  }
  char Peek() {
    SkipSpace();
    return at_ < text_.size() ? text_[at_] : '\0';
  }
  void Expect(char c) {
    if (Peek() != c) {
      const std::string expected(1, c);
      Refuse(
          at_ < text_.size()
              ? Fill(Tr("'%s' expected"), {expected})
              : Fill(Tr("the text ends where '%s' was expected"), {expected}));
    }
    ++at_;
  }
  bool Take(char c) {
    if (Peek() != c) return false;
    ++at_;
    return true;
  }
  bool AtEnd() { return Peek() == '\0' && at_ >= text_.size(); }

  std::string String() {
    Expect('"');
    std::string out;
    for (;;) {
      if (at_ >= text_.size()) Refuse(Tr("a text is not closed"));
      const char c = text_[at_++];
      if (c == '"') break;
      if (static_cast<unsigned char>(c) < 0x20) {
        Refuse(Tr("a control character inside a text"));
      }
      if (c != '\\') {
        out += c;
      } else {
        Escape(out);
      }
      if (out.size() > kLongestText) Refuse(Tr("a text too long for a name"));
    }
    if (!IsUtf8(out)) Refuse(Tr("a text that is not UTF-8"));
    return out;
  }

  // A whole number from 0 up to `most`.
  std::uint64_t Whole(std::uint64_t most) {
    SkipSpace();
    const char* begin = text_.data() + at_;
    const char* end = text_.data() + text_.size();
    std::uint64_t value = 0;
    const std::from_chars_result read = std::from_chars(begin, end, value);
    if (read.ec == std::errc::result_out_of_range)
      Refuse(Tr("a number too large"));
    if (read.ec != std::errc() || read.ptr == begin) {
      Refuse(Tr("a whole number expected"));
    }
    if (read.ptr < end && (*read.ptr == '.' || *read.ptr == 'e' ||
                           *read.ptr == 'E' || *read.ptr == '-')) {
      Refuse(Tr("a whole number expected"));
    }
    if (value > most) Refuse(Tr("a number too large"));
    at_ += static_cast<std::size_t>(read.ptr - begin);
    return value;
  }

  double Decimal() {
    SkipSpace();
    const char* begin = text_.data() + at_;
    double value = 0;
    const std::from_chars_result read = std::from_chars(
        begin, text_.data() + text_.size(), value, std::chars_format::fixed);
    if (read.ec != std::errc() || read.ptr == begin || value < 0 ||
        value > 1e9) {
      Refuse(Tr("a playing time in seconds expected"));
    }
    at_ += static_cast<std::size_t>(read.ptr - begin);
    return value;
  }

  bool Null() {
    if (Peek() != 'n') return false;
    if (text_.substr(at_, 4) != "null") Refuse(Tr("a value expected"));
    at_ += 4;
    return true;
  }

  // "[98, 255, ...]": the bytes of a text that is not UTF-8.
  std::string Bytes() {
    Expect('[');
    std::string bytes;
    if (!Take(']')) {
      do {
        bytes += static_cast<char>(Whole(255));
        if (bytes.size() > kLongestText)
          Refuse(Tr("a text too long for a name"));
      } while (Take(','));
      Expect(']');
    }
    return bytes;
  }

 private:
  void Escape(std::string& out) {
    if (at_ >= text_.size()) Refuse(Tr("a text is not closed"));
    const char c = text_[at_++];
    switch (c) {
      case '"':
      case '\\':
      case '/':
        out += c;
        return;
      case 'b':
        out += '\b';
        return;
      case 'f':
        out += '\f';
        return;
      case 'n':
        out += '\n';
        return;
      case 'r':
        out += '\r';
        return;
      case 't':
        out += '\t';
        return;
      case 'u':
        break;
      default:
        Refuse(Fill(Tr("an unknown escape '\\%s'"), {std::string(1, c)}));
    }
    char32_t code = Hex4();
    if (code >= 0xD800 && code < 0xDC00) {
      if (text_.substr(at_, 2) != "\\u") Refuse(Tr("half a surrogate pair"));
      at_ += 2;
      const char32_t low = Hex4();
      if (low < 0xDC00 || low >= 0xE000) Refuse(Tr("half a surrogate pair"));
      code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
    } else if (code >= 0xDC00 && code < 0xE000) {
      Refuse(Tr("half a surrogate pair"));
    }
    if (code == 0) Refuse(Tr("a NUL character inside a text"));
    AppendUtf8(out, code);
  }

  char32_t Hex4() {
    if (at_ + 4 > text_.size()) Refuse(Tr("a \\u escape cut short"));
    char32_t value = 0;
    for (int i = 0; i < 4; ++i) {
      const char c = text_[at_++];
      value <<= 4;
      if (c >= '0' && c <= '9') {
        value |= static_cast<char32_t>(c - '0');
      } else if (c >= 'a' && c <= 'f') {
        value |= static_cast<char32_t>(c - 'a' + 10);
      } else if (c >= 'A' && c <= 'F') {
        value |= static_cast<char32_t>(c - 'A' + 10);
      } else {
        Refuse(Tr("a \\u escape that is not hexadecimal"));
      }
    }
    return value;
  }

  std::string_view text_;
  std::size_t at_ = 0;
  std::size_t line_ = 1;
};

// The keys of one object, each read by `value(key)`; a key twice or one
// `value` does not know is refused.
template <typename Value>
void Object(Reader& in, Value value) {
  in.Expect('{');
  std::set<std::string> seen;
  if (in.Take('}')) return;
  do {
    const std::string key = in.String();
    if (!seen.insert(key).second) {
      in.Refuse(Fill(Tr("the key '%s' twice"), {key}));
    }
    in.Expect(':');
    if (!value(key)) in.Refuse(Fill(Tr("an unknown key '%s'"), {key}));
  } while (in.Take(','));
  in.Expect('}');
}

// A text field and its "_bytes" partner, made into the bytes they stand
// for; the partner must agree with the text.
struct TextField {
  std::optional<std::string> text;
  std::optional<std::string> bytes;

  std::optional<std::string> Value(Reader& in, const char* key) const {
    if (!bytes) return text;
    if (!text || AsWritten(*bytes) != *text || IsUtf8(*bytes)) {
      in.Refuse(Fill(Tr("'%1$s_bytes' does not match '%1$s'"), {key}));
    }
    return bytes;
  }
};

bool ReadText(Reader& in, const std::string& key, const char* name,
              TextField& field) {
  if (key == name) {
    if (!in.Null()) field.text = in.String();
    return true;
  }
  if (key == std::string(name) + "_bytes") {
    field.bytes = in.Bytes();
    return true;
  }
  return false;
}

// "2024-05-01T12:03:09Z" in nanoseconds since 1970.
std::int64_t ParseTime(Reader& in, const std::string& text) {
  int year = 0;
  unsigned month = 0, day = 0, hour = 0, minute = 0, second = 0;
  char tail = 0;
  if (std::sscanf(text.c_str(), "%d-%2u-%2uT%2u:%2u:%2u%c", &year, &month, &day,
                  &hour, &minute, &second, &tail) != 7 ||
      tail != 'Z' || text.back() != 'Z' || hour > 23 || minute > 59 ||
      second > 59) {
    in.Refuse(Tr("a time as 2024-05-01T12:03:09Z expected"));
  }
  const std::chrono::year_month_day date{std::chrono::year(year),
                                         std::chrono::month(month),
                                         std::chrono::day(day)};
  if (!date.ok()) in.Refuse(Tr("a date that is not in the calendar"));
  const auto seconds = std::chrono::sys_days(date).time_since_epoch() +
                       std::chrono::hours(hour) + std::chrono::minutes(minute) +
                       std::chrono::seconds(second);
  return std::chrono::duration_cast<std::chrono::nanoseconds>(seconds).count();
}

// After the last '.', as the listing cuts extensions.
std::string ExtensionOf(const std::string& name) {
  const std::size_t dot = name.rfind('.');
  if (dot == std::string::npos || name.find(' ', dot) != std::string::npos) {
    return "";
  }
  return name.substr(dot + 1);
}

CatalogFile ReadFile(Reader& in) {
  TextField name, extension, modified, title, artist, album;
  std::optional<std::uint64_t> size, bitrate, track;
  std::optional<double> duration;
  Object(in, [&](const std::string& key) {
    if (ReadText(in, key, "name", name) ||
        ReadText(in, key, "extension", extension) ||
        ReadText(in, key, "modified", modified) ||
        ReadText(in, key, "title", title) ||
        ReadText(in, key, "artist", artist) ||
        ReadText(in, key, "album", album)) {
      return true;
    }
    if (key == "size") {
      if (!in.Null()) size = in.Whole(INT64_MAX);
    } else if (key == "bitrate") {
      if (!in.Null()) bitrate = in.Whole(INT32_MAX);
    } else if (key == "track") {
      if (!in.Null()) track = in.Whole(UINT32_MAX);
    } else if (key == "duration") {
      if (!in.Null()) duration = in.Decimal();
    } else {
      return false;
    }
    return true;
  });
  CatalogFile file;
  std::optional<std::string> bytes = name.Value(in, "name");
  if (!bytes || bytes->empty()) in.Refuse(Tr("a file without a name"));
  if (bytes->find('/') != std::string::npos) {
    in.Refuse(Tr("a file name with a '/'"));
  }
  file.name = std::move(*bytes);
  if (extension.Value(in, "extension").value_or("") != ExtensionOf(file.name)) {
    in.Refuse(Tr("the extension is not the name's"));
  }
  const std::optional<std::string> time = modified.Value(in, "modified");
  if (size.has_value() != time.has_value()) {
    in.Refuse(Tr("a size without a time, or a time without a size"));
  }
  if (size) {
    file.size = *size;
    file.modified_ns = ParseTime(in, *time);
  }
  if (duration || bitrate || track || title.text || artist.text || album.text) {
    AudioInfo audio;
    audio.duration_seconds = duration;
    if (bitrate) audio.bitrate_kbps = static_cast<std::int32_t>(*bitrate);
    audio.track = static_cast<std::uint32_t>(track.value_or(0));
    if (track && *track == 0) in.Refuse(Tr("a track number 0"));
    audio.title = title.Value(in, "title").value_or("");
    audio.artist = artist.Value(in, "artist").value_or("");
    audio.album = album.Value(in, "album").value_or("");
    file.audio = std::move(audio);
  }
  return file;
}

ScannedFolder ReadFolder(Reader& in) {
  ScannedFolder folder;
  TextField path, error;
  bool files_seen = false;
  std::set<std::string> names;
  Object(in, [&](const std::string& key) {
    if (ReadText(in, key, "path", path) || ReadText(in, key, "error", error)) {
      return true;
    }
    if (key != "files") return false;
    files_seen = true;
    in.Expect('[');
    if (in.Take(']')) return true;
    do {
      CatalogFile file = ReadFile(in);
      if (!names.insert(file.name).second) {
        in.Refuse(Fill(Tr("the file name '%s' twice in one folder"),
                       {AsWritten(file.name)}));
      }
      folder.files.push_back(std::move(file));
    } while (in.Take(','));
    in.Expect(']');
    return true;
  });
  std::optional<std::string> full = path.Value(in, "path");
  if (!full || !files_seen)
    in.Refuse(Tr("a folder needs a path and its files"));
  if (full->size() < 1 || full->front() != '/' || full->back() != '/' ||
      full->find("//") != std::string::npos ||
      full->find("/./") != std::string::npos ||
      full->find("/../") != std::string::npos) {
    in.Refuse(Tr("a folder path that is not a full path ending in '/'"));
  }
  folder.path = full->substr(1);
  // A folder the listing could not read: why, and no files.
  if (std::optional<std::string> why = error.Value(in, "error")) {
    if (why->empty() || !folder.files.empty()) {
      in.Refuse(Tr("a folder that could not be read holds no files"));
    }
    folder.state = FolderState::kNotEntered;
    folder.reason = std::move(*why);
  }
  return folder;
}

}  // namespace

std::optional<std::string> ParseJsonListing(std::string_view text,
                                            ImportedListing& listing) {
  if (text.size() > kLargestImport) {
    return Fill(Tr("larger than any listing this program reads (%s MiB)"),
                {std::to_string(kLargestImport >> 20)});
  }
  listing = ImportedListing();
  listing.scan.root = "/";
  listing.scan.drive = "/";
  Reader in(text);
  try {
    TextField pattern;
    bool folders_seen = false;
    std::set<std::string> paths;
    Object(in, [&](const std::string& key) {
      if (ReadText(in, key, "pattern", pattern)) return true;
      if (key != "folders") return false;
      folders_seen = true;
      in.Expect('[');
      if (in.Take(']')) return true;
      do {
        ScannedFolder folder = ReadFolder(in);
        if (!paths.insert(folder.path).second) {
          in.Refuse(
              Fill(Tr("the folder '/%s' twice"), {AsWritten(folder.path)}));
        }
        listing.scan.folders.push_back(std::move(folder));
      } while (in.Take(','));
      in.Expect(']');
      return true;
    });
    if (!in.AtEnd()) in.Refuse(Tr("more after the listing's end"));
    std::optional<std::string> bytes = pattern.Value(in, "pattern");
    if (!bytes || bytes->empty() || !folders_seen) {
      in.Refuse(Tr("not a listing: it needs a pattern and its folders"));
    }
    listing.pattern = std::move(*bytes);
  } catch (const Refusal& refusal) {
    return refusal.why;
  }
  return std::nullopt;
}

}  // namespace tabulon
