// tabulon-list's RTF is the file the window's Save As writes for the same
// listing, and its PDF is what the window prints.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "app/commands.h"
#include "cli/run_program.h"
#include "listing/listing_generator.h"
#include "output/save_listing.h"
#include "output/text_styles.h"
#include "platform/memory/memory_rich_text.h"
#include "platform/memory/memory_tree_view.h"
#include "platform/memory/null_key_store.h"
#include "platform/memory/scripted_dialogs.h"
#include "platform/native_file_system.h"
#include "qt_listing/listing_pane.h"
#include "state/app.h"
#include "support/temp_tree.h"
#include "tree/folder_tree.h"
#include "tree/listed_marks.h"

namespace tabulon::testing {
namespace {

// The window's logic over the real listing pane: started as the window
// starts, the folder reached by opening each level from its drive, then
// listed from the node menu.
class Window {
 public:
  Window()
      : fs_(MakeNativeFileSystem()),
        app_(tree_, pane_, *fs_, store_, dialogs_) {
    // Runs before a test can reach app(), so options set by a test come after the start and are
    // not overwritten by it. Open looks for the drives under RootNode, which have to be there by
    // then.
    StartUp(app_);
  }

  App& app() { return app_; }
  ui::ListingPane& pane() { return pane_; }

  TreeItem Open(const std::string& folder) {
    // The deepest drive shown that holds the folder.
    TreeItem node = kNullItem;
    std::string rest;
    for (TreeItem drive : tree_.Children(app_.tree_state.RootNode)) {
      std::string text = tree_.GetText(drive);
      // The longest matching text wins. If both / and /tmp/ were shown, /tmp/t/Music would go
      // under the second, with t/Music left in `rest` to walk down.
      if (folder.starts_with(text) &&
          (node == kNullItem || text.size() > tree_.GetText(node).size())) {
        node = drive;
        rest = folder.substr(text.size());
      }
    }
    EXPECT_NE(node, kNullItem) << folder;
    while (!rest.empty()) {
      // A level is populated before its children are searched, since the next name is looked up
      // among the tree's items and not on the disk.
      BuildFolderPath(app_, node);
      PopulateFolder(app_, node);
      std::string name = rest.substr(0, rest.find('/'));
      // Drops the name and the slash after it, if there is one. "Music/Rock" becomes "Rock", and
      // "Rock" becomes empty, which ends the loop.
      rest = rest.substr(name.size() + (name.size() < rest.size() ? 1 : 0));
      TreeItem found = kNullItem;
      for (TreeItem child : tree_.Children(node)) {
        if (tree_.GetText(child) == name) found = child;
      }
      EXPECT_NE(found, kNullItem) << name;
      node = found;
    }
    // The loop populates only the folders above the one asked for, so the last one is done here.
    // This also covers a folder that is itself a drive, where the loop never runs.
    BuildFolderPath(app_, node);
    PopulateFolder(app_, node);
    return node;
  }

  // The command carries only its number, so the node it is meant for is set as the current one
  // first, as a click on it would do.
  void Command(TreeItem node, std::uint32_t command) {
    app_.tree_state.CurrentNode = node;
    DispatchCommand(app_, command);
  }

  // Save As with the filter at `filter_index` chosen.
  std::string SaveAs(const std::string& path, int filter_index = 1) {
    // The answer refers to this call's arguments and stays in dialogs_ after the call returns.
    // Save As must therefore be dispatched through this method, which puts in a new answer each
    // time.
    dialogs_.save_file = [&](SaveFileRequest& request) {
      request.filter_index = filter_index;
      return path;
    };
    DispatchCommand(app_, kCmdSaveAs);
    // Reads exactly the path that was given. When the filter appends an extension, the file has
    // another name and this returns an empty string, so such a caller has to read the file itself.
    return ReadFile(path);
  }

 private:
  std::unique_ptr<FileSystem> fs_;
  MemoryTreeView tree_;
  ui::ListingPane pane_;
  NullKeyStore store_;
  ScriptedDialogs dialogs_;
  // Declared last because it is built with references to the members above: they are made before
  // it and destroyed after it.
  App app_;
};

class Saved : public ::testing::Test {
 protected:
  void SetUp() override {
    // A widget needs the application object, and a test may build its Window before it runs any
    // program, so the object is made here.
    EnsureApplication();
    // Old and Empty hold no files, which gives the option for empty folders and the blank page
    // something to work on.
    tree_.Make({"Music/Rock/Song.One.mp3", "Music/Rock/notes.txt",
                "Music/Rock/Live/Encore.mp3", "Music/Rock/Live/Old/",
                "Music/Empty/"});
    tree_.MakeFile("Music/Rock/Café Ü.mp3");
    // The single byte E9 is not valid UTF-8, and braces and the backslash are markup in RTF, so
    // this name goes through both kinds of escaping. The brace also ends the hex escape in the
    // literal.
    tree_.MakeFile(std::string("Music/Rock/Live/raw \xe9{}\\.mp3"));
  }
  TempTree tree_;
};

// Each case applies the same options twice, once as fields of the window's options and once as
// arguments, and the two results must agree byte for byte.
TEST_F(Saved, RtfIsWhatSaveAsWrites) {
  struct Case {
    std::vector<std::string> options;
    // Kept apart from the options because the window has no such field set here: it lists the
    // subfolders by a second command, while the program takes one more argument.
    bool recursive;
  };
  const Case cases[] = {
      {{}, false},
      {{"--full-path", "--include-extensions", "--items-upper-case",
        "--folders-lower-case", "--include-empty-folders"},
       true},
      {{"--no-item-names", "--no-folder-names"}, false},
  };
  for (const Case& c : cases) {
    Window window;
    ListingOptions& options = window.app().options;
    // Every option used in the cases needs its line here. One without it would change the
    // program's output alone, and the comparison would fail.
    for (const std::string& option : c.options) {
      if (option == "--full-path") options.CompletePathForFolderNames = 1;
      if (option == "--include-extensions") options.IncludeExtensions = 1;
      if (option == "--items-upper-case") options.ItemsUpperCase = 1;
      if (option == "--folders-lower-case") options.FoldersLowerCase = 1;
      if (option == "--include-empty-folders") options.IncludeEmptyFolders = 1;
      if (option == "--no-item-names") options.ListItemNames = 0;
      if (option == "--no-folder-names") options.ListFolderNames = 0;
    }
    // The options are in place before the folder is opened and listed, so that both steps already
    // see them.
    TreeItem rock = window.Open(tree_.Root() + "Music/Rock");
    window.Command(rock, kCmdListFolder);
    if (c.recursive) window.Command(rock, kCmdListSubFolders);
    std::string saved = window.SaveAs(tree_.Root() + "saved.rtf");
    // Without this, a save that failed and a program that wrote nothing would count as equal.
    ASSERT_FALSE(saved.empty());

    std::vector<std::string> args = c.options;
    if (c.recursive) args.push_back("--recursive");
    for (const char* extra : {"--format", "rtf", "Music/Rock"})
      args.push_back(extra);
    RunResult result = RunList(args, tree_.Root());
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(result.out, saved) << ::testing::PrintToString(c.options);
  }
}

TEST_F(Saved, EveryFormatIsWhatSaveAsWritesWithItsFilter) {
  const std::vector<SaveFilter>& filters = SaveFilters();
  for (const auto& [name, pattern] :
       std::vector<std::pair<std::string, std::string>>{{"rtf", "*.rtf"},
                                                        {"html", "*.html"},
                                                        {"text", "*.txt"},
                                                        {"markdown", "*.md"},
                                                        {"odt", "*.odt"},
                                                        {"csv", "*.csv"},
                                                        {"json", "*.json"}}) {
    SCOPED_TRACE(name);
    int index = 0;
    for (std::size_t i = 0; i < filters.size(); ++i) {
      // The dialog counts its filters from 1, so the filter at position 2 gives 3, and 0 is free
      // to mean that none was found. When two filters share a pattern, the first one is taken.
      if (filters[i].pattern == pattern && index == 0) index = int(i) + 1;
    }
    ASSERT_NE(index, 0);
    Window window;
    // Both sides are set to this pattern, here and by --pattern below, so notes.txt has to be
    // treated alike as well.
    window.app().options.CurrentPattern = "*.*";
    TreeItem rock = window.Open(tree_.Root() + "Music/Rock");
    window.Command(rock, kCmdListFolder);
    window.Command(rock, kCmdListSubFolders);
    // Saved outside the listed folders, or the data formats would see it.
    // The user then clicks the first folder again.
    window.Open(tree_.Root() + "Music/Rock");
    // Copied before the save, to be compared with the state afterwards.
    const std::string folder_path = window.app().tree_state.FolderPath;
    // The path has no extension here, so the text that SaveAs returns is of no use and the file is
    // read below under its full name.
    window.SaveAs(tree_.Root() + "saved", index);
    EXPECT_EQ(window.app().tree_state.FolderPath, folder_path)
        << "the node commands still work in the folder they did";
    // Leaves out the "*." of the pattern: "*.md" gives saved.md.
    const std::string path = tree_.Root() + "saved." + pattern.substr(2);
    ASSERT_TRUE(std::filesystem::exists(path))
        << "the filter's extension is appended";
    const std::string saved = ReadFile(path);
    ASSERT_FALSE(saved.empty());

    RunResult result = RunList(
        {"--pattern", "*.*", "--recursive", "--format", name, "Music/Rock"},
        tree_.Root());
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(result.out, saved);
  }
}

TEST_F(Saved, RtfReadsBackInAnRtfReader) {
  std::string path = tree_.Root() + "listing.rtf";
  RunResult result =
      RunList({"--format", "rtf", "-o", path, "--recursive", "Music/Rock"},
              tree_.Root());
  ASSERT_EQ(result.exit_code, 0) << result.err;

  RunResult text = RunProgram({"unrtf", {"--text", path}, "", "", {}});
  ASSERT_EQ(text.exit_code, 0) << text.err;
  // Each name is searched from where the one before it was found, so the order counts too. After a
  // miss the place stays as it was, and the remaining names are still checked.
  std::size_t at = 0;
  for (const char* expected : {"Rock\n", "Song.One\n", "Live\n", "Encore"}) {
    std::size_t found = text.out.find(expected, at);
    EXPECT_NE(found, std::string::npos) << expected << " after " << at << "\n"
                                        << text.out;
    at = found == std::string::npos ? at : found;
  }
  // A byte that is not UTF-8 and the markup characters come back as they are.
  EXPECT_NE(text.out.find("raw \xe9{}\\"), std::string::npos) << text.out;

  // Folder lines bold, file names not, and the accents survive.
  RunResult html = RunProgram({"unrtf", {"--html", path}, "", "", {}});
  ASSERT_EQ(html.exit_code, 0) << html.err;
  // The pattern lets other tags stand between the bold tag and the name, such as one for the font,
  // but no text. The check on Song below uses the same pattern the other way round.
  for (const char* folder : {"Rock", "Live"}) {
    EXPECT_TRUE(std::regex_search(
        html.out, std::regex(std::string("<b>(<[^>]*>)*\\s*") + folder)))
        << folder << "\n"
        << html.out;
  }
  EXPECT_FALSE(std::regex_search(html.out, std::regex("<b>(<[^>]*>)*\\s*Song")))
      << html.out;
  EXPECT_NE(html.out.find("Caf&eacute; &Uuml;"), std::string::npos) << html.out;

  // An empty listing is still a whole document.
  result = RunList({"--format", "rtf", "-o", path, "--no-item-names",
                    "--no-folder-names", "Music/Rock"},
                   tree_.Root());
  ASSERT_EQ(result.exit_code, 0) << result.err;
  text = RunProgram({"unrtf", {"--text", path}, "", "", {}});
  EXPECT_EQ(text.exit_code, 0) << text.err;
  EXPECT_EQ(text.out.find("Rock"), std::string::npos) << text.out;
  // The closing brace ends the outermost RTF group, so a file cut short would fail here. ReadFile
  // reads in binary, which keeps the carriage return.
  EXPECT_TRUE(ReadFile(path).ends_with("}\r\n"));
}

// The memory rich text stands in for the listing pane: the same inserts
// must give the same document, or the RTF would differ from the window's.
TEST_F(Saved, MemoryTextAndListingPaneHoldTheSameDocument) {
  // The second round lists neither names nor folders, to compare the two documents when nothing
  // was inserted.
  for (bool empty : {false, true}) {
    Window window;
    if (empty) {
      window.app().options.ListItemNames = 0;
      window.app().options.ListFolderNames = 0;
    }
    TreeItem rock = window.Open(tree_.Root() + "Music/Rock");
    window.Command(rock, kCmdListFolder);
    window.Command(rock, kCmdListSubFolders);

    // The same generator over the same tree, options and styles.
    MemoryRichText memory;
    NullKeyStore store;
    ScriptedDialogs dialogs;
    std::unique_ptr<FileSystem> fs = MakeNativeFileSystem();
    // The twin shares the window's tree but writes into the memory text, where the window's App
    // writes into the pane.
    App twin(window.app().tree, memory, *fs, store, dialogs);
    // The twin does not go through StartUp, so its styles have to be set up before anything is
    // generated.
    InitTextStyles(twin);
    twin.options = window.app().options;
    // Taken over after both commands have run, so the generator starts from the same state as the
    // window's finished listing.
    twin.tree_state = window.app().tree_state;
    GenerateListing(twin);

    RichDocument from_pane = window.pane().Content();
    RichDocument from_memory = memory.Content();
    EXPECT_EQ(from_memory.paragraphs, from_pane.paragraphs);
    EXPECT_EQ(from_memory.default_format, from_pane.default_format);
    // A text without content still has one paragraph. The fixed counts also keep two equally wrong
    // documents from passing as equal.
    EXPECT_EQ(from_memory.paragraphs.size(), empty ? 1u : 7u);
  }
}

TEST_F(Saved, PdfHoldsThePrintedPages) {
  // Enough names for a second page.
  for (int i = 0; i < 90; ++i) {
    // Numbers 100 to 189, all of three digits, so that no track's name is the beginning of
    // another's in the search below.
    tree_.MakeFile("Long/track " + std::to_string(100 + i) + ".mp3");
  }
  tree_.Make({"-platform/p.mp3"});
  std::string pdf = tree_.Root() + "listing.pdf";
  // No display and no platform chosen: the program must manage alone. A
  // folder named like a Qt option is only a folder.
  RunRequest request{ListProgram(),
                     {"--format", "pdf", "-o", pdf, "Music/Rock", "Long", "--",
                      "-platform", "Long"},
                     tree_.Root(),
                     "",
                     {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}};
  RunResult result = RunProgram(request);
  ASSERT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(result.out, "");
  // Nothing on standard error either, so a complaint from Qt about a missing display would fail
  // the test.
  EXPECT_EQ(result.err, "");

  RunResult info = RunProgram({"pdfinfo", {pdf}, "", "", {}});
  std::smatch pages;
  ASSERT_TRUE(
      std::regex_search(info.out, pages, std::regex("Pages:\\s+([0-9]+)")))
      << info.out << info.err;
  EXPECT_GE(std::stoi(pages[1]), 2);

  RunResult first = RunProgram(
      {"pdftotext", {"-f", "1", "-l", "1", "-layout", pdf, "-"}, "", "", {}});
  // The first text on the page must be the first folder, with only blanks and newlines before it.
  EXPECT_EQ(first.out.find("Rock"), first.out.find_first_not_of(" \n"))
      << first.out;
  RunResult all = RunProgram({"pdftotext", {pdf, "-"}, "", "", {}});
  for (const char* expected : {"Song.One", "Café Ü", "Long", "-platform"}) {
    EXPECT_NE(all.out.find(expected), std::string::npos) << expected;
  }
  for (int i = 0; i < 90; ++i) {
    EXPECT_NE(all.out.find("track " + std::to_string(100 + i)),
              std::string::npos)
        << i;
  }
}

TEST_F(Saved, AnEmptyListingPrintsOneBlankPage) {
  std::string pdf = tree_.Root() + "empty.pdf";
  RunResult result =
      RunList({"--format", "pdf", "-o", pdf, "Music/Empty"}, tree_.Root());
  ASSERT_EQ(result.exit_code, 0) << result.err;
  RunResult info = RunProgram({"pdfinfo", {pdf}, "", "", {}});
  // The newline in the pattern keeps 10 or 12 pages from passing as 1.
  EXPECT_TRUE(std::regex_search(info.out, std::regex("Pages:\\s+1\n")))
      << info.out;
  RunResult text = RunProgram({"pdftotext", {pdf, "-"}, "", "", {}});
  // pdftotext ends each page with a form feed, so that character is allowed on a blank page.
  EXPECT_EQ(text.out.find_first_not_of(" \n\f"), std::string::npos) << text.out;
}

TEST_F(Saved, PdfGoesToStandardOutputUnlessItIsATerminal) {
  std::string file_pdf = tree_.Root() + "file.pdf";
  ASSERT_EQ(
      RunList({"--format", "pdf", "-o", file_pdf, "Music/Rock"}, tree_.Root())
          .exit_code,
      0);
  // The texts are compared and not the files, because a PDF can carry the time it was made and two
  // prints need not have the same bytes.
  const std::string pdftotext_of_file =
      RunProgram({"pdftotext", {file_pdf, "-"}, "", "", {}}).out;
  ASSERT_NE(pdftotext_of_file.find("Rock"), std::string::npos);

  // "-o -" and no -o at all both mean standard output.
  for (std::vector<std::string> args :
       {std::vector<std::string>{"--format", "pdf", "-o", "-", "Music/Rock"},
        std::vector<std::string>{"--format=pdf", "Music/Rock"}}) {
    std::string piped = tree_.Root() + "piped.pdf";
    // Standard output goes straight into the file, so result.out stays empty and the PDF is read
    // from `piped`.
    RunRequest request{ListProgram(), args, tree_.Root(), piped, {}};
    RunResult result = RunProgram(request);
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(result.err, "");
    RunResult info = RunProgram({"pdfinfo", {piped}, "", "", {}});
    EXPECT_TRUE(std::regex_search(info.out, std::regex("Pages:\\s+1\n")))
        << info.out;
    EXPECT_EQ(RunProgram({"pdftotext", {piped, "-"}, "", "", {}}).out,
              pdftotext_of_file);
  }

  // On a terminal (script gives the command one) nothing is written.
  RunResult tty = RunProgram(
      {"script",
       {"-qec", "'" + ListProgram() + "' --format pdf -o - Music/Rock",
        "/dev/null"},
       tree_.Root(),
       "",
       {}});
  // With -e, script returns the exit code of the command it ran, so this is the program's own.
  EXPECT_EQ(tty.exit_code, 2);
  // The terminal receives both outputs of the program, so the error message is found in script's
  // standard output.
  EXPECT_NE(tty.out.find("a PDF is not written to a terminal"),
            std::string::npos)
      << tty.out;
  // Every PDF begins with this mark, so its absence shows that not even the start of one was sent.
  EXPECT_EQ(tty.out.find("%PDF"), std::string::npos);
}

// tabulon-list loads no Qt (its libraries cost more than a find's whole
// run); its PDF comes from tabulon-list-pdf, which a copy of the program
// without it beside says it cannot start.
TEST_F(Saved, PdfComesFromAProgramOfItsOwn) {
  RunResult libraries = RunProgram({ListProgram(),
                                    {"--version"},
                                    "",
                                    "",
                                    {},
                                    {{"LD_TRACE_LOADED_OBJECTS", "1"}}});
  ASSERT_NE(libraries.out.find("libc.so"), std::string::npos) << libraries.out;
  EXPECT_EQ(libraries.out.find("Qt"), std::string::npos) << libraries.out;

  const std::string alone = tree_.Root() + "alone/tabulon-list";
  std::filesystem::create_directories(tree_.Root() + "alone");
  std::filesystem::copy_file(ListProgram(), alone);
  // Listed from standard input, as the PDF program would read it.
  for (const std::string& program : {ListProgram(), alone}) {
    const std::string pdf = tree_.Root() + "from-list.pdf";
    std::filesystem::remove(pdf);
    RunResult result = RunProgram(
        {program, {"--format", "pdf", "-o", pdf, "--from", "-"}, tree_.Root()},
        "Music/Rock\n");
    if (program == alone) {
      EXPECT_EQ(result.exit_code, 2);
      EXPECT_NE(result.err.find("tabulon-list-pdf could not be started"),
                std::string::npos)
          << result.err;
      EXPECT_FALSE(std::filesystem::exists(pdf));
    } else {
      ASSERT_EQ(result.exit_code, 0) << result.err;
      EXPECT_NE(RunProgram({"pdftotext", {pdf, "-"}, "", "", {}})
                    .out.find("Song.One"),
                std::string::npos);
    }
  }
}

}  // namespace
}  // namespace tabulon::testing
