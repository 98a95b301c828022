// tabulon-list --format csv and json: the listed folders' files as data,
// read back with Python's csv and json modules, every name byte for byte
// whatever the listing's options show.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "cli/run_program.h"
#include "support/format_readers.h"
#include "support/temp_tree.h"

namespace tabulon::testing {
namespace {

// Comma, quotes and line feed need quoting or escaping in the formats, and the byte 0xFF never
// occurs in UTF-8.
const std::string kFolder = "Odd, \"folder\"\n\xFF";

// Names a spreadsheet or a script must get back whole.
const std::vector<std::string>& DataNames() {
  // Static because callers get a reference to it. In the name that is not UTF-8, \xC3 opens a
  // two-byte sequence that "(" does not continue, so it is a stray byte like \xFF and \xFE.
  static const std::vector<std::string> names = {
      "plain.mp3",
      "comma, and \"quotes\".mp3",
      "line\nfeed.mp3",
      "carriage\rreturn\r\n.mp3",
      "  spaces at both ends .mp3",
      "\xFF\xFE not utf8 \xC3(.mp3",
      "\xF0\x9F\x8E\xB5 note \xE2\x82\xAC.mp3",
      "no extension",
      "two.dots.flac",
      "dot. space",
      "tab\there;semi.mp3",
  };
  return names;
}

// Folder, name, extension, as the records should read.
using Records = std::vector<std::vector<std::string>>;

// Lists one tree and writes into another, so an output file can never turn up among the listed
// ones, even with the pattern "*".
class DataFormats : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const std::string& name : DataNames()) {
      tree_.MakeFile("Music/" + kFolder + "/" + name);
    }
    // The trailing slash makes sub a folder. It holds nothing, which lets the JSON test check that
    // folders without files are still reported.
    tree_.Make({"Music/Empty/readme", "Music/Empty/sub/"});
  }

  // The listing's options change what the pane shows, not the data.
  RunResult List(const std::string& format, const std::string& path) {
    return RunList({"--format", format, "-o", path, "--pattern", "*",
                    "--recursive", "--no-item-names", "--items-upper-case",
                    "--folders-lower-case", "Music"},
                   tree_.Root());
  }

  // Builds the records from the names as created, not from any output. They are sorted, so a test
  // has to sort what it read before comparing.
  Records Expected() const {
    Records records;
    for (const std::string& name : DataNames()) {
      // Spelled out by hand instead of computed: "two.dots.flac" has the extension flac, not
      // dots.flac, while "dot. space" and "no extension" have none.
      std::string extension;
      if (name == "plain.mp3" || name.ends_with(".mp3")) extension = "mp3";
      if (name == "two.dots.flac") extension = "flac";
      records.push_back(
          {tree_.Root() + "Music/" + kFolder + "/", name, extension});
    }
    records.push_back({tree_.Root() + "Music/Empty/", "readme", ""});
    std::sort(records.begin(), records.end());
    return records;
  }

  TempTree tree_;
  TempTree out_;
};

TEST_F(DataFormats, CsvReadsBackInPythonsCsvModule) {
  const std::string path = out_.Root() + "listing.csv";
  RunResult result = List("csv", path);
  ASSERT_EQ(result.exit_code, 0) << result.err;
  const Reading read = ReadCsv(path);
  // A reader that cannot run skips the test, whereas output it cannot parse fails it in the next
  // line.
  if (!read.available) GTEST_SKIP() << read.error;
  ASSERT_TRUE(read.ok) << read.error;
  ASSERT_FALSE(read.rows.empty());
  EXPECT_EQ(read.rows[0],
            (std::vector<std::string>{"folder", "name", "extension", "size",
                                      "modified", "duration", "bitrate",
                                      "title", "artist", "album", "track"}));
  Records records;
  // Starts at 1 because row 0 is the header checked above. The first three cells go into the
  // records; size and time are checked here, row by row.
  for (std::size_t i = 1; i < read.rows.size(); ++i) {
    const std::vector<std::string>& row = read.rows[i];
    ASSERT_EQ(row.size(), 11u);
    records.push_back({row[0], row[1], row[2]});
    EXPECT_EQ(row[3], "0") << "the files are empty";
    // Checks the shape of a UTC time such as 2031-05-09T12:30:00Z, not the calendar: a month 19
    // would pass.
    EXPECT_TRUE(std::regex_match(
        row[4], std::regex("20[0-9]{2}-[01][0-9]-[0-3][0-9]T[0-2][0-9]:[0-5]"
                           "[0-9]:[0-6][0-9]Z")))
        << row[4];
  }
  std::sort(records.begin(), records.end());
  EXPECT_EQ(records, Expected());
}

TEST_F(DataFormats, JsonReadsBackInPythonsJsonModule) {
  const std::string path = out_.Root() + "listing.json";
  RunResult result = List("json", path);
  ASSERT_EQ(result.exit_code, 0) << result.err;
  const Reading read = ReadJson(path);
  if (!read.available) GTEST_SKIP() << read.error;
  ASSERT_TRUE(read.ok) << read.error;
  ASSERT_FALSE(read.rows.empty());
  // The first cell of a row tells its kind: PAT holds the pattern, F opens a folder, and N is a
  // file in the folder opened last.
  EXPECT_EQ(read.rows[0], (std::vector<std::string>{"PAT", "*"}));
  // Every listed folder, in the tree's order, the empty ones included.
  std::vector<std::string> folders;
  Records records;
  std::string folder;
  // `folder` carries over from row to row, since an N row does not name its folder.
  for (const auto& row : read.rows) {
    if (row[0] == "F") folders.push_back(folder = row[1]);
    if (row[0] == "N") records.push_back({folder, row[1], row[2]});
  }
  const std::string root = tree_.Root() + "Music/";
  // Not sorted first, unlike the records, so this fixes the order as well. Music itself and sub
  // are there though they hold no files.
  EXPECT_EQ(folders, (std::vector<std::string>{root, root + "Empty/",
                                               root + "Empty/sub/",
                                               root + kFolder + "/"}));
  std::sort(records.begin(), records.end());
  EXPECT_EQ(records, Expected());

  // Names that are UTF-8 are plain strings; the others also carry their
  // bytes, and their string marks each stray byte.
  const std::string json = ReadFile(path);
  EXPECT_NE(json.find("\"name\": \"\xF0\x9F\x8E\xB5 note \xE2\x82\xAC.mp3\""),
            std::string::npos);
  // Each of the bytes FF, FE and C3 becomes one replacement character, EF BF BD in UTF-8, and the
  // "(" after C3 is kept. The byte list starts with the real values: 255, 254, then 32 for the
  // space.
  EXPECT_NE(json.find("\"name\": \"\xEF\xBF\xBD\xEF\xBF\xBD not utf8 "
                      "\xEF\xBF\xBD(.mp3\", \"name_bytes\": [255, 254, 32"),
            std::string::npos)
      << json;
}

TEST(DataDetails, AnAudioFileCarriesItsTimeAndTagsRaw) {
  TempTree tree;
  tree.MakeDir("Album");
  const std::string song = tree.Root() + "Album/song.flac";
  // Makes one and a half seconds of a mono tone, the source of the "1.5" expected below.
  RunResult made = RunProgram(
      {"sox",
       {"-n", "-r", "8000", "-c", "1", song, "synth", "1.5", "sine", "440"},
       "",
       "",
       {}});
  if (made.exit_code != 0) GTEST_SKIP() << "sox cannot make a FLAC file";
  RunResult tagged =
      RunProgram({"metaflac",
                  {"--set-tag=TITLE=Caf\xC3\xA9, \"live\"",
                   "--set-tag=ARTIST=Band", "--set-tag=TRACKNUMBER=3", song},
                  "",
                  "",
                  {}});
  ASSERT_EQ(tagged.exit_code, 0) << tagged.err;
  // Taken after tagging, because writing the tags can change the file's length.
  const std::string size = std::to_string(std::filesystem::file_size(song));

  // Lies beside Album and not in it, so the pattern "*" does not pick it up.
  const std::string json = tree.Root() + "out.json";
  ASSERT_EQ(RunList({"--format", "json", "-o", json, "--pattern", "*", "Album"},
                    tree.Root())
                .exit_code,
            0);
  const Reading read = ReadJson(json);
  if (!read.available) GTEST_SKIP() << read.error;
  ASSERT_TRUE(read.ok) << read.error;
  // The pattern, the folder Album and the song, so the file is row 2. Its cell 0 holds the row's
  // kind where CSV has the folder; the cells after it line up with the CSV columns, so 5 is the
  // duration and 7 the title in both.
  ASSERT_EQ(read.rows.size(), 3u);
  const std::vector<std::string>& file = read.rows[2];
  ASSERT_EQ(file.size(), 11u);
  EXPECT_EQ(file[1], "song.flac");
  EXPECT_EQ(file[3], size) << "bytes";
  EXPECT_TRUE(file[4].ends_with("Z")) << file[4];
  EXPECT_EQ(file[5], "1.5") << "seconds";
  // The comma, the quotes and the accented letter must come back exactly as they were given to
  // metaflac.
  EXPECT_EQ(file[7], "Caf\xC3\xA9, \"live\"");
  EXPECT_EQ(file[8], "Band");
  // A missing tag reads back as the text None from JSON, but as an empty cell from CSV.
  EXPECT_EQ(file[9], "None") << "no album";
  EXPECT_EQ(file[10], "3");

  const std::string csv = tree.Root() + "out.csv";
  ASSERT_EQ(RunList({"--format", "csv", "-o", csv, "--pattern", "*", "Album"},
                    tree.Root())
                .exit_code,
            0);
  const Reading rows = ReadCsv(csv);
  ASSERT_TRUE(rows.ok) << rows.error;
  ASSERT_EQ(rows.rows.size(), 2u);
  EXPECT_EQ(rows.rows[1][3], size);
  EXPECT_EQ(rows.rows[1][5], "1.5");
  EXPECT_EQ(rows.rows[1][7], "Caf\xC3\xA9, \"live\"");
  EXPECT_EQ(rows.rows[1][9], "") << "no album";
  EXPECT_EQ(rows.rows[1][10], "3");
}

// The data formats hold exactly the files the listing lists, whatever the
// pattern and the skip list.
TEST(DataFiles, TheSameFilesAsTheListing) {
  TempTree tree;
  tree.Make({"Music/A/a.mp3", "Music/A/b.flac", "Music/A/b.mp3",
             "Music/A/c.txt", "Music/A/D.MP3", "Music/B/e.flac",
             "Music/B/f.ogg", "Music/B/sub/g.mp3"});
  // `choice` holds the options that pick the files. `files` must be in byte order, capitals first,
  // because it is compared with a sorted list: "A/D.MP3" comes before "A/a.mp3".
  struct Case {
    std::vector<std::string> choice;
    std::vector<std::string> files;  // folder/name, sorted
  };
  // The rows show the matching rules: case is ignored, so *.mp3 takes D.MP3; a semicolon separates
  // patterns; repeated --skip options add up. In the fourth row *.txt;*.flac and g* together leave
  // D.MP3, a.mp3, b.mp3 and f.ogg. The last two rows expect no files at all.
  const std::vector<Case> cases = {
      {{"--pattern", "*.mp3"},
       {"A/D.MP3", "A/a.mp3", "A/b.mp3", "B/sub/g.mp3"}},
      {{"--pattern", "*.mp3;*.flac"},
       {"A/D.MP3", "A/a.mp3", "A/b.flac", "A/b.mp3", "B/e.flac",
        "B/sub/g.mp3"}},
      {{"--pattern", "*.mp3;*.flac", "--skip", "b*"},
       {"A/D.MP3", "A/a.mp3", "B/e.flac", "B/sub/g.mp3"}},
      {{"--pattern", "*", "--skip", "*.txt;*.flac", "--skip", "g*"},
       {"A/D.MP3", "A/a.mp3", "A/b.mp3", "B/f.ogg"}},
      {{"--pattern", "*.mp3", "--skip", "*"}, {}},
      {{"--pattern", "*.none;*.wav"}, {}},
  };
  const std::string root = tree.Root() + "Music/";
  for (const Case& c : cases) {
    std::vector<std::string> args = c.choice;
    // The text listing needs the full path and the extensions to be comparable with the data
    // formats.
    args.insert(args.end(), {"--recursive", "--full-path",
                             "--include-extensions", "Music"});
    SCOPED_TRACE(::testing::PrintToString(args));
    // Writes out.<format> next to Music and returns its path. It uses EXPECT because ASSERT cannot
    // be used in a function that returns a value.
    const auto run = [&](const std::string& format) {
      std::vector<std::string> all = {"--format", format, "-o",
                                      tree.Root() + "out." + format};
      all.insert(all.end(), args.begin(), args.end());
      const RunResult result = RunList(all, tree.Root());
      EXPECT_EQ(result.exit_code, 0) << result.err;
      return tree.Root() + "out." + format;
    };
    // Relies on the folder ending in a slash: with the root cut off, "A/" and "a.mp3" join to
    // "A/a.mp3".
    const auto relative = [&](const std::string& folder,
                              const std::string& name) {
      EXPECT_TRUE(folder.starts_with(root)) << folder;
      return folder.substr(root.size()) + name;
    };

    // The text listing: a header of four spaces and the full path, then
    // the folder's files.
    std::vector<std::string> listed;
    std::string folder;
    std::istringstream text(ReadFile(run("text")));
    // A header line sets the folder for the names after it, up to the next header. Blank lines
    // only separate the folders.
    for (std::string line; std::getline(text, line);) {
      if (line.empty()) continue;
      if (line.starts_with("    ")) {
        folder = line.substr(4);
      } else {
        listed.push_back(relative(folder, line));
      }
    }
    std::sort(listed.begin(), listed.end());
    // The text listing is checked against the expected names, then CSV and JSON against the
    // listing, so a failure tells whether the choice of files or one format is off.
    EXPECT_EQ(listed, c.files);

    const Reading csv = ReadCsv(run("csv"));
    if (!csv.available) GTEST_SKIP() << csv.error;
    ASSERT_TRUE(csv.ok) << csv.error;
    std::vector<std::string> in_csv;
    for (std::size_t i = 1; i < csv.rows.size(); ++i) {
      in_csv.push_back(relative(csv.rows[i][0], csv.rows[i][1]));
    }
    std::sort(in_csv.begin(), in_csv.end());
    EXPECT_EQ(in_csv, listed) << "CSV";

    const Reading json = ReadJson(run("json"));
    ASSERT_TRUE(json.ok) << json.error;
    std::vector<std::string> in_json;
    for (const auto& row : json.rows) {
      // An F row comes before its N rows, so the folder left over from the text listing is
      // replaced before it is used.
      if (row[0] == "F") folder = row[1];
      if (row[0] == "N") in_json.push_back(relative(folder, row[1]));
    }
    std::sort(in_json.begin(), in_json.end());
    EXPECT_EQ(in_json, listed) << "JSON";
  }
}

// The name ends in .csv, but without --format the result is still text. The header is just "Empty"
// because --full-path is not given, and sub is absent without --recursive.
TEST_F(DataFormats, TheOutputNameChoosesNoFormat) {
  const std::string path = out_.Root() + "listing.csv";
  RunResult result =
      RunList({"-o", path, "--pattern", "read*", "Music/Empty"}, tree_.Root());
  ASSERT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(ReadFile(path), "\n    Empty\nreadme\n") << "text, the default";
}

TEST_F(DataFormats, AnEmptyListingIsStillAWholeDocument) {
  for (const char* format : {"csv", "json"}) {
    SCOPED_TRACE(format);
    const std::string path = out_.Root() + "empty." + format;
    RunResult result = RunList(
        {"--format", format, "-o", path, "--pattern", "*.none", "Music/Empty"},
        tree_.Root());
    ASSERT_EQ(result.exit_code, 0) << result.err;
    const Reading read =
        std::string(format) == "csv" ? ReadCsv(path) : ReadJson(path);
    if (!read.available) GTEST_SKIP() << read.error;
    ASSERT_TRUE(read.ok) << read.error;
    // CSV keeps its header row. JSON keeps two rows, the pattern and the folder Empty, which is
    // reported though no file in it matches.
    EXPECT_EQ(read.rows.size(), std::string(format) == "csv" ? 1u : 2u);
  }
}

// The cells LibreOffice Calc shows of a CSV file opened with its default
// import, row by row, and the links among them: read from the HTML that
// Calc makes of it.
struct CalcCells {
  std::vector<std::string> texts;
  int links = 0;
};
std::optional<CalcCells> OpenInCalc(const std::string& csv,
                                    const std::string& work) {
  std::vector<std::string> argv = {
      "soffice",
      "--headless",
      "--norestore",
      "-env:UserInstallation=file://" + work + "/profile",
      "--convert-to",
      "html",
      "--outdir",
      work + "/calc",
      csv};
  std::string error;
  if (!RunCommand(argv, &error)) return std::nullopt;
  const std::string html = ReadFile(
      work + "/calc/" + std::filesystem::path(csv).stem().string() + ".html");
  CalcCells cells;
  const std::regex cell("<td[^>]*>([\\s\\S]*?)</td>");
  for (auto it = std::sregex_iterator(html.begin(), html.end(), cell);
       it != std::sregex_iterator(); ++it) {
    std::string text =
        std::regex_replace((*it)[1].str(), std::regex("<[^>]*>"), "");
    text = std::regex_replace(text, std::regex("^\\s+|\\s+$"), "");
    text = std::regex_replace(text, std::regex("&#39;"), "'");
    text = std::regex_replace(text, std::regex("&quot;"), "\"");
    text = std::regex_replace(text, std::regex("&amp;"), "&");
    cells.texts.push_back(text);
  }
  for (std::size_t at = html.find("<a href"); at != std::string::npos;
       at = html.find("<a href", at + 1)) {
    ++cells.links;
  }
  return cells;
}

// Names a spreadsheet would take for formulas.
TEST(CsvFormulas, CalcShowsThemAsTextUnlessRawIsAsked) {
  if (!HaveProgram("soffice")) GTEST_SKIP() << "LibreOffice is not installed";
  TempTree tree;
  const std::vector<std::string> names = {"=1+1",
                                          "+2+2",
                                          "-3+3",
                                          "@SUM(4;4)",
                                          "=HYPERLINK(\"mailto:a@b.c\";\"x\")",
                                          "plain=5+5"};
  for (const std::string& name : names) tree.MakeFile("F/" + name);
  const std::string work = tree.Root() + "work";
  std::filesystem::create_directories(work);
  for (const bool raw : {false, true}) {
    SCOPED_TRACE(raw ? "raw" : "guarded");
    const std::string csv = work + (raw ? "/raw.csv" : "/guarded.csv");
    std::vector<std::string> args = {"--format", "csv", "--pattern", "*",
                                     "-o",       csv,   "F"};
    if (raw) args.insert(args.begin(), "--csv-raw");
    const RunResult result = RunList(args, tree.Root());
    ASSERT_EQ(result.exit_code, 0) << result.err;
    const std::optional<CalcCells> cells = OpenInCalc(csv, work);
    ASSERT_TRUE(cells.has_value());
    const auto shown = [&](const std::string& text) {
      return std::count(cells->texts.begin(), cells->texts.end(), text) > 0;
    };
    if (raw) {
      // The bytes as they are: Calc runs them, as it would any such file.
      EXPECT_TRUE(shown("2"));
      EXPECT_EQ(cells->links, 1);
      EXPECT_NE(ReadFile(csv).find("\r\n/"), std::string::npos);
      EXPECT_NE(ReadFile(csv).find(",=1+1,"), std::string::npos);
    } else {
      for (const char* result : {"2", "4", "8", "x"}) {
        EXPECT_FALSE(shown(result)) << result;
      }
      EXPECT_EQ(cells->links, 0);
      EXPECT_TRUE(shown("'=1+1"));
      EXPECT_TRUE(shown("'@SUM(4;4)"));
      EXPECT_TRUE(shown("'-3+3"));
    }
    EXPECT_TRUE(shown("plain=5+5"));
  }
  // JSON keeps the names' bytes.
  const RunResult json =
      RunList({"--format", "json", "--pattern", "*", "F"}, tree.Root());
  EXPECT_NE(json.out.find("\"name\": \"=1+1\""), std::string::npos);
}

}  // namespace
}  // namespace tabulon::testing
