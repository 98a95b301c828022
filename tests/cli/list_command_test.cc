// tabulon-list run on real folder trees: its text output, the order of
// folders, its errors and exit statuses, and how it writes its output.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "cli/run_program.h"
#include "support/deep_tree.h"
#include "support/format_readers.h"
#include "support/name_table.h"
#include "support/temp_tree.h"
#include "text/name_order.h"

namespace tabulon::testing {
namespace {

// Three folders given out of their sorted order; each with at most one
// matching file, so the enumeration order of the disk cannot matter.
class MusicTree : public ::testing::Test {
 protected:
  // A trailing slash makes a folder, so d.mp3 is a folder whose name fits the default pattern and
  // must still stay out of Rock's items. Song.One.mp3 shows that only the last extension is cut,
  // giving "Song.One". Blue In Green.MP3 shows that the pattern ignores case. Empty holds a file,
  // but none that matches by default.
  void SetUp() override {
    tree_.Make({"Music/Rock/Song.One.mp3", "Music/Rock/notes.txt",
                "Music/Rock/d.mp3/", "Music/Empty/readme.txt",
                "Music/Jazz/Blue In Green.MP3"});
  }
  // Runs in the tree's root, so tests can name folders relative to it, as in "Music/Rock".
  RunResult List(std::vector<std::string> args) {
    return RunList(args, tree_.Root());
  }

  TempTree tree_;
};

// One set of options with the whole output it must give for Rock, Empty and Jazz.
struct TextCase {
  const char* name;
  std::vector<std::string> options;
  std::string expected;  // "<root>" stands for the tree's root path
};

// GoogleTest finds this by argument lookup and prints the case's name; without it a failure would
// show the raw bytes of the struct.
void PrintTo(const TextCase& c, std::ostream* out) { *out << c.name; }

// Adds the parameter through WithParamInterface, because MusicTree already derives from Test and
// TestWithParam would bring in that base a second time.
class TextOutput : public MusicTree,
                   public ::testing::WithParamInterface<TextCase> {};

// The folders are passed as Rock, Empty, Jazz, which is not sorted order, so the expected texts
// also prove that arguments are listed in the order given.
TEST_P(TextOutput, ListsAsTheWindowWould) {
  const TextCase& c = GetParam();
  std::vector<std::string> args = c.options;
  for (const char* folder : {"Music/Rock", "Music/Empty", "Music/Jazz"}) {
    args.push_back(folder);
  }
  // The root ends in a slash, so "<root>Music/Rock/" becomes a full path without a separator of
  // its own.
  std::string expected =
      std::regex_replace(c.expected, std::regex("<root>"), tree_.Root());
  RunResult result = List(args);
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(result.out, expected);
  EXPECT_EQ(result.err, "");
}

// Each output starts with an empty line, which is all that is left when both kinds of name are
// off. A folder without a match is dropped: with *.TXT that is Jazz, while Empty now appears
// through readme.txt. Where both cases are asked for, upper case wins in either order, so the
// items case gives it last and the folders case gives it first.
INSTANTIATE_TEST_SUITE_P(
    Options, TextOutput,
    ::testing::Values(
        TextCase{
            "Defaults", {}, "\n    Rock\nSong.One\n    Jazz\nBlue In Green\n"},
        TextCase{"IncludeExtensions",
                 {"--include-extensions"},
                 "\n    Rock\nSong.One.mp3\n    Jazz\nBlue In Green.MP3\n"},
        TextCase{"IncludeEmptyFolders",
                 {"--include-empty-folders"},
                 "\n    Rock\nSong.One\n    Empty\n    Jazz\nBlue In Green\n"},
        TextCase{"NoFolderNames",
                 {"--no-folder-names"},
                 "\nSong.One\nBlue In Green\n"},
        TextCase{"NoItemNames", {"--no-item-names"}, "\n    Rock\n    Jazz\n"},
        TextCase{
            "NothingAtAll", {"--no-item-names", "--no-folder-names"}, "\n"},
        TextCase{"FullPath",
                 {"--full-path"},
                 "\n    <root>Music/Rock/\nSong.One\n    "
                 "<root>Music/Jazz/\nBlue In Green\n"},
        TextCase{"ItemsLowerCase",
                 {"--items-lower-case"},
                 "\n    Rock\nsong.one\n    Jazz\nblue in green\n"},
        TextCase{"ItemsUpperCaseWins",
                 {"--items-lower-case", "--items-upper-case"},
                 "\n    Rock\nSONG.ONE\n    Jazz\nBLUE IN GREEN\n"},
        TextCase{"FoldersLowerCase",
                 {"--folders-lower-case"},
                 "\n    rock\nSong.One\n    jazz\nBlue In Green\n"},
        TextCase{"FoldersUpperCaseWins",
                 {"--folders-upper-case", "--folders-lower-case"},
                 "\n    ROCK\nSong.One\n    JAZZ\nBlue In Green\n"},
        TextCase{"Pattern",
                 {"--pattern", "*.TXT"},
                 "\n    Rock\nnotes\n    Empty\nreadme\n"},
        TextCase{"PatternWithEquals",
                 {"--pattern=*.txt", "--include-extensions"},
                 "\n    Rock\nnotes.txt\n    Empty\nreadme.txt\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// "Music/./Rock/../Jazz/" must come out as Music/Jazz/, with the dot parts resolved and one slash
// at the end.
TEST_F(MusicTree, FoldersAreResolvedAgainstTheWorkingDirectory) {
  RunResult result =
      List({"--full-path", "Music/./Rock/../Jazz/", "Music/Rock"});
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(result.out, "\n    " + tree_.Root() +
                            "Music/Jazz/\nBlue In Green\n    " + tree_.Root() +
                            "Music/Rock/\nSong.One\n");

  // The same folder from inside it, by its own name.
  result = RunList({"."}, tree_.Root() + "Music/Rock");
  // "." has no name to show, so the folder line must come from the resolved path, here Rock.
  EXPECT_EQ(result.out, "\n    Rock\nSong.One\n");
}

// The root has no last path part, so its line is "/" itself. What lies in the real root differs
// between machines: the empty-folder option keeps the line if no file matches, and leaving out
// item names keeps the output the same if some do.
TEST_F(MusicTree, ADriveIsListedByItsRoot) {
  RunResult result = List({"--include-empty-folders", "--no-item-names", "/"});
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(result.out, "\n    /\n");
}

// One folder of mixed formats; the item lines are compared in name order,
// whatever order the disk gives them in.
TEST(ListPatterns, SeveralWildcardsAndSkipListsCombine) {
  TempTree tree;
  tree.Make({"Mixed/Song.mp3", "Mixed/song.FLAC", "Mixed/Live at Home.mp3",
             "Mixed/demo.tmp", "Mixed/a;b.mp3", "Mixed/x.ogg"});
  // Semicolons split a list, a repeated option adds to it, blanks around a pattern are dropped and
  // case is ignored. The third case takes every file, then skips demo.tmp and "Live at Home.mp3".
  // Since a semicolon always splits, "a?b.mp3" is used to reach the file "a;b.mp3". With --skip
  // alone the default pattern still applies, so song.FLAC is absent there. Skipping every match
  // drops the folder line too, unless empty folders are asked for.
  const struct {
    std::vector<std::string> options;
    std::vector<std::string> lines;  // after the empty first one
  } cases[] = {
      {{"--pattern", "*.mp3;*.flac"},
       {"    Mixed", "Live at Home.mp3", "Song.mp3", "a;b.mp3", "song.FLAC"}},
      {{"--pattern", " *.MP3 ", "--pattern=*.Flac"},
       {"    Mixed", "Live at Home.mp3", "Song.mp3", "a;b.mp3", "song.FLAC"}},
      {{"--pattern", "*.*", "--skip", "*.tmp", "--skip", "*live*"},
       {"    Mixed", "Song.mp3", "a;b.mp3", "song.FLAC", "x.ogg"}},
      {{"--skip", "a?b.mp3;*.ogg"},
       {"    Mixed", "Live at Home.mp3", "Song.mp3"}},
      {{"--skip", "*.MP3"}, {}},
      {{"--skip", "*.mp3", "--include-empty-folders"}, {"    Mixed"}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = c.options;
    args.push_back("--include-extensions");
    args.push_back("Mixed");
    std::string trace;
    // The joined arguments name the failing case, as the loop would otherwise not tell which one
    // it was.
    for (const std::string& arg : args) trace += arg + " ";
    SCOPED_TRACE(trace);
    RunResult result = RunList(args, tree.Root());
    EXPECT_EQ(result.exit_code, 0) << result.err;
    std::vector<std::string> lines;
    std::istringstream out(result.out);
    for (std::string line; std::getline(out, line);) lines.push_back(line);
    // Stops the test here, because front() and erase() below need at least one line.
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "");
    lines.erase(lines.begin());
    // Sorting starts after the folder line, which must stay first. The size check matters for the
    // case that lists nothing, where begin() + 1 would pass the end. The sort goes by bytes, so
    // capitals come first: "Song.mp3", "a;b.mp3", "song.FLAC".
    if (lines.size() > 1) std::sort(lines.begin() + 1, lines.end());
    EXPECT_EQ(lines, c.lines);
  }
}

// The é of Café is valid UTF-8 and becomes É. In the other name \xe9 is followed by a space and
// \xff never occurs in UTF-8, so both bytes must pass through unchanged while the letters around
// them are still mapped.
TEST(ListNames, KeepTheirBytesAndMapCase) {
  TempTree tree;
  tree.Make({"Café/café.mp3"});
  tree.MakeFile(std::string("Raw/caf\xe9 \xff.mp3"));
  RunResult result =
      RunList({"--items-upper-case", "--folders-upper-case", "Café", "Raw"},
              tree.Root());
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(result.out, "\n    CAFÉ\nCAFÉ\n    RAW\nCAF\xe9 \xff\n");
}

// alpha, Beta and gamma sort without regard to case; ".hidden" is never a
// node of the tree.
class RecursiveTree : public ::testing::Test {
 protected:
  // silent is a folder with no files at all, so it shows only when empty folders are included.
  // deep lies two levels below Top, to test the descent.
  void SetUp() override {
    tree_.Make({"Top/x.mp3", "Top/gamma/g.mp3", "Top/Beta/b.mp3",
                "Top/alpha/a.mp3", "Top/alpha/deep/d.mp3", "Top/.hidden/h.mp3",
                "Top/alpha/silent/"});
  }
  TempTree tree_;
};

// A folder's own files come first, then each subfolder with everything below it before the next
// one: alpha, deep, then Beta.
TEST_F(RecursiveTree, ListsEveryFolderBelowInTreeOrder) {
  RunResult result = RunList({"--recursive", "Top"}, tree_.Root());
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(
      result.out,
      "\n    Top\nx\n    alpha\na\n    deep\nd\n    Beta\nb\n    gamma\ng\n");

  // alpha is given by itself and also lies below Top. It is listed both times, so overlapping
  // arguments are not merged.
  result = RunList({"--recursive", "--include-empty-folders", "--no-item-names",
                    "Top/alpha", "Top"},
                   tree_.Root());
  EXPECT_EQ(result.out,
            "\n    alpha\n    deep\n    silent\n    Top\n    alpha\n    deep\n"
            "    silent\n    Beta\n    gamma\n");
}

TEST_F(RecursiveTree, DepthSkippedAndHiddenFoldersShapeTheWalk) {
  const struct {
    std::vector<std::string> args;
    const char* out;
  } cases[] = {
      {{"-rL", "1", "Top"},
       "\n    Top\nx\n    alpha\na\n    Beta\nb\n    gamma\ng\n"},
      {{"-r", "--depth=2", "Top/alpha"}, "\n    alpha\na\n    deep\nd\n"},
      // Named in any case; the folder's sub-tree goes with it.
      {{"-r", "--skip-folders", "ALPHA;gam*", "Top"},
       "\n    Top\nx\n    Beta\nb\n"},
      {{"-r", "--skip-folders", "deep", "--skip-folders", "beta", "Top"},
       "\n    Top\nx\n    alpha\na\n    gamma\ng\n"},
      // A FOLDER the list names is skipped too, with all below it.
      {{"-r", "--skip-folders", "alpha", "Top/alpha"}, "\n"},
      {{"-ra", "-L", "1", "Top"},
       "\n    Top\nx\n    .hidden\nh\n    alpha\na\n    Beta\nb\n    "
       "gamma\ng\n"},
  };
  for (const auto& c : cases) {
    const RunResult result = RunList(c.args, tree_.Root());
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(result.out, c.out) << ::testing::PrintToString(c.args);
  }
}

// Each name of the table is made once as a file and once as a folder, so one run shows both orders
// for the same names. The program's order is then compared with NameOrder used directly in this
// process.
TEST(ListOrder, FilesAndFoldersFollowTheUsersLocale) {
  const std::string locales = EnglishLocaleDir();
  if (locales.empty()) GTEST_SKIP() << "localedef cannot build en_US.UTF-8";
  TempTree tree;
  std::vector<std::string> names = AllTableNames();
  for (const std::string& name : names) {
    tree.MakeFile("Order/files/" + name);
    tree.MakeFile("Order/folders/" + name + "/x");
  }
  RunRequest request;
  request.program = ListProgram();
  request.args = {"--recursive",
                  "--include-empty-folders",
                  "--include-extensions",
                  "--pattern",
                  "*",
                  "Order"};
  request.cwd = tree.Root();
  // LOCPATH makes glibc look for the locale in the folder built for the test, so the result does
  // not depend on the locales installed on the machine.
  request.set_env = {{"LOCPATH", locales}, {"LC_ALL", "en_US.UTF-8"}};
  RunResult result = RunProgram(request);
  ASSERT_EQ(result.exit_code, 0) << result.err;

  // Files, then folders (each with its x), as the lines show them.
  std::vector<std::string> files;
  std::vector<std::string> folders;
  // Points to the list being filled. It stays null over the line of Order itself, so that line
  // goes nowhere.
  std::vector<std::string>* into = nullptr;
  std::istringstream lines(result.out);
  for (std::string line; std::getline(lines, line);) {
    if (line == "    files") {
      into = &files;
    } else if (line == "    folders") {
      into = &folders;
    } else if (into == &files) {
      // Below "files" each line is a file name and is kept whole, since items carry no indent.
      files.push_back(line);
    } else if (into == &folders && line.starts_with("    ")) {
      // Only indented lines are folder names; the x inside each folder has no indent and is passed
      // over. The four spaces are cut so that the two lists can be compared directly.
      folders.push_back(line.substr(4));
    }
  }
  EXPECT_TRUE(RowsInOrder(files, true));
  EXPECT_EQ(folders, files);
  // This process needs the same locale path as the program had, and it must be set before
  // NameOrder asks for the locale below.
  setenv("LOCPATH", locales.c_str(), 1);
  SortByName(
      names, [](const std::string& n) -> const std::string& { return n; },
      NameOrder("en_US.UTF-8"));
  EXPECT_EQ(files, names);
}

// deep appears only because it is an argument itself; alpha, which lies between the two, must not.
TEST_F(RecursiveTree, WithoutRecursiveOnlyTheFolderIsListed) {
  RunResult result = RunList({"Top", "Top/alpha/deep"}, tree_.Root());
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(result.out, "\n    Top\nx\n    deep\nd\n");
}

// A command line that must be refused, and a part of the message that says why.
struct UsageCase {
  const char* name;
  std::vector<std::string> args;
  const char* message;
};

void PrintTo(const UsageCase& c, std::ostream* out) { *out << c.name; }

class UsageErrors : public ::testing::TestWithParam<UsageCase> {};

// A usage error writes nothing to standard output and points to --help. Its status 64 stays apart
// from 1, for folders or lists that cannot be read, and 2, for output that cannot be written. Only
// part of the message is matched, so the words around it may change.
TEST_P(UsageErrors, ExitWith64AndSayWhy) {
  const UsageCase& c = GetParam();
  RunResult result = RunList(c.args);
  EXPECT_EQ(result.exit_code, 64);
  EXPECT_EQ(result.out, "");
  EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
  EXPECT_NE(result.err.find("--help"), std::string::npos) << result.err;
}

INSTANTIATE_TEST_SUITE_P(
    CommandLine, UsageErrors,
    ::testing::Values(
        UsageCase{
            "UnknownOption", {"--sorted", "."}, "unknown option '--sorted'"},
        UsageCase{"UnknownShortOption", {"-x", "."}, "unknown option '-x'"},
        UsageCase{"NoFolder", {"--recursive"}, "no FOLDER"},
        UsageCase{"PatternWithoutValue",
                  {".", "--pattern"},
                  "option '--pattern' needs a value"},
        UsageCase{"EmptyPattern", {"--pattern=", "."}, "pattern is empty"},
        UsageCase{"EmptyPartOfAPattern",
                  {"--pattern", "*.mp3;;*.flac", "."},
                  "has an empty pattern"},
        UsageCase{"EmptySkip", {"--skip", " ", "."}, "--skip pattern is empty"},
        UsageCase{"SkipEndingInASeparator",
                  {"--skip", "*.tmp;", "."},
                  "has an empty pattern"},
        UsageCase{"OverlongPartOfAPattern",
                  {"--pattern", "*.mp3;" + std::string(261, 'x'), "."},
                  "longer than 260 characters"},
        UsageCase{
            "UnknownFormat", {"--format", "doc", "."}, "unknown format 'doc'"},
        UsageCase{"NullWithoutFrom", {"-0", "."}, "'-0' needs --from"},
        UsageCase{"DepthZero", {"-r", "--depth", "0", "."}, "not '0'"},
        UsageCase{"DepthNegative", {"-rL", "-2", "."}, "not '-2'"},
        UsageCase{"DepthHuge",
                  {"-r", "--depth=99999999999", "."},
                  "from 1 to 1000, not '99999999999'"},
        UsageCase{"DepthNotANumber", {"-r", "-L", "2x", "."}, "not '2x'"},
        UsageCase{"DepthWithoutRecursive",
                  {"--depth", "2", "."},
                  "--depth needs --recursive"},
        UsageCase{"UnknownSortKey",
                  {"--sort", "length", "."},
                  "unknown sort key 'length'"},
        UsageCase{"RepeatedSortKey",
                  {"--sort", "size,size", "."},
                  "'size' is repeated in 'size,size'"},
        UsageCase{"TwoSortKeys",
                  {"--sort", "size,date", "."},
                  "one key, not 'size,date'"},
        UsageCase{"UnknownSortOrder",
                  {"--sort=size,down", "."},
                  "unknown sort order 'down'"},
        UsageCase{"SortTwice",
                  {"--sort", "size", "--sort", "date", "."},
                  "--sort is given twice"},
        UsageCase{"MisspelledUnits", {"--units", "SI", "."}, "units 'SI'"},
        UsageCase{"TotalsOfWhat", {"--totals=trees", "."}, "not 'trees'"},
        UsageCase{"FileLimitZero",
                  {"--file-limit", "0", "."},
                  "from 1 to 1000000, not '0'"},
        UsageCase{"EmptySkipFolders",
                  {"--skip-folders=", "."},
                  "--skip-folders pattern is empty"},
        UsageCase{"CsvRawWithoutCsv",
                  {"--csv-raw", "."},
                  "--csv-raw needs --format csv"},
        UsageCase{"AlignWithoutText",
                  {"--align", "--format", "markdown", "."},
                  "--align needs --format text"},
        UsageCase{"FromWithoutValue", {"--from"}, "'--from' needs a value"},
        UsageCase{"FlagWithValue",
                  {"--full-path=yes", "."},
                  "option '--full-path' takes no value"},
        UsageCase{"ShortenedFlagWithValue",
                  {"--full=yes", "."},
                  "option '--full-path' takes no value"},
        UsageCase{"AmbiguousStart",
                  {"--inc", "."},
                  "option '--inc' is ambiguous (could be "
                  "--include-extensions, --include-empty-folders)"},
        UsageCase{
            "UnknownLetterInAGroup", {"-r0x", "."}, "unknown option '-x'"},
        UsageCase{
            "ShortValueMissing", {".", "-ro"}, "option '-o' needs a value"},
        UsageCase{"ControlInAnOption",
                  {"--so\x1brt", "."},
                  "unknown option '--so\\x1brt'"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HelpAndVersion, GoToStandardOutput) {
  RunResult help = RunList({"--help"});
  EXPECT_EQ(help.exit_code, 0);
  // rfind with position 0 can match only at the start, so this checks that the help begins with
  // the usage line.
  EXPECT_EQ(help.out.rfind("Usage: tabulon-list [OPTION]... FOLDER...\n", 0),
            0u);
  RunResult short_help = RunList({"-h"});
  EXPECT_EQ(short_help.exit_code, 0);
  EXPECT_EQ(short_help.out, help.out);
  for (const char* option :
       {"--recursive", "--pattern", "--skip", "--no-item-names",
        "--no-folder-names", "--include-extensions", "--include-empty-folders",
        "--full-path", "--items-lower-case", "--items-upper-case",
        "--folders-lower-case", "--folders-upper-case", "--format", "--output",
        "--from", "-0", "64"}) {
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
  }

  RunResult version = RunList({"--version"});
  EXPECT_EQ(version.exit_code, 0);
  // regex_match covers the whole output, so nothing may stand before the name or after the one
  // line end.
  EXPECT_TRUE(std::regex_match(
      version.out, std::regex("tabulon-list [0-9]+\\.[0-9]+\\.[0-9]+\n")))
      << version.out;
}

// A missing folder and a plain file each get their own message, named as they were typed. The
// folders after them are still listed, but the exit status becomes 1.
TEST_F(MusicTree, AFolderThatCannotBeListedLeavesTheOthers) {
  RunResult result =
      List({"Music/Rock", "Music/Gone", "Music/Rock/notes.txt", "Music/Jazz"});
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_EQ(result.out, "\n    Rock\nSong.One\n    Jazz\nBlue In Green\n");
  EXPECT_NE(
      result.err.find("cannot list 'Music/Gone': No such file or directory"),
      std::string::npos)
      << result.err;
  EXPECT_NE(
      result.err.find("cannot list 'Music/Rock/notes.txt': Not a directory"),
      std::string::npos)
      << result.err;
}

TEST(ListFolders, AFolderBelowThatCannotBeReadIsNamedAndTheRestListed) {
  TempTree tree;
  tree.Make({"Top/a/x.mp3", "Top/locked/y.mp3", "Top/z/z.mp3"});
  const std::string locked = tree.Root() + "Top/locked";
  ASSERT_EQ(chmod(locked.c_str(), 0), 0);
  struct Restore {
    std::string path;
    ~Restore() { chmod(path.c_str(), 0755); }
  } restore{locked};
  // Root reads through permissions: the command runs without that right.
  RunRequest probe;
  probe.program = "/usr/bin/setpriv";
  probe.args = {"--bounding-set=-dac_override,-dac_read_search", "ls", locked};
  RunRequest request;
  request.args = {"--recursive", "Top"};
  request.cwd = tree.Root();
  if (geteuid() == 0) {
    if (RunProgram(probe).exit_code == 0) {
      GTEST_SKIP() << "cannot give up the right to read any folder here";
    }
    request.program = probe.program;
    request.args.insert(request.args.begin(), {probe.args[0], ListProgram()});
  } else {
    request.program = ListProgram();
  }
  RunResult result = RunProgram(request);
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_EQ(result.out, "\n    a\nx\n    z\nz\n");
  EXPECT_EQ(result.err,
            "tabulon-list: cannot list '" + locked + "': Permission denied\n");

  // With details beside the names too.
  request.args.insert(request.args.end() - 1, {"--details", "size"});
  result = RunProgram(request);
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_EQ(result.err,
            "tabulon-list: cannot list '" + locked + "': Permission denied\n");
}

TEST(ListFolders, ProgressShowsOnATerminalOnly) {
  TempTree tree;
  tree.Make({"Top/a/x.mp3", "Top/b/y.mp3"});
  // A pipe: the listing and nothing else.
  RunResult piped = RunList({"--recursive", "Top"}, tree.Root());
  EXPECT_EQ(piped.exit_code, 0);
  EXPECT_EQ(piped.err, "");
  // A terminal, made by script(1): the count and folder, then a clean line.
  RunRequest request;
  request.program = "/usr/bin/script";
  request.args = {"-qec",
                  "'" + ListProgram() + "' --recursive Top -o listing.txt",
                  "/dev/null"};
  request.cwd = tree.Root();
  request.set_env = {{"TERM", "xterm"}};
  RunResult shown = RunProgram(request);
  if (shown.exit_code == -1) GTEST_SKIP() << "script(1) cannot run here";
  EXPECT_EQ(shown.exit_code, 0) << shown.out;
  EXPECT_NE(shown.out.find("tabulon-list: 1 folder read ..."),
            std::string::npos)
      << shown.out;
  EXPECT_NE(shown.out.find("\r\033[K"), std::string::npos);
  EXPECT_EQ(ReadFile(tree.Root() + "listing.txt"), "\n    a\nx\n    b\ny\n");
  // A dumb terminal cannot take the line back: nothing is drawn.
  request.set_env = {{"TERM", "dumb"}};
  shown = RunProgram(request);
  EXPECT_EQ(shown.exit_code, 0) << shown.out;
  EXPECT_EQ(shown.out, "");
}

TEST(ListNames, ALineEndInANameStaysOnItsLineInText) {
  TempTree tree;
  tree.MakeFile("Odd/two\nlines.mp3");
  tree.MakeFile("Odd/car\rriage.mp3");
  RunResult result = RunList({"Odd"}, tree.Root());
  EXPECT_EQ(result.exit_code, 0) << result.err;
  // In text each name must keep to one line, so a carriage return is shown as the symbol U+240D
  // and a line feed as U+2424.
  EXPECT_EQ(result.out, "\n    Odd\ncar\u240Driage\ntwo\u2424lines\n");
  // Other formats keep the name as it is.
  result = RunList({"--format", "rtf", "Odd"}, tree.Root());
  // \'0a is RTF's hexadecimal form of the line feed byte.
  EXPECT_NE(result.out.find("two\\'0alines"), std::string::npos) << result.out;
}

TEST_F(MusicTree, OutputFileIsReplacedWhole) {
  std::string target = tree_.Root() + "listing.txt";
  // The old content is much longer than the new listing, so x characters would be left at the end
  // if the file were only written over from its start.
  tree_.MakeFile("listing.txt", std::string(1000, 'x'));
  RunResult result = List({"-o", target, "Music/Rock"});
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(ReadFile(target), "\n    Rock\nSong.One\n");

  // A missing folder still writes the rest, and reports it. A relative
  // name is the working directory's, though the listing enters folders.
  result = List({"--output=listing.txt", "Music/Gone", "Music/Jazz"});
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_EQ(ReadFile(target), "\n    Jazz\nBlue In Green\n");
  EXPECT_FALSE(
      std::filesystem::exists(tree_.Root() + "Music/Jazz/listing.txt"));

  // Nothing is left beside the file.
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(tree_.Root())) {
    names.push_back(entry.path().filename().string());
  }
  // The two names are Music and listing.txt; a temporary file left behind would be a third.
  EXPECT_EQ(names.size(), 2u) << ::testing::PrintToString(names);
}

// The output lies in the folder being listed and "*" would match it. Finding notes.txt proves that
// the listing is not simply empty.
TEST_F(MusicTree, TheOutputFileIsNotInItsOwnListing) {
  std::string target = tree_.Root() + "Music/Rock/list.txt";
  RunResult result = List({"--pattern", "*", "--include-extensions",
                           "--no-folder-names", "-o", target, "Music/Rock"});
  EXPECT_EQ(result.exit_code, 0) << result.err;
  std::string listing = ReadFile(target);
  EXPECT_EQ(listing.find("list.txt"), std::string::npos) << listing;
  EXPECT_NE(listing.find("notes.txt"), std::string::npos) << listing;
}

TEST_F(MusicTree, AnOutputThatCannotBeWrittenExitsWith2) {
  // Into a folder that does not exist.
  RunResult result = List({"-o", tree_.Root() + "none/out.txt", "Music/Rock"});
  EXPECT_EQ(result.exit_code, 2);
  EXPECT_NE(result.err.find("cannot write '" + tree_.Root() + "none/out.txt'"),
            std::string::npos)
      << result.err;
  EXPECT_FALSE(std::filesystem::exists(tree_.Root() + "none"));

  // Over a read-only file, which keeps its content, even for root.
  std::string kept = tree_.Root() + "kept.txt";
  tree_.MakeFile("kept.txt", "old listing\n");
  // Replacing a file by renaming needs rights on its folder only, so the read-only mode has to be
  // respected by the program itself. Each format is tried.
  ASSERT_EQ(chmod(kept.c_str(), 0444), 0);
  for (const char* format : {"text", "rtf", "pdf"}) {
    result = List({"--format", format, "-o", kept, "Music/Rock"});
    EXPECT_EQ(result.exit_code, 2) << format;
    EXPECT_NE(result.err.find("cannot write '" + kept + "'"), std::string::npos)
        << result.err;
    EXPECT_EQ(ReadFile(kept), "old listing\n") << format;
  }

  // Standard output on a full device.
  RunRequest request{
      ListProgram(), {"Music/Rock"}, tree_.Root(), "/dev/full", {}};
  // Each write to /dev/full fails for lack of space. Buffered output may notice that only when it
  // is flushed, so the final flush has to count for the exit status too.
  result = RunProgram(request);
  EXPECT_EQ(result.exit_code, 2);
  EXPECT_NE(result.err.find("cannot write standard output"), std::string::npos)
      << result.err;
}

TEST_F(MusicTree, APipeIsWrittenInPlace) {
  std::string fifo = tree_.Root() + "pipe";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // Open for reading first, so the writer never waits.
  int fd = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(fd, 0);
  // The short listing fits in the pipe's buffer, so the program can finish before anything is
  // read, and the open descriptor keeps the data until then.
  RunResult result = List({"-o", fifo, "Music/Rock"});
  EXPECT_EQ(result.exit_code, 0) << result.err;
  char buffer[256];
  ssize_t got = read(fd, buffer, sizeof buffer);
  close(fd);
  // read gives -1 on failure, which would turn into a huge length if cast, so it counts as empty
  // here.
  EXPECT_EQ(std::string(buffer, got > 0 ? static_cast<std::size_t>(got) : 0),
            "\n    Rock\nSong.One\n");
  struct stat status;
  ASSERT_EQ(lstat(fifo.c_str(), &status), 0);
  // The path must still be the pipe; replacing it by a rename would have left a regular file
  // there.
  EXPECT_TRUE(S_ISFIFO(status.st_mode));
}

// Folder lists read with --from, in each of their forms.
struct FromCase {
  const char* name;
  std::vector<std::string> args;  // before the list
  std::string list;
  // True sends the list through standard input with "--from -"; false puts it in a file named by
  // --from.
  bool from_standard_input;
  std::string expected;
};

void PrintTo(const FromCase& c, std::ostream* out) { *out << c.name; }

class FromList : public MusicTree,
                 public ::testing::WithParamInterface<FromCase> {};

TEST_P(FromList, ListsTheNamedFoldersAfterTheArguments) {
  const FromCase& c = GetParam();
  // Made for every case, though only NulSeparated names this folder; the others show that it stays
  // out when not asked for.
  tree_.MakeDir("Music/Line\nBreak");
  tree_.MakeFile("Music/Line\nBreak/Two\nLines.mp3");
  std::vector<std::string> args = c.args;
  std::string input;
  if (c.from_standard_input) {
    args.insert(args.end(), {"--from", "-"});
    input = c.list;
  } else {
    // The file is named relative to the working directory and lies outside Music, so it is in none
    // of the listed folders.
    tree_.MakeFile("list", c.list);
    args.insert(args.end(), {"--from", "list"});
  }
  RunRequest request{ListProgram(), args, tree_.Root(), "", {}};
  RunResult result = RunProgram(request, input);
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(result.out, c.expected);
  EXPECT_EQ(result.err, "");
}

// Empty lines are skipped, a carriage return before the line end is dropped, and a last line
// without an end still counts. The NUL list needs its length given, or the string would stop at
// the first NUL: 16 + 1 + 10 + 1 = 28 bytes. An empty list is no usage error, unlike a command
// line with neither a folder nor --from.
INSTANTIATE_TEST_SUITE_P(
    Forms, FromList,
    ::testing::Values(
        FromCase{"Lines",
                 {},
                 "Music/Jazz\n\nMusic/Rock\n",
                 false,
                 "\n    Jazz\nBlue In Green\n    Rock\nSong.One\n"},
        FromCase{"CrLfLinesWithoutLastEnd",
                 {},
                 "Music/Jazz\r\nMusic/Rock",
                 true,
                 "\n    Jazz\nBlue In Green\n    Rock\nSong.One\n"},
        FromCase{"AfterTheArguments",
                 {"Music/Rock"},
                 "Music/Jazz\n",
                 true,
                 "\n    Rock\nSong.One\n    Jazz\nBlue In Green\n"},
        // As find -print0 writes it: a line end is part of a name.
        FromCase{"NulSeparated",
                 {"-0"},
                 std::string("Music/Line\nBreak\0Music/Jazz\0", 28),
                 true,
                 "\n    Line\u2424Break\nTwo\u2424Lines\n    Jazz\nBlue In "
                 "Green\n"},
        FromCase{"EmptyList", {}, "", true, "\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// "R*" matches only Music/Rock, since find's -name respects case and so leaves out readme.txt.
TEST_F(MusicTree, FindPrint0PipesIntoFrom) {
  RunRequest find{
      "find", {"Music", "-name", "R*", "-print0"}, tree_.Root(), "", {}};
  RunResult found = RunProgram(find);
  ASSERT_EQ(found.exit_code, 0) << found.err;
  RunRequest list{ListProgram(), {"-0", "--from", "-"}, tree_.Root(), "", {}};
  RunResult result = RunProgram(list, found.out);
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(result.out, "\n    Rock\nSong.One\n");
}

// Nothing is listed: a listing without the list's folders would pass for
// the whole one.
TEST_F(MusicTree, AListThatCannotBeReadStopsWithAStatusOfItsOwn) {
  RunResult result = List({"--from", "missing", "Music/Rock"});
  EXPECT_EQ(result.exit_code, 66);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err,
            "tabulon-list: cannot read 'missing': No such file or directory\n");
}

// A list that never ends, or a name no system holds, stops the run with a
// status of its own, never an abort for want of memory.
TEST_F(MusicTree, AListWithoutAnEndOrWithAnOverlongNameIsRefused) {
  tree_.MakeFile("long.txt", std::string(4096, 'x') + "\nMusic/Jazz\n");
  tree_.MakeFile("longest.txt", std::string(4095, 'x') + "\r\nMusic/Jazz\n");
  const struct {
    std::vector<std::string> args;
    int status;
    std::string says;
  } cases[] = {
      {{"--from", "/dev/zero"}, 65, "a name is longer than 4095 bytes"},
      {{"-0", "--from", "/dev/zero"}, 65, "more than 64 MB of names"},
      {{"--from", "long.txt"}, 65, "a name is longer than 4095 bytes"},
      // As long as the system allows: looked for, and not found.
      {{"--from", "longest.txt"}, 1, "File name too long"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.back());
    const RunResult result = List(c.args);
    EXPECT_EQ(result.exit_code, c.status) << result.err;
    EXPECT_NE(result.err.find(c.says), std::string::npos) << result.err;
    EXPECT_EQ(result.out.empty(), c.status == 65);
  }
}

// A FOLDER whose whole path is longer than the system takes in one call is
// listed, as the walk lists such a folder below one given.
TEST(ListFolders, AFolderDeeperThanTheLongestPathIsListed) {
  TempTree tree;
  std::vector<std::string> levels;
  std::string relative;
  for (int depth = 0; depth < 40; ++depth) {
    levels.push_back("level " + std::to_string(depth) + std::string(150, 'd'));
    relative += levels.back() + "/";
  }
  ASSERT_TRUE(MakeDeep(tree.Root(), levels));
  DeepTreeCleanup cleanup(tree.Root(), levels.front());
  ASSERT_GT(relative.size(), std::size_t{PATH_MAX});
  for (const std::string& folder : {relative, tree.Root() + relative}) {
    SCOPED_TRACE(folder.size());
    const RunResult result = RunList({folder}, tree.Root());
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(result.out, "\n    " + levels.back() + "\nf\n");
  }
}

// The finished file is synced and closed before it replaces the old one,
// and a failure of either is a failed save: strace makes the system call
// fail where a disk or a network file system would.
TEST_F(MusicTree, AFailedSyncOrCloseKeepsTheOldFile) {
  if (!HaveProgram("strace")) GTEST_SKIP() << "strace is not installed";
  const std::string out = tree_.Root() + "out.txt";
  const auto traced = [&](const std::vector<std::string>& strace_args) {
    RunRequest request{"strace", {"-f", "-qq"}, tree_.Root(), "", {}};
    // LeakSanitizer cannot work under a tracer.
    const char* asan = std::getenv("ASAN_OPTIONS");
    request.set_env = {
        {"ASAN_OPTIONS", std::string(asan ? asan : "") + ":detect_leaks=0"}};
    request.args.insert(request.args.end(), strace_args.begin(),
                        strace_args.end());
    for (const char* arg : {"-o", "out.txt", "Music/Jazz"}) {
      request.args.push_back(arg);
    }
    request.args.insert(request.args.end() - 3, ListProgram());
    return RunProgram(request);
  };
  const auto left = [&] {
    std::vector<std::string> names;
    for (const auto& entry :
         std::filesystem::directory_iterator(tree_.Root())) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  };

  // Which close comes first after the sync: the finished file's.
  tree_.MakeFile("out.txt", "old");
  const RunResult dry =
      traced({"-o", tree_.Root() + "trace.log", "-e", "trace=close,fsync"});
  ASSERT_EQ(dry.exit_code, 0) << dry.err;
  std::istringstream trace(ReadFile(tree_.Root() + "trace.log"));
  std::filesystem::remove(tree_.Root() + "trace.log");
  int closes = 0, file_close = 0;
  bool synced = false;
  for (std::string line; std::getline(trace, line);) {
    if (line.find("fsync(") != std::string::npos) synced = true;
    if (line.find("close(") == std::string::npos) continue;
    ++closes;
    if (synced && file_close == 0) file_close = closes;
  }
  ASSERT_TRUE(synced) << "the file is never synced";
  ASSERT_GT(file_close, 0);

  const struct {
    const char* what;
    std::vector<std::string> strace_args;
  } cases[] = {
      {"sync",
       {"-o", "/dev/null", "-e", "trace=fsync", "-e",
        "inject=fsync:error=EIO"}},
      {"close",
       {"-o", "/dev/null", "-e", "trace=close", "-e",
        "inject=close:error=EIO:when=" + std::to_string(file_close)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    tree_.MakeFile("out.txt", "old");
    const RunResult failed = traced(c.strace_args);
    EXPECT_EQ(failed.exit_code, 2) << failed.err;
    EXPECT_NE(failed.err.find("Input/output error"), std::string::npos)
        << failed.err;
    EXPECT_EQ(ReadFile(out), "old");
    EXPECT_EQ(left(), (std::vector<std::string>{"Music", "out.txt"}));
  }
}

// A name read with -0 may hold any byte but NUL: the message about it stays
// one line of plain text.
TEST_F(MusicTree, AMessageShowsTheControlsInANameAsEscapes) {
  RunRequest list{ListProgram(), {"-0", "--from", "-"}, tree_.Root(), "", {}};
  RunResult result = RunProgram(
      list, std::string("Music/Gone\nAway\x1b[2J\0Music/Jazz\0", 31));
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_EQ(result.out, "\n    Jazz\nBlue In Green\n");
  EXPECT_EQ(result.err,
            "tabulon-list: cannot list 'Music/Gone\\nAway\\x1b[2J': No such "
            "file or directory\n");
}

// getopt_long's habits: short letters grouped, a value in the same word or
// the next, long names cut to any start that names one option only.
TEST_F(MusicTree, OptionsAsGetoptLongReadsThem) {
  tree_.Make({"Music/Rock/Live/Show.mp3", "Music/Rock/Live/show.tmp"});
  tree_.MakeFile("list", "Music/Jazz\n");
  tree_.MakeFile("nul-list", std::string("Music/Jazz\0", 11));
  const std::string rock = "\n    Rock\nSong.One\n    Live\nShow\n";
  const std::string jazz = "\n    Jazz\nBlue In Green\n";
  const struct {
    std::vector<std::string> args;
    std::string out;  // empty: written to the file "out"
  } cases[] = {
      {{"-r", "Music/Rock"}, rock},
      {{"--rec", "Music/Rock"}, rock},
      {{"Music/Rock", "--recursive"}, rock},
      {{"-rP", "*.tmp", "--include-ext", "Music/Rock"},
       "\n    Live\nshow.tmp\n"},
      {{"-rP*.tmp", "-I", "show*", "Music/Rock"}, "\n"},
      {{"-rI*.mp3", "--pat=*", "Music/Rock/Live"}, "\n    Live\nshow\n"},
      {{"-o-", "Music/Jazz"}, jazz},
      {{"-oout", "Music/Jazz"}, ""},
      {{"-ro", "out", "Music/Jazz"}, ""},
      {{"--out=out", "Music/Jazz"}, ""},
      {{"-0o", "out", "--from", "nul-list"}, ""},
      {{"--fr", "list"}, jazz},
      {{"-0", "--from=nul-list"}, jazz},
      {{"--", "-r"}, "\n"},
  };
  for (const auto& c : cases) {
    std::filesystem::remove(tree_.Root() + "out");
    RunResult result = List(c.args);
    const std::string shown = ::testing::PrintToString(c.args);
    // "-r" after "--" is a folder that does not exist.
    EXPECT_EQ(result.exit_code, c.args.front() == "--" ? 1 : 0)
        << shown << result.err;
    if (c.out.empty()) {
      EXPECT_EQ(result.out, "") << shown;
      EXPECT_EQ(ReadFile(tree_.Root() + "out"), jazz) << shown;
    } else {
      EXPECT_EQ(result.out, c.out) << shown;
    }
  }
}

}  // namespace
}  // namespace tabulon::testing
