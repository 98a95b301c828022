// The manual pages and shell completions made from the programs' --help:
// bash and fish complete real partial words, every option of --help is in
// each of them, and the pages render cleanly.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cli/run_program.h"
#include "formats/format_table.h"
#include "support/temp_tree.h"

namespace tabulon::testing {
namespace {

using Words = std::vector<std::string>;

// Every name of the table of formats, in the shells' order: the completions
// are made from --help, which lists the table.
Words TableFormats() {
  Words names;
  for (const Format& format : Formats()) names.emplace_back(format.name);
  std::sort(names.begin(), names.end());
  return names;
}

#ifdef TABULON_SHELL_DIR
const std::string kShellDir = TABULON_SHELL_DIR;
#else
const std::string kShellDir;
#endif

std::string ProgramPath(const std::string& program) {
  // The programs are built into one folder, so the others are found next to tabulon-list.
  const std::filesystem::path list = ListProgram();
  return (list.parent_path() / program).string();
}

Words Lines(const std::string& text) {
  Words lines;
  std::istringstream in(text);
  // The newline at the end adds no empty line: "a\nb\n" gives two.
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Whether `word` stands in `text` on its own, not inside a longer name.
bool HasWord(const std::string& text, const std::string& word) {
  // The hyphen counts as part of a name, so --format is not found inside --format-x. The cast is
  // needed because isalnum is undefined for negative values.
  auto is_name = [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-';
  };
  for (std::size_t at = text.find(word); at != std::string::npos;
       at = text.find(word, at + 1)) {
    const std::size_t end = at + word.size();
    if ((at == 0 || !is_name(text[at - 1])) &&
        (end == text.size() || !is_name(text[end]))) {
      return true;
    }
  }
  return false;
}

// Calls the program's bash completion function as bash does on Tab at the
// end of `line`: words split at spaces, and "=" a word of its own.
Words BashComplete(const std::string& program, const std::string& line,
                   const std::string& cwd, const std::string& dir = kShellDir) {
  Words words;
  std::istringstream in(line);
  for (std::string token; std::getline(in, token, ' ');) {
    // Splits at every "=": "--format=p" gives --format, = and p, and "--format=" leaves an empty
    // last word to complete.
    for (std::size_t equals; (equals = token.find('=')) != std::string::npos;) {
      words.push_back(token.substr(0, equals));
      words.push_back("=");
      token.erase(0, equals + 1);
    }
    words.push_back(token);
  }
  // Tab after a space completes a new, empty word.
  if (line.ends_with(' ')) words.push_back("");
  // complete -p prints how the command was registered, and sed takes the function's name after -F
  // from it. The function is called with the command, the word being completed and the word before
  // it, as bash passes them. The replies are sorted by byte value, which fixes the order that the
  // expected lists must have.
  const std::string script = R"sh(
source /usr/share/bash-completion/bash_completion
source "$1"; shift
COMP_WORDS=("$@")
COMP_CWORD=$(( ${#COMP_WORDS[@]} - 1 ))
COMP_LINE=$LINE
COMP_POINT=${#COMP_LINE}
"$(complete -p "${COMP_WORDS[0]}" | sed -E 's/.*-F ([^ ]+) .*/\1/')" \
  "${COMP_WORDS[0]}" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD-1]}"
printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort -u
)sh";
  // After -c and the script, "complete" becomes $0 and the completion file $1. The shift then
  // leaves only the words of the line for COMP_WORDS.
  Words args = {"LINE=" + line, "bash",     "-c",
                script,         "complete", dir + "/bash/" + program};
  args.insert(args.end(), words.begin(), words.end());
  RunResult result = RunProgram({"env", args, cwd, "", {}, {}});
  EXPECT_EQ(result.exit_code, 0) << result.err;
  Words lines = Lines(result.out);
  // With no replies printf still writes one empty line, which must not count as a match.
  std::erase(lines, "");
  return lines;
}

Words FishComplete(const std::string& program, const std::string& line,
                   const std::string& cwd, const std::string& dir = kShellDir) {
  // Fish prints a tab and a description after each match, and the replacement cuts them off. The
  // last command is true because string replace fails when it changed nothing, which is no error
  // here.
  RunResult result = RunProgram(
      {"fish",
       {"--no-config", "-c",
        "source $argv[1]; complete -C$argv[2] | string replace -r '\\t.*' ''; "
        "true",
        dir + "/fish/" + program + ".fish", line},
       cwd,
       "",
       {},
       {}});
  EXPECT_EQ(result.exit_code, 0) << result.err;
  Words lines = Lines(result.out);
  std::sort(lines.begin(), lines.end());
  return lines;
}

// Every option name that --help shows, from any line that begins with one.
std::set<std::string> HelpOptions(const std::string& program) {
  RunResult help =
      RunProgram({ProgramPath(program), {"--help"}, "", "", {}, {}});
  EXPECT_EQ(help.exit_code, 0);
  std::set<std::string> names;
  // Both names are optional: "  -o, --output FILE" gives two, "      --details LIST" only the long
  // one. An indented line of plain text matches with neither group set and adds nothing.
  const std::regex option(R"(^\s+(-[A-Za-z0-9])?(?:, )?(--[a-z0-9-]+)?)");
  for (const std::string& line : Lines(help.out)) {
    std::smatch match;
    if (!std::regex_search(line, match, option)) continue;
    for (int group : {1, 2}) {
      if (match[group].matched) names.insert(match[group].str());
    }
  }
  return names;
}

class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (kShellDir.empty() ||
        !std::filesystem::exists(kShellDir + "/bash/tabulon-list")) {
      // A skip in SetUp also keeps the test's body from running.
      GTEST_SKIP() << "built without help2man or Python 3";
    }
    // Two folders and one file begin with M, so a completion that should offer folders only shows
    // it when Mfile.txt slips in. list.txt is the one entry with l.
    tree_.Make({"Music/", "Movies/", "Mfile.txt", "list.txt"});
  }
  TempTree tree_;
};

struct BashCase {
  const char* name;
  // The whole line as typed. Its first word is the program, so even the shortest case needs a
  // space after it.
  std::string line;
  Words expected;
};

// GoogleTest finds this by the argument's type and shows the case's name in its messages in place
// of the raw bytes.
void PrintTo(const BashCase& c, std::ostream* out) { *out << c.name; }

class BashCompletion : public ShellTest,
                       public ::testing::WithParamInterface<BashCase> {};

TEST_P(BashCompletion, CompletesThePartialWord) {
  const BashCase& c = GetParam();
  const std::string program = c.line.substr(0, c.line.find(' '));
  EXPECT_EQ(BashComplete(program, c.line, tree_.Root()), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, BashCompletion,
    ::testing::Values(
        BashCase{"LongOption", "tabulon-list --for", {"--format"}},
        BashCase{"SeveralOptions",
                 "tabulon-list --folders-",
                 {"--folders-lower-case", "--folders-upper-case"}},
        BashCase{"Formats", "tabulon-list --format ", TableFormats()},
        BashCase{"PartialFormat", "tabulon-list --format r", {"rtf"}},
        BashCase{"FormatAfterEquals", "tabulon-list --format=p", {"pdf"}},
        BashCase{
            "FoldersOnly", "tabulon-list --recursive M", {"Movies", "Music"}},
        BashCase{"ListFile", "tabulon-list -0 --from l", {"list.txt"}},
        BashCase{"OutputFile", "tabulon-list -o Mf", {"Mfile.txt"}},
        BashCase{"NothingForAPattern", "tabulon-list --pattern ", {}},
        BashCase{"Detail", "tabulon-list --details si", {"size"}},
        BashCase{"DetailAfterAComma",
                 "tabulon-list --details=title,a",
                 {"title,album", "title,artist"}},
        // A detail chosen already is not offered again.
        BashCase{
            "NoDetailTwice",
            "tabulon-list --details size,title,",
            {"size,title,album", "size,title,artist", "size,title,bitrate",
             "size,title,date", "size,title,duration", "size,title,track"}},
        BashCase{"Columns", "tabulon-list --columns ", {"1", "2", "3"}},
        BashCase{"CatalogWord", "tabulon-list ca", {"catalog"}},
        BashCase{
            "CatalogCommands", "tabulon-list catalog re", {"remove", "rename"}},
        BashCase{"CatalogCommandAfterItsFile",
                 "tabulon-list --catalogs list.txt catalog ex",
                 {"export"}},
        BashCase{"WindowOption", "tabulon --v", {"--version"}},
        BashCase{"WindowFolders", "tabulon M", {"Movies", "Music"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShellTest, FishCompletesOptionsFormatsAndFolders) {
  const std::string cwd = tree_.Root();
  EXPECT_EQ(FishComplete("tabulon-list", "tabulon-list --for", cwd),
            Words{"--format"});
  EXPECT_EQ(FishComplete("tabulon-list", "tabulon-list --format ", cwd),
            TableFormats());
  EXPECT_EQ(FishComplete("tabulon-list", "tabulon-list --format=p", cwd),
            Words{"--format=pdf"});
  EXPECT_EQ(FishComplete("tabulon-list", "tabulon-list M", cwd),
            (Words{"Movies/", "Music/"}));
  EXPECT_EQ(FishComplete("tabulon-list", "tabulon-list --from l", cwd),
            Words{"list.txt"});
  // A detail chosen already is not offered again.
  EXPECT_EQ(FishComplete("tabulon-list", "tabulon-list --details title,t", cwd),
            Words{"title,track"});
  EXPECT_EQ(FishComplete("tabulon-list", "tabulon-list --details title,a", cwd),
            (Words{"title,album", "title,artist"}));
  EXPECT_EQ(FishComplete("tabulon-list", "tabulon-list catalog im", cwd),
            Words{"import"});
  EXPECT_EQ(FishComplete("tabulon", "tabulon --he", cwd), Words{"--help"});
}

// zsh in a pseudo-terminal, given the line and a Tab.
Words ZshComplete(const std::string& line, const std::string& cwd,
                  const std::string& dir = kShellDir) {
  RunResult result = RunProgram(
      {"zsh",
       {"-f", std::string(TABULON_TESTS_SOURCE_DIR) + "/cli/zsh_capture.zsh",
        dir + "/zsh", line},
       cwd,
       "",
       {},
       {}});
  EXPECT_EQ(result.exit_code, 0) << line << ": " << result.err;
  Words lines = Lines(result.out);
  std::sort(lines.begin(), lines.end());
  // A match that was captured more than once counts as one. unique drops only neighbours, so the
  // sort has to come first.
  lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
  return lines;
}

TEST_F(ShellTest, ZshCompletesOptionsFormatsAndFolders) {
  const std::string cwd = tree_.Root();
  EXPECT_EQ(ZshComplete("tabulon-list --for", cwd), Words{"--format"});
  EXPECT_EQ(ZshComplete("tabulon-list --format ", cwd), TableFormats());
  EXPECT_EQ(ZshComplete("tabulon-list --format=r", cwd), Words{"--format=rtf"});
  // Folders as zsh's own completion of rmdir offers them; the capture also
  // sees the matches zsh tries and drops, so the list itself is not ours.
  const Words folders = ZshComplete("rmdir M", cwd);
  EXPECT_NE(std::find(folders.begin(), folders.end(), "Music"), folders.end());
  EXPECT_EQ(ZshComplete("tabulon-list M", cwd), folders);
  EXPECT_EQ(ZshComplete("tabulon-list -o l", cwd), Words{"list.txt"});
  EXPECT_EQ(ZshComplete("tabulon-list --details title,t", cwd),
            Words{"title,track"});
  EXPECT_EQ(ZshComplete("tabulon-list --details size,d", cwd),
            (Words{"size,date", "size,duration"}));
  EXPECT_EQ(ZshComplete("tabulon-list ca", cwd), Words{"catalog"});
  EXPECT_EQ(ZshComplete("tabulon --", cwd), (Words{"--help", "--version"}));
}

// The generator on a help text of its own: a value that is a list of
// choices, and choices whose text goes on over two lines.
// --preset offers the presets saved in the window, names with spaces
// whole, and files beside them.
TEST_F(ShellTest, PresetCompletesSavedPresetsAndFiles) {
  tree_.Make({"config/Velmont/presets/CD insert.ini",
              "config/Velmont/presets/Rock.ini", "Cfile.ini"});
  const std::string cwd = tree_.Root();
  ASSERT_EQ(setenv("XDG_CONFIG_HOME", (cwd + "config").c_str(), 1), 0);
  EXPECT_EQ(BashComplete("tabulon-list", "tabulon-list --preset C", cwd),
            (Words{"CD insert", "Cfile.ini"}));
  EXPECT_EQ(FishComplete("tabulon-list", "tabulon-list --preset C", cwd),
            (Words{"CD insert", "Cfile.ini"}));
  const Words zsh = ZshComplete("tabulon-list --preset C", cwd);
  EXPECT_NE(std::find(zsh.begin(), zsh.end(), "CD\\ insert"), zsh.end());
  EXPECT_NE(std::find(zsh.begin(), zsh.end(), "Cfile.ini"), zsh.end());
  EXPECT_EQ(std::find(zsh.begin(), zsh.end(), "Rock"), zsh.end());
  unsetenv("XDG_CONFIG_HOME");
}

// The generator on a help text of its own: a value that is a list of
// choices, and choices whose text goes on over two lines.
TEST_F(ShellTest, AListOfChoicesCompletesAfterEachComma) {
  // A shell script that prints this help whatever its arguments are. The quotes around HELP keep
  // the shell from expanding anything in the text.
  tree_.MakeFile("fake", R"(#!/bin/sh
cat <<'HELP'
Usage: fake [OPTION]... FOLDER...
      --details LIST           the details of LIST after each name; see
                               Details below
      --format FORMAT          the form of the listing

Details (--details, separated by commas):
  size      the file's size
  date      when it was last changed,
            in local time
  duration  its playing time

Formats (--format):
  text      one line per paragraph
  csv       one record per file: folder, name and
            extension
HELP
)");
  // The script has to be executable before the generator is pointed at it.
  std::filesystem::permissions(tree_.Path("fake"),
                               std::filesystem::perms::owner_all);
  RunResult made = RunProgram(
      {"python3",
       {std::string(TABULON_TESTS_SOURCE_DIR) + "/../cmake/completions.py",
        "--program", tree_.Root() + "fake", "--name", "fake", "--out",
        tree_.Root() + "made"},
       "",
       "",
       {},
       {}});
  // Stops here on failure, since all the checks below read the files made by this run.
  ASSERT_EQ(made.exit_code, 0) << made.err;
  const std::string cwd = tree_.Root();
  const std::string dir = tree_.Root() + "made";

  EXPECT_EQ(BashComplete("fake", "fake --details ", cwd, dir),
            (Words{"date", "duration", "size"}));
  // The values already typed stay in front of each match. The d fits both date and duration, while
  // the du given to fish below leaves only one.
  EXPECT_EQ(BashComplete("fake", "fake --details size,d", cwd, dir),
            (Words{"size,date", "size,duration"}));
  EXPECT_EQ(BashComplete("fake", "fake --format ", cwd, dir),
            (Words{"csv", "text"}));
  EXPECT_EQ(FishComplete("fake", "fake --details size,du", cwd, dir),
            Words{"size,duration"});
  EXPECT_EQ(ZshComplete("fake --details date,s", cwd, dir), Words{"date,size"});

  // A value's second line is its own, not the text of the option above.
  const std::string fish = ReadFile(dir + "/fish/fake.fish");
  // The two lines of the csv text must come out joined by a single space, without the indentation
  // of the second.
  EXPECT_NE(fish.find("'one record per file: folder, name and extension'"),
            std::string::npos)
      << fish;
  EXPECT_NE(fish.find("-l format -x -d 'the form of the listing'"),
            std::string::npos)
      << fish;
}

// A new option written in a layout the generator misses would show here.
TEST_F(ShellTest, EveryOptionOfHelpIsInEachCompletionAndPage) {
  for (const std::string program : {"tabulon", "tabulon-list"}) {
    const std::set<std::string> options = HelpOptions(program);
    // Without a lower limit, a help text in which no option was recognised would leave the loop
    // below nothing to check, and the test would pass.
    EXPECT_GE(options.size(), 3u) << program;
    const std::string bash = ReadFile(kShellDir + "/bash/" + program);
    const std::string zsh = ReadFile(kShellDir + "/zsh/_" + program);
    const std::string fish = ReadFile(kShellDir + "/fish/" + program + ".fish");
    RunResult page =
        RunProgram({"man",
                    {"--warnings", "-l", kShellDir + "/man/" + program + ".1"},
                    "",
                    "",
                    {},
                    {}});
    for (const std::string& option : options) {
      EXPECT_TRUE(HasWord(bash, option)) << option;
      EXPECT_TRUE(HasWord(zsh, option)) << option;
      // Fish scripts name options without their hyphens: --format is looked for as "-l format" and
      // -o as "-s o".
      const std::string fish_flag = option.starts_with("--")
                                        ? "-l " + option.substr(2)
                                        : "-s " + option.substr(1);
      EXPECT_NE(fish.find(fish_flag), std::string::npos) << option;
      EXPECT_TRUE(HasWord(page.out, option)) << option;
    }
  }
}

TEST_F(ShellTest, ManualPagesRenderWithoutWarnings) {
  for (const std::string program : {"tabulon", "tabulon-list"}) {
    RunRequest request{"env",
                       {"MANWIDTH=80", "man", "--warnings", "-l",
                        kShellDir + "/man/" + program + ".1"},
                       "",
                       "",
                       {},
                       {}};
    RunResult page = RunProgram(request);
    EXPECT_EQ(page.exit_code, 0) << program;
    EXPECT_EQ(page.err, "") << program;
    EXPECT_NE(page.out.find("SYNOPSIS"), std::string::npos) << page.out;
    // What sets the order and where things are kept, and how it is used.
    for (const char* part : {"SEE ALSO", "EXAMPLES", "ENVIRONMENT",
                             "LC_COLLATE", "LANG", "HOME"}) {
      EXPECT_NE(page.out.find(part), std::string::npos) << program << part;
    }
  }
}

// The German and French pages: help2man's section names in the language,
// the help and the examples translated, every option of the English help
// still there, and man renders them without a warning.
TEST_F(ShellTest, TranslatedManualPagesRender) {
  struct Case {
    std::string language;
    std::vector<std::string> parts;
  };
  const Case cases[] = {
      {"de",
       {"BEZEICHNUNG", "\u00dcBERSICHT", "BESCHREIBUNG", "BEISPIELE",
        "UMGEBUNG", "SIEHE AUCH", "Dienstprogramme f\u00fcr Benutzer",
        "Ordner"}},
      {"fr",
       {"NOM", "SYNOPSIS", "DESCRIPTION", "EXEMPLES", "ENVIRONNEMENT",
        "VOIR AUSSI", "dossier"}},
  };
  for (const Case& c : cases) {
    for (const std::string program : {"tabulon", "tabulon-list"}) {
      SCOPED_TRACE(c.language + " " + program);
      const std::string path =
          kShellDir + "/man/" + c.language + "/" + program + ".1";
      ASSERT_TRUE(std::filesystem::exists(path))
          << "built without po4a or the German and French locales";
      RunResult page = RunProgram(
          {"env",
           {"LC_ALL=C.UTF-8", "MANWIDTH=80", "man", "--warnings", "-l", path},
           "",
           "",
           {"LANGUAGE"},
           {}});
      EXPECT_EQ(page.exit_code, 0);
      EXPECT_EQ(page.err, "");
      for (const std::string& part : c.parts) {
        EXPECT_NE(page.out.find(part), std::string::npos) << part;
      }
      for (const std::string& option : HelpOptions(program)) {
        EXPECT_TRUE(HasWord(page.out, option)) << option;
      }
    }
  }
}

}  // namespace
}  // namespace tabulon::testing
