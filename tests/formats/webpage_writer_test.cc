// The browsable page's data: the tree its nodes make, the details in raw
// form, and names that cannot end the element they sit in.
#include "formats/webpage_writer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace tabulon {
namespace {

// The JSON element's content.
std::string DataOf(const std::string& page) {
  const std::string open = "<script type=\"application/json\" id=\"listing\">";
  const std::size_t start = page.find(open);
  if (start == std::string::npos) return "";
  const std::size_t end = page.find("</script>", start);
  return page.substr(start + open.size(), end - start - open.size());
}

FileRecord File(std::string name, std::uint64_t size) {
  FileRecord file;
  file.name = std::move(name);
  file.details.size_bytes = size;
  return file;
}

TEST(WriteWebPage, MakesOneTreeOfTheFoldersOnEachDrive) {
  WebPageSource source;
  source.pattern = "*.mp3";
  source.roots = {"/", "/media/usb/"};
  source.columns = {DetailColumn::kSize};
  const std::vector<FolderRecord> folders = {
      {"/home/ann/Music/", {File("a.mp3", 10)}},
      {"/home/ann/Music/Live/", {}},
      // Not below the folder before: the nodes on the way are shared.
      {"/home/bob/", {File("b.mp3", 2), File("c.mp3", 3)}},
      {"/media/usb/", {File("d.mp3", 4)}},
      {"/media/usb/x//y/", {}},
      // On no drive given: a root of its own.
      {"/srv/z/", {}},
  };
  EXPECT_EQ(DataOf(WriteWebPage(source, folders)),
            "{\"pattern\":\"*.mp3\",\"sep\":\"/\",\"columns\":[\"size\"],"
            "\"nodes\":[[-1,\"/\"],[0,\"home\"],[1,\"ann\"],"
            "[2,\"Music\",[[\"a.mp3\",10]]],[3,\"Live\",[]],"
            "[1,\"bob\",[[\"b.mp3\",2],[\"c.mp3\",3]]],"
            "[-1,\"/media/usb/\",[[\"d.mp3\",4]]],[6,\"x\"],[7,\"y\",[]],"
            "[0,\"srv\"],[9,\"z\",[]]]}");

  // The folders every listed one passes through join their drive's root.
  source.columns = {};
  EXPECT_NE(DataOf(WriteWebPage(source, {{"/tmp/t/Music/", {}},
                                         {"/tmp/t/Music/A/", {}},
                                         {"/tmp/t/Other/", {}}}))
                .find("[[-1,\"/tmp/t/\"],[0,\"Music\",[]],[1,\"A\",[]],"
                      "[0,\"Other\",[]]]"),
            std::string::npos);
  EXPECT_NE(DataOf(WriteWebPage(source, {{"/tmp/t/Music/", {}}}))
                .find("[[-1,\"/tmp/t/\"],[0,\"Music\",[]]]"),
            std::string::npos);
}

TEST(WriteWebPage, GivesEachChosenDetailRawAndNullWhereNone) {
  WebPageSource source;
  source.roots = {"/"};
  source.columns = {DetailColumn::kTrack,    DetailColumn::kDate,
                    DetailColumn::kDuration, DetailColumn::kBitrate,
                    DetailColumn::kArtist,   DetailColumn::kTitle,
                    DetailColumn::kAlbum,    DetailColumn::kSize};
  FileRecord song = File("song.flac", 1234);
  song.details.modified =
      std::chrono::system_clock::time_point(std::chrono::seconds(1700000000)) +
      std::chrono::milliseconds(900);
  AudioInfo audio;
  audio.duration_seconds = 215.5004;
  audio.bitrate_kbps = 320;
  audio.artist = "Ann\tLee";  // a cell's text: controls become spaces
  audio.track = 7;
  song.details.audio = audio;
  FileRecord bare;
  bare.name = "bare";
  const std::string data =
      DataOf(WriteWebPage(source, {{"/m/", {song, bare}}}));
  EXPECT_NE(data.find("[[\"song.flac\",7,1700000000,215.5,320,\"Ann Lee\","
                      "\"\",\"\",1234],[\"bare\",null,null,null,null,\"\","
                      "\"\",\"\",null]]"),
            std::string::npos)
      << data;
}

TEST(WriteWebPage, NoNameEndsTheDataElementOrALine) {
  struct Case {
    std::string name;
    std::string written;
  };
  const std::vector<Case> cases = {
      {"</script><script>alert(1)</script>",
       "\\u003c/script>\\u003cscript>alert(1)\\u003c/script>"},
      {"<!--<script>", "\\u003c!--\\u003cscript>"},
      {"say \"hi\" \\ there", "say \\\"hi\\\" \\\\ there"},
      {"line\xE2\x80\xA8para\xE2\x80\xA9", "line\\u2028para\\u2029"},
      // As the listing shows them: a stray byte, a line end, a tab.
      {"raw \xFF\xC3(", "raw \xEF\xBF\xBD\xEF\xBF\xBD("},
      {"new\nline\ttab", "new\xE2\x90\x8Aline\\ttab"},
      {"\xF0\x9F\x8E\xB5 \xE2\x82\xAC", "\xF0\x9F\x8E\xB5 \xE2\x82\xAC"},
  };
  for (const Case& c : cases) {
    WebPageSource source;
    source.roots = {"/"};
    source.pattern = c.name;
    // A folder "<" holding "script>": its path reads "</script>".
    const std::string page =
        WriteWebPage(source, {{"/</script>/", {File(c.name, 1)}}});
    const std::string data = DataOf(page);
    EXPECT_EQ(data.find('<'), std::string::npos) << data;
    const std::string expected = "\"" + c.written + "\"";
    EXPECT_EQ(data.rfind("{\"pattern\":" + expected, 0), 0u) << data;
    EXPECT_NE(
        data.find("[[-1,\"/\\u003c/\"],[0,\"script>\",[[" + expected + "]]]]"),
        std::string::npos)
        << data;
  }
}

TEST(WriteWebPage, HoldsItsScriptAndStylesAndAsksForNothing) {
  const std::string page = WriteWebPage({}, {});
  EXPECT_EQ(DataOf(page),
            "{\"pattern\":\"\",\"sep\":\"/\",\"columns\":[],\"nodes\":[]}");
  EXPECT_EQ(page.rfind("<!DOCTYPE html>", 0), 0u);
  EXPECT_NE(page.find("<noscript>"), std::string::npos);
  EXPECT_NE(page.find("prefers-color-scheme"), std::string::npos);
  EXPECT_NE(page.find("JSON.parse"), std::string::npos);
  for (const char* marker : {"@STYLE@", "@DATA@", "@SCRIPT@"}) {
    EXPECT_EQ(page.find(marker), std::string::npos) << marker;
  }
  // Only its own style sheet and script may run, named by their digests.
  EXPECT_EQ(page.find("unsafe-inline"), std::string::npos);
  EXPECT_NE(page.find("script-src 'sha256-"), std::string::npos);
  for (const char* outside : {"http:", "https:", "src=", "url(", "@import"}) {
    EXPECT_EQ(page.find(outside), std::string::npos) << outside;
  }
}

}  // namespace
}  // namespace tabulon
