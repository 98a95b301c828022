// The terminal programs in German and French: their help and messages from
// the built catalogs, the listing's sizes and dates as a German or French
// reader writes them, and the data formats the same in every locale. The
// locales are the ones the build made with localedef.
#include <gtest/gtest.h>

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <system_error>
#include <vector>

#include "cli/run_program.h"
#include "support/format_readers.h"
#include "support/temp_tree.h"
#include "text/messages.h"
#include "tree/open_folders.h"

namespace tabulon::testing {
namespace {

bool HaveLocales() {
  return std::filesystem::exists(TABULON_TEST_LOCALES "/de_DE.UTF-8") &&
         std::filesystem::exists(TABULON_TEST_LOCALES "/fr_FR.UTF-8");
}

// `program` with LANG alone choosing the locale, in the zone UTC.
RunResult RunIn(const std::string& lang, const std::string& program,
                const std::vector<std::string>& args,
                const std::string& cwd = "") {
  return RunProgram(
      {program,
       args,
       cwd,
       "",
       {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LC_NUMERIC", "LC_TIME",
        "LC_CTYPE"},
       {{"LANG", lang}, {"LOCPATH", TABULON_TEST_LOCALES}, {"TZ", "UTC"}}});
}

std::string WindowProgram() {
  return std::filesystem::path(ListProgram()).replace_filename("tabulon");
}

class Languages : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveLocales()) {
      GTEST_SKIP() << "no German and French locales: localedef or Debian's "
                      "locales package is missing";
    }
  }
};

TEST_F(Languages, HelpAndMessagesSpeakTheLocalesLanguage) {
  struct Case {
    std::string lang;
    bool window;
    std::vector<std::string> args;
    int status;
    std::string out_start;  // what standard output begins with
    std::string err;        // all of standard error
  };
  const Case cases[] = {
      {"de_DE.UTF-8",
       false,
       {"--help"},
       0,
       "Aufruf: tabulon-list [OPTION]... ORDNER...\n",
       ""},
      {"fr_FR.UTF-8",
       false,
       {"--help"},
       0,
       "Utilisation : tabulon-list [OPTION]... DOSSIER...\n",
       ""},
      {"fr_FR.UTF-8",
       false,
       {"--bogus", "Music"},
       64,
       "",
       "tabulon-list: option inconnue '--bogus'\n"
       "Essayez \u00ab tabulon-list --help \u00bb pour plus d'informations.\n"},
      {"de_DE.UTF-8",
       false,
       {"--depth", "0", "-r", "Music"},
       64,
       "",
       "tabulon-list: die Tiefe muss eine ganze Zahl von 1 bis 1000 sein, "
       "nicht '0'\n"
       "\u201etabulon-list --help\u201c gibt weitere Informationen.\n"},
      {"de_DE.UTF-8",
       true,
       {"--help"},
       0,
       "Aufruf: tabulon [OPTION]... [ORDNER]...\n",
       ""},
      {"fr_FR.UTF-8",
       true,
       {"--nope"},
       64,
       "",
       "tabulon: option inconnue '--nope'\n"
       "Essayez \u00ab tabulon --help \u00bb pour plus d'informations.\n"},
      {"de_DE.UTF-8",
       false,
       {"--catalogs", "/no/such.db", "--catalog", "X"},
       2,
       "",
       "tabulon-list: es gibt keine Katalogdatei '/no/such.db'\n"},
      // Neither English nor the C locale changes a byte.
      {"C",
       false,
       {"--bogus"},
       64,
       "",
       "tabulon-list: unknown option '--bogus'\n"
       "Try 'tabulon-list --help' for more information.\n"},
      {"C.UTF-8",
       true,
       {"--help"},
       0,
       "Usage: tabulon [OPTION]... [FOLDER]...\n",
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lang + " " + c.args.front());
    const RunResult result =
        RunIn(c.lang, c.window ? WindowProgram() : ListProgram(), c.args);
    EXPECT_EQ(result.exit_code, c.status);
    EXPECT_EQ(result.out.substr(0, c.out_start.size()), c.out_start);
    EXPECT_EQ(result.err, c.err);
  }
}

// LANGUAGE names the languages to try before the locale's, as GNU programs
// read it; an English locale keeps the English texts whatever the catalogs.
TEST_F(Languages, LanguageListComesBeforeTheLocale) {
  RunResult result = RunProgram({ListProgram(),
                                 {"--help"},
                                 "",
                                 "",
                                 {"LC_ALL", "LC_MESSAGES"},
                                 {{"LANG", "de_DE.UTF-8"},
                                  {"LANGUAGE", "fr:de"},
                                  {"LOCPATH", TABULON_TEST_LOCALES}}});
  EXPECT_TRUE(result.out.starts_with("Utilisation : tabulon-list"))
      << result.out;
  const RunResult english = RunIn("en_US.UTF-8", ListProgram(), {"--help"});
  const RunResult c = RunIn("C", ListProgram(), {"--help"});
  EXPECT_EQ(english.out, c.out);
  EXPECT_TRUE(c.out.starts_with("Usage: tabulon-list")) << c.out;
}

// Each language's own plural: one file and two, and French takes the
// singular for zero too.
TEST_F(Languages, CountsTakeTheLanguagesPluralForms) {
  struct Case {
    std::string lang;
    int files;
    std::string said;  // after "... of FOLDER: "
  };
  const Case cases[] = {
      {"C", 1, "1 folder, 1 file.\n"},
      {"C", 2, "1 folder, 2 files.\n"},
      {"de_DE.UTF-8", 1, "1 Ordner, 1 Datei.\n"},
      {"de_DE.UTF-8", 2, "1 Ordner, 2 Dateien.\n"},
      {"fr_FR.UTF-8", 0, "1 dossier, 0 fichier.\n"},
      {"fr_FR.UTF-8", 2, "1 dossier, 2 fichiers.\n"},
  };
  int made = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lang + " " + std::to_string(c.files));
    TempTree tree;
    for (int i = 0; i < c.files; ++i) {
      tree.MakeFile("Disc/" + std::to_string(i) + ".mp3");
    }
    tree.MakeDir("Disc");
    const std::string name = "disc" + std::to_string(++made);
    const RunResult result =
        RunIn(c.lang, ListProgram(),
              {"--catalogs", tree.Root() + "catalogs.db", "catalog", "add",
               "--name", name, tree.Root() + "Disc"});
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_TRUE(result.out.ends_with(": " + c.said)) << result.out;
  }
}

// What catalog diff says of a changed file, in German: its words, and the
// time in the German order.
TEST_F(Languages, CatalogDiffSaysWhatChangedInTheLanguage) {
  TempTree tree;
  tree.MakeFile("Disc/Song.mp3", "abc");
  const std::string song = tree.Root() + "Disc/Song.mp3";
  const auto touch = [&](const std::string& when) {
    ASSERT_EQ(RunProgram({"touch", {"-d", when, song}, "", "", {}}).exit_code,
              0);
  };
  touch("2001-09-09 01:46:40 UTC");
  const std::vector<std::string> file = {"--catalogs",
                                         tree.Root() + "catalogs.db"};
  std::vector<std::string> add = file;
  add.insert(add.end(),
             {"catalog", "add", "--name", "Disc", tree.Root() + "Disc"});
  ASSERT_EQ(RunIn("C", ListProgram(), add).exit_code, 0);
  tree.MakeFile("Disc/Song.mp3", "abcdefghij");
  touch("2001-09-09 01:47:40 UTC");
  std::vector<std::string> diff = file;
  diff.insert(diff.end(), {"catalog", "diff", "Disc", tree.Root() + "Disc"});
  const RunResult result = RunIn("de_DE.UTF-8", ListProgram(), diff);
  EXPECT_EQ(result.exit_code, 1) << result.err;
  EXPECT_NE(result.out.find("~ Song.mp3\tGr\u00f6\u00dfe 3 \u2192 10; "
                            "ge\u00e4ndert 09.09.2001 01:46:40 \u2192 "
                            "09.09.2001 01:47:40\n"),
            std::string::npos)
      << result.out;
}

// A bad value of a preset file, named in German as it is passed by.
TEST_F(Languages, SettingsMessagesSpeakTheLanguage) {
  TempTree tree;
  tree.MakeFile("bad.ini", "[page]\ncolumns = 9\n");
  tree.MakeDir("Music");
  const RunResult result =
      RunIn("de_DE.UTF-8", ListProgram(),
            {"--preset", tree.Root() + "bad.ini", tree.Root() + "Music"});
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(result.err, "tabulon-list: " + tree.Root() +
                            "bad.ini: Schl\u00fcssel page.columns: '9' muss "
                            "eine ganze Zahl von 1 bis 3 sein; sein Standard "
                            "gilt\n");
}

// Reasons that go into data (a JSON listing's "error", a catalog) are
// English in every locale, though the C library speaks German there.
TEST_F(Languages, ReasonsInDataStayEnglish) {
  const std::string before = std::setlocale(LC_ALL, nullptr);
  setenv("LOCPATH", TABULON_TEST_LOCALES, 1);
  ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr);
  const std::error_code missing(ENOENT, std::generic_category());
  const std::string english = EnglishMessage(missing);
  const std::string users = missing.message();
  const std::string reason =
      UnopenedReason("/no/such/folder", ReasonLanguage::kEnglish);
  std::setlocale(LC_ALL, before.c_str());
  unsetenv("LOCPATH");
  EXPECT_EQ(english, "No such file or directory");
  EXPECT_EQ(reason, "does not exist");
  // Where the C library has its German messages, they differ.
  if (std::filesystem::exists("/usr/share/locale/de/LC_MESSAGES/libc.mo")) {
    EXPECT_NE(users, english);
  }
}

class LocaleListing : public Languages {
 protected:
  void SetUp() override {
    Languages::SetUp();
    if (IsSkipped()) return;
    tree_.MakeFile("Album/Song.mp3", std::string(12'500'000, 'x'));
    RunResult touch = RunProgram(
        {"touch",
         {"-d", "2024-05-01 14:03:00 UTC", tree_.Root() + "Album/Song.mp3"},
         "",
         "",
         {}});
    ASSERT_EQ(touch.exit_code, 0) << touch.err;
  }

  // The listing in `format`, as its text: the file as written, the text of
  // an OpenDocument's paragraphs, what pdftotext reads of a PDF.
  std::string Listing(const std::string& lang, const std::string& format) {
    const std::string path = out_.Root() + lang + "." + format;
    const RunResult result =
        RunIn(lang, ListProgram(),
              {"--format", format, "-o", path, "--details", "size,date",
               "--totals", "--pattern", "*", "Album"},
              tree_.Root());
    EXPECT_EQ(result.exit_code, 0) << result.err;
    if (format == "odt") {
      std::string text;
      for (const std::string& line : ReadOdt(path).Texts()) text += line + "\n";
      return text;
    }
    if (format == "pdf") {
      return RunProgram({"pdftotext", {path, "-"}, "", "", {}}).out;
    }
    return ReadFile(path);
  }

  TempTree tree_;
  TempTree out_;
};

TEST_F(LocaleListing, SizesAndDatesReadAsTheLocaleWritesThem) {
  struct Case {
    std::string lang;
    std::string size;
    std::string date;
  };
  const Case cases[] = {
      {"de_DE.UTF-8", "12,5 MB", "01.05.2024 14:03"},
      {"fr_FR.UTF-8", "12,5 MB", "01/05/2024 14:03"},
      {"C", "12.5 MB", "2024-05-01 14:03"},
      {"en_US.UTF-8", "12.5 MB", "2024-05-01 14:03"},
  };
  for (const std::string format :
       {"text", "markdown", "html", "rtf", "odt", "pdf"}) {
    if (format == "pdf" && !HaveProgram("pdftotext")) continue;
    for (const Case& c : cases) {
      SCOPED_TRACE(format + " " + c.lang);
      const std::string text = Listing(c.lang, format);
      EXPECT_NE(text.find(c.size), std::string::npos) << text;
      EXPECT_NE(text.find(c.date), std::string::npos) << text;
    }
  }
  // The text listing under C is the one it always was; in German and
  // French its words are theirs too.
  EXPECT_EQ(Listing("C", "text"),
            "\n    Album\nSong\t12.5 MB\t2024-05-01 14:03\n"
            "1 file\t12.5 MB\t\t\n1 file in 1 folder\t12.5 MB\t\t\n");
  EXPECT_EQ(Listing("de_DE.UTF-8", "text"),
            "\n    Album\nSong\t12,5 MB\t01.05.2024 14:03\n"
            "1 Datei\t12,5 MB\t\t\n1 Datei in 1 Ordner\t12,5 MB\t\t\n");
  EXPECT_EQ(Listing("fr_FR.UTF-8", "text"),
            "\n    Album\nSong\t12,5 MB\t01/05/2024 14:03\n"
            "1 fichier\t12,5 MB\t\t\n1 fichier dans 1 dossier\t12,5 MB\t\t\n");
}

// A printed page in German: the heading's date and the page numbers.
TEST_F(LocaleListing, PrintedPagesSpeakTheLanguage) {
  if (!HaveProgram("pdftotext")) GTEST_SKIP() << "pdftotext is not installed";
  const std::string pdf = out_.Root() + "de.pdf";
  const RunResult result =
      RunIn("de_DE.UTF-8", ListProgram(),
            {"--format", "pdf", "-o", pdf, "--heading", "Rock",
             "--page-numbers", "--pattern", "*", "Album"},
            tree_.Root());
  ASSERT_EQ(result.exit_code, 0) << result.err;
  const std::string text =
      RunProgram({"pdftotext", {pdf, "-"}, "", "", {}}).out;
  EXPECT_NE(text.find("Seite 1 von 1"), std::string::npos) << text;
  EXPECT_TRUE(std::regex_search(
      text, std::regex("[0-9]+\\. (Januar|Februar|M\u00e4rz|April|Mai|Juni|"
                       "Juli|August|September|Oktober|November|Dezember) "
                       "[0-9]{4}")))
      << text;
}

TEST_F(LocaleListing, DataFormatsAreTheSameInEveryLocale) {
  for (const std::string format : {"csv", "json"}) {
    SCOPED_TRACE(format);
    const std::string c = Listing("C", format);
    EXPECT_EQ(Listing("de_DE.UTF-8", format), c);
    EXPECT_EQ(Listing("fr_FR.UTF-8", format), c);
    EXPECT_NE(c.find("12500000"), std::string::npos) << c;
    EXPECT_NE(c.find("2024-05-01T14:03:00"), std::string::npos) << c;
  }
}

}  // namespace
}  // namespace tabulon::testing
