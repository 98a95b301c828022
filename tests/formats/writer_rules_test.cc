// Rules of the export writers that need no outside reader, so that they
// are checked on every platform the logic builds for.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "formats/data_writers.h"
#include "formats/document_writers.h"
#include "formats/format_table.h"
#include "formats/rtf_writer.h"
#include "formats/zip_writer.h"
#include "support/char_format.h"

namespace tabulon {
namespace {

TEST(Crc32, GivesTheCheckValueOfTheStandard) {
  EXPECT_EQ(Crc32("123456789"), 0xCBF43926u);
  EXPECT_EQ(Crc32(""), 0u);
  // Piece by piece, as an entry written in parts is summed.
  EXPECT_EQ(Crc32("6789", Crc32("12345")), 0xCBF43926u);
}

TEST(WriteCsv, QuotesOnlyWhatRfc4180Needs) {
  struct Case {
    std::string name;
    std::string field;  // as written
  };
  const std::vector<Case> cases = {
      {"plain.mp3", "plain.mp3"},
      {"a,b.mp3", "\"a,b.mp3\""},
      {"say \"hi\".mp3", "\"say \"\"hi\"\".mp3\""},
      {"line\nfeed", "\"line\nfeed\""},
      {"cr\rhere", "\"cr\rhere\""},
      {" lead", "\" lead\""},
      {"trail ", "\"trail \""},
      {"in side", "in side"},
      {"\xFF raw", "\xFF raw"},
  };
  for (const Case& c : cases) {
    FolderRecord folder{"/m/", {{c.name, ""}}};
    EXPECT_EQ(WriteCsv({folder}),
              "folder,name,extension,size,modified,duration,bitrate,title,"
              "artist,album,track\r\n/m/," +
                  c.field + ",,,,,,,,,\r\n")
        << c.name;
  }
}

TEST(WriteCsv, GuardsWhatASpreadsheetWouldRunUnlessRaw) {
  struct Case {
    std::string name;
    std::string guarded;  // as written
  };
  const std::vector<Case> cases = {
      {"=1+1", "'=1+1"},       {"+1", "'+1"},     {"-1", "'-1"},
      {"@SUM(1)", "'@SUM(1)"}, {"\t=1", "'\t=1"}, {"\r=1", "\"'\r=1\""},
      {"=a,b", "\"'=a,b\""},   {"a=1", "a=1"},    {"'=1", "'=1"},
  };
  const std::string head =
      "folder,name,extension,size,modified,duration,bitrate,title,artist,"
      "album,track\r\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // In the folder's path and in a tag alike.
    FileRecord file{c.name, ""};
    file.details.audio = AudioInfo{};
    file.details.audio->title = c.name;
    const std::vector<FolderRecord> folders = {{c.name, {file}}};
    EXPECT_EQ(WriteCsv(folders), head + c.guarded + "," + c.guarded + ",,,,,," +
                                     c.guarded + ",,,\r\n");
    const std::string raw = c.name.find_first_of(",\r") == std::string::npos
                                ? c.name
                                : "\"" + c.name + "\"";
    EXPECT_EQ(WriteCsv(folders, 0, CsvFormulas::kRaw),
              head + raw + "," + raw + ",,,,,," + raw + ",,,\r\n");
  }
}

TEST(WriteJson, EscapesControlsAndKeepsStrayBytesBeside) {
  FolderRecord folder{
      "/m/", {{"a\"b\\c\x01\n\xE2\x80\xA8.mp3", "mp3"}, {"\xC3(x", ""}}};
  const std::string json = WriteJson("*", {folder});
  EXPECT_NE(json.find("\"name\": \"a\\\"b\\\\c\\u0001\\u000a\\u2028.mp3\""),
            std::string::npos)
      << json;
  EXPECT_NE(json.find("\"name\": \"\xEF\xBF\xBD(x\", \"name_bytes\": [195, 40, "
                      "120]"),
            std::string::npos)
      << json;
  // Details in raw form: bytes, UTC in ISO 8601, seconds; null where none.
  FileRecord song{"song.flac", "flac", {}};
  song.details.size_bytes = 1234567;
  song.details.modified =
      std::chrono::sys_days{std::chrono::year{2024} / 5 / 1} +
      std::chrono::hours{12} + std::chrono::minutes{3} +
      std::chrono::seconds{9};
  song.details.audio = AudioInfo{215.5, 320, "T\"1", "", "Album", 7};
  const std::string with_details =
      WriteJson("*", {FolderRecord{"/m/", {song}}});
  EXPECT_NE(with_details.find(
                "\"size\": 1234567, \"modified\": \"2024-05-01T12:03:09Z\", "
                "\"duration\": 215.5, \"bitrate\": 320, \"title\": \"T\\\"1\", "
                "\"artist\": null, \"album\": \"Album\", \"track\": 7}"),
            std::string::npos)
      << with_details;
  EXPECT_NE(WriteCsv({FolderRecord{"/m/", {song}}})
                .find("/m/,song.flac,flac,1234567,2024-05-01T12:03:09Z,215.5,"
                      "320,\"T\"\"1\",,Album,7\r\n"),
            std::string::npos);

  EXPECT_EQ(WriteJson("*.mp3", {}),
            "{\n  \"pattern\": \"*.mp3\",\n  \"folders\": []\n}\n");
}

// Large outputs are made in parts on several threads: the bytes must be
// those of one thread, whatever the count, with empty folders, a folder
// larger than a part, names to quote or escape and every kind of detail.
TEST(DataWriters, LargeOutputsAreTheSameBytesFromAnyNumberOfThreads) {
  std::vector<FolderRecord> folders;
  const std::vector<std::string> odd = {"a,b", "say \"hi\"", "line\nfeed",
                                        "\xFF raw", " lead"};
  std::size_t files = 0;
  for (int f = 0; f < 900; ++f) {
    FolderRecord folder;
    folder.path = "/music/" + odd[f % odd.size()] + std::to_string(f) + "/";
    const int count = f == 450 ? 3000 : f % 7 == 0 ? 0 : f % 13;
    for (int i = 0; i < count; ++i) {
      FileRecord file{
          std::to_string(i) + odd[i % odd.size()] + ".mp3", "mp3", {}};
      if (i % 3 != 0) {
        file.details.size_bytes = static_cast<std::uint64_t>(f * 1000 + i);
        file.details.modified = std::chrono::system_clock::time_point(
            std::chrono::seconds(1700000000 + f * 60 + i));
      }
      if (i % 4 == 1) {
        AudioInfo audio;
        audio.duration_seconds = 60.5 + i;
        audio.bitrate_kbps = 128 + f % 3;
        audio.title = "Song " + odd[f % odd.size()];
        audio.track = static_cast<std::uint32_t>(i);
        file.details.audio = audio;
      }
      folder.files.push_back(std::move(file));
      ++files;
    }
    folders.push_back(std::move(folder));
  }
  ASSERT_GT(files, 7000u);
  const std::string csv = WriteCsv(folders, 1);
  const std::string json = WriteJson("*.mp3", folders, 1);
  // One line per file and the header, line ends inside names aside.
  EXPECT_GT(static_cast<std::size_t>(std::count(csv.begin(), csv.end(), '\r')),
            files);
  for (unsigned threads : {2u, 3u, 8u, 0u}) {
    EXPECT_EQ(WriteCsv(folders, threads), csv) << threads;
    EXPECT_EQ(WriteJson("*.mp3", folders, threads), json) << threads;
  }
  // One folder alone, then none.
  const std::vector<FolderRecord> one = {folders[450]};
  EXPECT_EQ(WriteCsv(one, 8), WriteCsv(one, 1));
  EXPECT_EQ(WriteJson("*", one, 8), WriteJson("*", one, 1));
  EXPECT_EQ(WriteJson("*", {}, 8),
            "{\n  \"pattern\": \"*\",\n  \"folders\": []\n}\n");
}

// The family in the high bits of the pitch and family, as each writer of
// fonts names it; the pitch in the low bits changes nothing.
TEST(FontFamily, EveryWriterReadsTheSameFamilyFromTheBits) {
  struct Case {
    std::uint8_t bits;
    const char* rtf;
    const char* css;
    const char* odt;
  };
  const Case cases[] = {
      {0x00, "\\fnil", "sans-serif", "system"},
      {0x12, "\\froman", "serif", "roman"},
      {0x22, "\\fswiss", "sans-serif", "swiss"},
      {0x31, "\\fmodern", "monospace", "modern"},
      {0x40, "\\fscript", "cursive", "script"},
      {0x52, "\\fdecor", "fantasy", "decorative"},
      {0x62, "\\fnil", "sans-serif", "system"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.bits));
    RichDocument document;
    document.paragraphs.resize(1);
    document.paragraphs[0].runs.push_back(
        {"x", testing::Format("Face", 200, 0, 0, 0, c.bits)});
    EXPECT_NE(WriteRtf(document).find(std::string(c.rtf) + "\\fprq"),
              std::string::npos);
    EXPECT_NE(WriteHtml(document).find(std::string("\"Face\", ") + c.css),
              std::string::npos);
    EXPECT_NE(WriteOdt(document).find(
                  std::string("style:font-family-generic=\"") + c.odt + "\""),
              std::string::npos);
  }
}

TEST(WritePlainText, EndsEachLineAsTheSystemsTextFilesDo) {
  RichDocument document;
  document.paragraphs.resize(3);
  document.paragraphs[0].runs.push_back({"Album", {}});
  document.paragraphs[2].runs.push_back({"a\rb\nc", {}});
#ifdef _WIN32
  EXPECT_EQ(WritePlainText(document), "Album\r\n\r\na\u240Db\u2424c\r\n");
#else
  EXPECT_EQ(WritePlainText(document), "Album\n\na\u240Db\u2424c\n");
#endif
}

TEST(FormatTable, NamesEachFormatOnceWithAWriterUnlessPrinted) {
  EXPECT_EQ(FormatNamed("markdown")->extension, "md");
  EXPECT_EQ(FormatNamed("json")->kind, FormatKind::kData);
  EXPECT_EQ(FormatNamed("pdf")->kind, FormatKind::kPages);
  EXPECT_EQ(FormatNamed("HTML"), nullptr);
  EXPECT_EQ(FormatNamed(""), nullptr);
  std::vector<std::string_view> names, filters;
  for (const Format& format : Formats()) {
    SCOPED_TRACE(format.name);
    names.push_back(format.name);
    if (!format.filter_text.empty()) filters.push_back(format.filter_text);
    EXPECT_EQ(format.writer == nullptr, format.kind == FormatKind::kPages);
    // Save As cannot offer what only printing makes.
    EXPECT_TRUE(format.kind != FormatKind::kPages ||
                format.filter_text.empty());
    EXPECT_FALSE(format.help.empty());
  }
  std::sort(names.begin(), names.end());
  std::sort(filters.begin(), filters.end());
  EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());
  // Two formats may share an extension (the printable and the browsable
  // web page), never the text Save As offers.
  EXPECT_EQ(std::adjacent_find(filters.begin(), filters.end()), filters.end());
}

}  // namespace
}  // namespace tabulon
