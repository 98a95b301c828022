// Rules of the export writers that need no outside reader, so that they
// are checked on every platform the logic builds for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "export/data_writers.h"
#include "export/export_format.h"
#include "export/zip_writer.h"

namespace tabulon {
namespace {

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
    FolderRecord folder{"/m/", {{c.name, ""}}};
    EXPECT_EQ(WriteCsv({folder}),
              "folder,name,extension\r\n/m/," + c.field + ",\r\n")
        << c.name;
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
  EXPECT_EQ(WriteJson("*.mp3", {}),
            "{\n  \"pattern\": \"*.mp3\",\n  \"folders\": []\n}\n");
}

TEST(ExportFormatNamed, KnowsTheCommandLineNames) {
  EXPECT_EQ(ExportFormatNamed("markdown"), ExportFormat::kMarkdown);
  EXPECT_EQ(ExportFormatNamed("json"), ExportFormat::kJson);
  EXPECT_EQ(ExportFormatNamed("pdf"), std::nullopt) << "printed, not written";
  EXPECT_EQ(ExportFormatNamed("HTML"), std::nullopt);
}

}  // namespace
}  // namespace tabulon
