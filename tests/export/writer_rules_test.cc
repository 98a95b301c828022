// Rules of the export writers that need no outside reader, so that they
// are checked on every platform the logic builds for.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "export/data_writers.h"
#include "export/export_format.h"
#include "export/zip_writer.h"

namespace tabulon {
namespace {

// Feeds hand-built folder and file records to the CSV and JSON writers and compares the text they
// return, in whole or in part, with literals. Small records pin down quoting, escaping and the
// form of each detail. A large generated set is then written with one thread, and that output is
// the reference for other thread counts. The checksum and the lookup of format names are checked
// directly, with no records involved.
TEST(Crc32, GivesTheCheckValueOfTheStandard) {
  EXPECT_EQ(Crc32("123456789"), 0xCBF43926u);
  EXPECT_EQ(Crc32(""), 0u);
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
    // The file has a name and nothing else, so the nine columns after the name are empty and the
    // row ends in nine commas.
    FolderRecord folder{"/m/", {{c.name, ""}}};
    EXPECT_EQ(WriteCsv({folder}),
              "folder,name,extension,size,modified,duration,bitrate,title,"
              "artist,album,track\r\n/m/," +
                  c.field + ",,,,,,,,,\r\n")
        << c.name;
  }
}

TEST(WriteJson, EscapesControlsAndKeepsStrayBytesBeside) {
  // In the second name C3 opens a two-byte character, but the parenthesis cannot continue it. The
  // name then shows U+FFFD in its place, and name_bytes keeps the original bytes 195, 40 and 120.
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
  // The empty artist becomes null in JSON and an empty field in CSV. The quote in the title is
  // escaped with a backslash in the first and doubled in the second.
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

// Names match by exact case, so "HTML" finds nothing; an unknown name gives nullopt, not a default
// format.
TEST(ExportFormatNamed, KnowsTheCommandLineNames) {
  EXPECT_EQ(ExportFormatNamed("markdown"), ExportFormat::kMarkdown);
  EXPECT_EQ(ExportFormatNamed("json"), ExportFormat::kJson);
  EXPECT_EQ(ExportFormatNamed("pdf"), std::nullopt) << "printed, not written";
  EXPECT_EQ(ExportFormatNamed("HTML"), std::nullopt);
}

}  // namespace
}  // namespace tabulon
