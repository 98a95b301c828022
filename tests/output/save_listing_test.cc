#include "output/save_listing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>

#include "formats/rtf_writer.h"
#include "output/text_styles.h"
#include "platform/native_file_system.h"
#include "support/app_fixture.h"
#include "support/listed_folder.h"
#include "support/temp_tree.h"
#include "support/unrtf_reader.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#endif

namespace tabulon {
namespace {

using testing::MemoryApp;
using testing::TempTree;

// A path that cannot be opened or read gives an empty string, not an error. The failure case whose
// target is a folder counts on that.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

// The 1-based number of the first Save As filter of the format.
int FilterIndexOf(std::string_view format_name) {
  const std::vector<SaveFilter>& filters = SaveFilters();
  for (std::size_t i = 0; i < filters.size(); ++i) {
    if (filters[i].format->name == format_name) return static_cast<int>(i) + 1;
  }
  ADD_FAILURE() << "no filter of " << format_name;
  return 1;
}

// InitTextStyles has to come first, because the text is added with the styles it sets. The leading
// \r leaves an empty first paragraph, which the hand-edit test fills in.
void FillListing(MemoryApp& o, int items) {
  InitTextStyles(o.app);
  o.Add(o.app.FolderStyle, "\r/music/\r");
  for (int i = 0; i < items; ++i) {
    o.Add(o.app.ItemStyle,
          "Song " + std::to_string(i) + " \xC3\xA9t\xC3\xA9\r");
  }
}

TEST(SaveListingAs, WritesThePresentContentAndOpensNextInItsFolder) {
  TempTree tree;
  tree.Make({"first/", "second/"});
  // The save dialog answers with the machine's own separators.
  const char sep =
      static_cast<char>(std::filesystem::path::preferred_separator);
  MemoryApp o;
  FillListing(o, 3);
  // A hand edit after the listing was built is saved as it stands.
  o.listing.SetSelection({0, 0});
  o.Add(o.app.ItemStyle, "edited by hand");

  std::string next_path = tree.Root() + "first" + sep + "listing";
  o.dialogs.save_file = [&](const SaveFileRequest&) {
    return next_path + ".rtf";
  };
  SaveListingAs(o.app);

  ASSERT_EQ(o.dialogs.save_requests.size(), 1u);
  const SaveFileRequest& request = o.dialogs.save_requests[0];
  EXPECT_EQ(request.initial_dir, "") << "the documents folder at first";
  using Filters = std::vector<std::pair<std::string, std::string>>;
  EXPECT_EQ(
      request.filters,
      (Filters{{"Rich Text (*.rtf)", "*.rtf"},
               {"Word Doc (*.doc)", "*.doc"},
               {"All Files (*.*)", "*.*"},
               {"Web Page (*.html)", "*.html"},
               {"Plain Text (*.txt)", "*.txt"},
               {"Plain Text, Aligned (*.txt)", "*.txt"},
               {"Markdown (*.md)", "*.md"},
               {"OpenDocument Text (*.odt)", "*.odt"},
               {"CSV of the listed folders, not the pane (*.csv)", "*.csv"},
               {"JSON of the listed folders, not the pane (*.json)", "*.json"},
               {"Web Page, Browsable (*.html)", "*.html"}}))
      << "the rich-text filters first, then one for each further format";
  EXPECT_EQ(request.filter_index, 1);
  EXPECT_EQ(request.default_extension, "rtf");

  const std::string saved = ReadFile(next_path + ".rtf");
  EXPECT_EQ(saved, WriteRtf(o.listing.Content())) << "exactly the document";
  EXPECT_TRUE(o.dialogs.errors.empty());
  EXPECT_EQ(o.app.save.LastSaveFolder, tree.Root() + "first");

  auto read = testing::ReadRtfWithUnrtf(next_path + ".rtf");
  if (read.available) {
    ASSERT_TRUE(read.ok) << read.error;
    EXPECT_EQ(read.PlainText(),
              "edited by hand\n/music/\nSong 0 \xC3\xA9t\xC3\xA9\n"
              "Song 1 \xC3\xA9t\xC3\xA9\nSong 2 \xC3\xA9t\xC3\xA9\n");
  }

  // The Word filter still writes RTF, into the folder of the last save.
  next_path = tree.Root() + "second" + sep + "listing.doc";
  o.dialogs.save_file = [&](const SaveFileRequest&) { return next_path; };
  SaveListingAs(o.app);
  EXPECT_EQ(o.dialogs.save_requests[1].initial_dir, tree.Root() + "first");
  EXPECT_EQ(ReadFile(next_path).rfind("{\\rtf1", 0), 0u);
  EXPECT_EQ(o.app.save.LastSaveFolder, tree.Root() + "second");
}

TEST(SaveListingAs, ReplacesAnExistingFileWithoutAQuestion) {
  TempTree tree;
  const std::string path = tree.Root() + "listing.rtf";
  tree.MakeFile("listing.rtf", std::string(100000, 'o'));
  std::filesystem::permissions(path, std::filesystem::perms(0640));
  MemoryApp o;
  FillListing(o, 1);
  o.dialogs.save_file = [&](const SaveFileRequest&) { return path; };
  SaveListingAs(o.app);

  EXPECT_EQ(ReadFile(path), WriteRtf(o.listing.Content()));
  EXPECT_TRUE(o.dialogs.questions.empty());
  EXPECT_TRUE(o.dialogs.errors.empty());
#ifndef _WIN32
  // Windows has the read-only attribute alone.
  EXPECT_EQ(std::filesystem::status(path).permissions(),
            std::filesystem::perms(0640))
      << "the replaced file keeps its permissions";
#endif
  // Nothing is left beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(tree.Root()),
                          std::filesystem::directory_iterator()),
            1);
}

// The paper chosen in Page Setup is named in the RTF, as tabulon-list's
// --paper names it; none chosen, none named (the first test).
TEST(SaveListingAs, TheRtfNamesThePaperOfPageSetup) {
  TempTree tree;
  const std::string path = tree.Root() + "listing.rtf";
  MemoryApp o;
  FillListing(o, 1);
  o.dialogs.save_file = [&](const SaveFileRequest&) { return path; };
  for (const auto& [paper, size] :
       {std::pair<std::string, std::string>{"a4", "\\paperw11906\\paperh16838"},
        {"letter", "\\paperw12240\\paperh15840"}}) {
    o.app.page_setup.paper = paper;
    SaveListingAs(o.app);
    const std::string saved = ReadFile(path);
    EXPECT_NE(saved.find(size), std::string::npos) << paper;
    EXPECT_EQ(saved, WriteRtf(o.listing.Content(), paper));
  }
}

TEST(SaveListingAs, CancelTouchesNothing) {
  MemoryApp o;
  FillListing(o, 1);
  o.app.save.LastSaveFolder = "/somewhere/";
  SaveListingAs(o.app);  // the scripted dialog cancels
  EXPECT_EQ(o.dialogs.save_requests.size(), 1u);
  EXPECT_EQ(o.app.save.LastSaveFolder, "/somewhere/");
  EXPECT_TRUE(o.dialogs.errors.empty());
}

#ifndef _WIN32
// A real signal to a process part-way through writing a file: it ends by
// the signal, the old file whole, no temporary file beside it.
TEST(AtomicFile, AnEndingSignalLeavesNoTemporaryFile) {
  for (const int signal_number : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal_number));
    TempTree tree;
    const std::string path = tree.Root() + "listing.rtf";
    tree.MakeFile("listing.rtf", "old");
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      std::string error;
      auto file = MakeNativeFileSystem()->CreateOutputFile(path, error);
      if (!file || !file->Write(std::string(8 << 20, 'x'))) _exit(1);
      [[maybe_unused]] ssize_t told = write(ready[1], "w", 1);
      for (;;) pause();
    }
    close(ready[1]);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    close(ready[0]);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(tree.Root()),
                            std::filesystem::directory_iterator()),
              2)
        << "the temporary file, while the save goes on";
    ASSERT_EQ(kill(child, signal_number), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal_number)
        << status;
    EXPECT_EQ(ReadFile(path), "old");
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(tree.Root())) {
      left.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(left, std::vector<std::string>{"listing.rtf"});
  }
}

// Root saving a user's file leaves it the user's.
TEST(AtomicFile, AReplacedFileKeepsItsOwnerAndGroup) {
  if (geteuid() != 0) GTEST_SKIP() << "only root may give a file away";
  TempTree tree;
  const std::string path = tree.Root() + "listing.rtf";
  tree.MakeFile("listing.rtf", "old");
  ASSERT_EQ(chown(path.c_str(), 4321, 4322), 0);
  ASSERT_EQ(chmod(path.c_str(), 0640), 0);
  std::string error;
  auto file = MakeNativeFileSystem()->CreateOutputFile(path, error);
  ASSERT_NE(file, nullptr) << error;
  ASSERT_TRUE(file->Write("new"));
  ASSERT_TRUE(file->Commit()) << file->Error();
  struct stat info;
  ASSERT_EQ(stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_uid, 4321u);
  EXPECT_EQ(info.st_gid, 4322u);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  EXPECT_EQ(ReadFile(path), "new");
}

TEST(SaveListingAs, RemovesOnlyItsOwnAbandonedTemporaryFiles) {
  TempTree tree;
  const std::string path = tree.Root() + "listing.rtf";
  // A save killed part-way leaves its temporary file; the old file stays.
  tree.MakeFile("listing.rtf", "old");
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::string error;
    auto file = MakeNativeFileSystem()->CreateOutputFile(path, error);
    if (file) file->Write("half of a new listing");
    raise(SIGKILL);
    _exit(1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));
  ASSERT_EQ(ReadFile(path), "old");
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(tree.Root())) {
    if (entry.path().filename() != "listing.rtf") {
      left.push_back(entry.path().filename().string());
    }
  }
  ASSERT_EQ(left.size(), 1u) << "the killed save left its temporary file";

  // Look-alikes that are not ours, or not abandoned yet.
  tree.MakeFile(".listing.rtf.tabulon-Fresh1", "a save in progress");
  tree.MakeFile(".listing.rtf.AbC123", "not our name");
  tree.MakeFile("listing.rtf.tabulon-AbC123", "no leading dot");
  tree.MakeFile(".listing.rtf.tabulon-AbC12", "too short");
  tree.Make({".folder.tabulon-AbC123/"});
  const auto age = [&](const std::string& name) {
    const timespec times[2] = {{time(nullptr) - 120, 0},
                               {time(nullptr) - 120, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, (tree.Root() + name).c_str(), times, 0), 0);
  };
  for (const std::string& name : {left[0], std::string(".listing.rtf.AbC123"),
                                  std::string("listing.rtf.tabulon-AbC123"),
                                  std::string(".listing.rtf.tabulon-AbC12"),
                                  std::string(".folder.tabulon-AbC123")}) {
    age(name);
  }

  MemoryApp o;
  FillListing(o, 1);
  o.dialogs.save_file = [&](const SaveFileRequest&) { return path; };
  SaveListingAs(o.app);
  EXPECT_TRUE(o.dialogs.errors.empty());
  EXPECT_EQ(ReadFile(path), WriteRtf(o.listing.Content()));
  std::set<std::string> after;
  for (const auto& entry : std::filesystem::directory_iterator(tree.Root())) {
    after.insert(entry.path().filename().string());
  }
  EXPECT_EQ(after,
            (std::set<std::string>{
                "listing.rtf", ".listing.rtf.tabulon-Fresh1",
                ".listing.rtf.AbC123", "listing.rtf.tabulon-AbC123",
                ".listing.rtf.tabulon-AbC12", ".folder.tabulon-AbC123"}));
}
#endif

TEST(SaveListingAs, EachFilterWritesItsFormatUnderItsExtension) {
  TempTree tree;
  MemoryApp o;
  FillListing(o, 3);
  const std::vector<SaveFilter>& filters = SaveFilters();
  for (std::size_t i = 0; i < filters.size(); ++i) {
    SCOPED_TRACE(filters[i].text);
    const std::string name = "listing" + std::to_string(i);
    o.dialogs.save_file = [&](SaveFileRequest& request) {
      request.filter_index = static_cast<int>(i) + 1;
      return tree.Root() + name;
    };
    SaveListingAs(o.app);
    std::string extension = std::string(filters[i].pattern).substr(2);
    if (extension == "*") extension = "rtf";
    const std::string path = tree.Root() + name + "." + extension;
    EXPECT_EQ(ReadFile(path), ListingBytes(o.app, *filters[i].format, false,
                                           filters[i].align_text));
    EXPECT_EQ(filters[i].format->name == "rtf",
              ReadFile(path).starts_with("{\\rtf1"));
  }
  EXPECT_TRUE(o.dialogs.errors.empty());
}

TEST(SaveListingAs, ItsCsvRunsNoFormula) {
  TempTree tree;
  tree.Make({"Odd/=1+1.mp3", "Odd/@SUM(1).mp3"});
  MemoryApp o;
  FillListing(o, 1);
  o.app.tree_state.RootNode =
      testing::InsertListedFolder(o.tree, tree.Path("Odd")).root;
  o.dialogs.save_file = [&](SaveFileRequest& request) {
    request.filter_index = FilterIndexOf("csv");
    return tree.Root() + "listing.csv";
  };
  SaveListingAs(o.app);
  const std::string saved = ReadFile(tree.Root() + "listing.csv");
  EXPECT_NE(saved.find(",'=1+1.mp3,mp3,"), std::string::npos) << saved;
  EXPECT_NE(saved.find(",'@SUM(1).mp3,mp3,"), std::string::npos);
}

TEST(SaveListingAs, ItsJsonKeepsAListedFolderThatCannotBeRead) {
  TempTree tree;
  tree.Make({"Gone/a.mp3"});
  MemoryApp o;
  FillListing(o, 1);
  o.app.tree_state.RootNode =
      testing::InsertListedFolder(o.tree, tree.Path("Gone")).root;
  std::filesystem::remove_all(tree.Path("Gone"));
  o.dialogs.save_file = [&](SaveFileRequest& request) {
    request.filter_index = FilterIndexOf("json");
    return tree.Root() + "listing.json";
  };
  SaveListingAs(o.app);
  const std::string saved = ReadFile(tree.Root() + "listing.json");
  // The folder's path ends in its separator, escaped in JSON on Windows.
  const std::string separator =
      o.app.fs.Separator() == '\\' ? "\\\\" : std::string(1, '/');
  EXPECT_NE(saved.find("Gone" + separator +
                       "\", \"error\": \"does not exist\", \"files\": []}"),
            std::string::npos)
      << saved;
}

TEST(SaveListingAs, ATypedExtensionOfOneFormatDecidesTheFormat) {
  TempTree tree;
  MemoryApp o;
  FillListing(o, 2);
  const std::vector<SaveFilter>& filters = SaveFilters();
  const auto index_of = [&](const std::string& pattern) {
    for (std::size_t i = 0; i < filters.size(); ++i) {
      if (filters[i].pattern == pattern) return static_cast<int>(i) + 1;
    }
    ADD_FAILURE() << "no filter " << pattern;
    return 1;
  };
  struct Case {
    const char* typed;
    const char* filter;
    const char* written;  // the file's name
    const char* format;
  };
  for (const Case& c : {
           Case{"typed.odt", "*.rtf", "typed.odt", "odt"},
           Case{"TYPED.HTML", "*.rtf", "TYPED.HTML", "html"},
           Case{"notes.txt", "*.*", "notes.txt", "text"},
           Case{"word.doc", "*.md", "word.doc", "rtf"},
           Case{"data.json", "*.csv", "data.json", "json"},
           // No format's extension, or none: the filter decides.
           Case{"list.v2", "*.md", "list.v2", "markdown"},
           Case{"list", "*.html", "list.html", "html"},
           Case{"dir.odt/list", "*.md", "dir.odt/list.md", "markdown"},
       }) {
    SCOPED_TRACE(std::string(c.typed) + " with " + c.filter);
    std::filesystem::create_directories(tree.Root() + "dir.odt");
    // In the system's own spelling, as the dialog hands names back.
    std::string typed = c.typed;
    std::replace(typed.begin(), typed.end(), '/', o.app.fs.Separator());
    o.dialogs.save_file = [&](SaveFileRequest& request) {
      request.filter_index = index_of(c.filter);
      return tree.Root() + typed;
    };
    SaveListingAs(o.app);
    const Format* format = FormatNamed(c.format);
    ASSERT_NE(format, nullptr);
    EXPECT_EQ(ReadFile(tree.Root() + c.written), ListingBytes(o.app, *format));
  }
  EXPECT_TRUE(o.dialogs.errors.empty());
}

TEST(WithExtension, AppendsTheFiltersOnlyToANameWithoutOne) {
  struct Case {
    const char* path;
    const char* pattern;
    const char* expected;
  };
  // Only a dot after the last separator counts, so /home/me.d/list still gets .md. A final dot or
  // a leading one, as in .hidden, already counts as an extension, and a path that ends in the
  // separator has no name to extend.
  for (const Case& c : {
           Case{"/home/me/list", "*.html", "/home/me/list.html"},
           Case{"/home/me/list.txt", "*.html", "/home/me/list.txt"},
           Case{"/home/me/list.", "*.html", "/home/me/list."},
           Case{"/home/me.d/list", "*.md", "/home/me.d/list.md"},
           Case{"/home/me/.hidden", "*.csv", "/home/me/.hidden"},
           Case{"/home/me/list", "*.*", "/home/me/list.rtf"},
           Case{"/home/me/", "*.odt", "/home/me/"},
       }) {
    EXPECT_EQ(WithExtension(c.path, c.pattern, "rtf", '/'), c.expected)
        << c.path << " " << c.pattern;
  }
}

TEST(PathRemoveFileSpec, KeepsTheSeparatorOfADriveRoot) {
  EXPECT_EQ(PathRemoveFileSpec("/home/me/listing.rtf", '/'), "/home/me");
  EXPECT_EQ(PathRemoveFileSpec("/listing.rtf", '/'), "/");
  EXPECT_EQ(PathRemoveFileSpec("C:\\My Documents\\a.rtf", '\\'),
            "C:\\My Documents");
  EXPECT_EQ(PathRemoveFileSpec("C:\\a.rtf", '\\'), "C:\\");
}

TEST(StreamOutToFile, ReportsEachBlockAndStopsOnAFailedWrite) {
  TempTree tree;
  std::string error;
  auto file =
      MakeNativeFileSystem()->CreateOutputFile(tree.Root() + "out.rtf", error);
  ASSERT_TRUE(file) << error;
  std::int32_t written = -1;
  EXPECT_EQ(StreamOutToFile(file.get(), "abc", 3, written), 0u);
  EXPECT_EQ(written, 3);
  ASSERT_TRUE(file->Commit());
  EXPECT_EQ(ReadFile(tree.Root() + "out.rtf"), "abc");
  // A committed file takes no more blocks.
  EXPECT_EQ(StreamOutToFile(file.get(), "def", 3, written), 1u);
  EXPECT_EQ(written, 0);
  EXPECT_EQ(StreamOutToFile(nullptr, "def", 3, written), 1u);
}

#ifndef _WIN32

// Runs `body` in a child process, so that it may take a private mount
// namespace or resource limits; its result string comes back.
std::string RunInChild(const std::function<std::string()>& body) {
  int fds[2];
  if (pipe(fds) != 0) return std::string("FAIL pipe: ") + std::strerror(errno);
  pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    // Only this string reaches the parent. A failed gtest assertion in the child would be lost
    // with it, so the body reports its findings as text.
    std::string result = body();
    std::size_t done = 0;
    // write may take only part of the data, so the loop continues from where the last call
    // stopped.
    while (done < result.size()) {
      ssize_t n = write(fds[1], result.data() + done, result.size() - done);
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    // _exit skips the exit handlers and the flushing of stdio buffers inherited from the parent,
    // which would otherwise run or print twice.
    _exit(0);
  }
  // The parent has to close its own writing end, or read would never report the end of the data.
  close(fds[1]);
  std::string result;
  char buffer[4096];
  ssize_t n;
  // Reading comes before waitpid: a child whose result overfills the pipe blocks in write until
  // somebody reads, and waiting first would hang both.
  while ((n = read(fds[0], buffer, sizeof buffer)) > 0)
    result.append(buffer, n);
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status)) return "FAIL the child crashed";
  return result;
}

// A small file system of our own in `dir`, seen by this process alone.
std::string MountTmpfs(const std::string& dir, const char* size) {
  // The order matters. The process first gets its own mount namespace, then marks every mount in
  // it private so that nothing spreads back to the host, and only then mounts. An empty result
  // means success; without the needed privileges the result starts with SKIP.
  if (unshare(CLONE_NEWNS) != 0 ||
      mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
      mount("tabulon-test", dir.c_str(), "tmpfs", 0, size) != 0) {
    return std::string("SKIP cannot mount a file system here: ") +
           std::strerror(errno);
  }
  return "";
}

const char kOld[] = "{\\rtf1 the old listing}";

void WriteOld(const std::string& folder) {
  std::ofstream(folder + "/listing.rtf", std::ios::binary) << kOld;
}

struct SaveFailure {
  const char* name;
  // Prepares the folder and writes the old file; a result starting with
  // "SKIP" skips the case.
  std::function<std::string(const std::string& folder)> prepare;
  const char* reason;  // in the message
  // Whether LastSaveFolder moves to the target although the save failed. In the cases below it
  // does when space or the size limit runs out, and not when the folder is read-only or the target
  // is itself a folder.
  bool folder_remembered;
  std::string old = kOld;  // what the target reads afterwards
};

class SaveFailureTest : public ::testing::TestWithParam<SaveFailure> {};

TEST_P(SaveFailureTest, LeavesTheOldFileAndTellsTheUser) {
  const SaveFailure& failure = GetParam();
  TempTree tree;
  const std::string folder = tree.Root() + "target";

  // Everything that looks at the folder happens inside the child, because a file system mounted
  // there is invisible to the parent.
  std::string result = RunInChild([&]() -> std::string {
    std::filesystem::create_directory(folder);
    std::string setup = failure.prepare(folder);
    if (!setup.empty()) return setup;
    MemoryApp o;
    FillListing(o, 2000);  // far more than one block
    o.app.save.LastSaveFolder = "/before/";
    o.dialogs.save_file = [&](const SaveFileRequest&) {
      return folder + "/listing.rtf";
    };
    SaveListingAs(o.app);
    std::string out = "old=" + ReadFile(folder + "/listing.rtf") + "\n";
    out += "errors=" + std::to_string(o.dialogs.errors.size()) + "\n";
    for (const auto& error : o.dialogs.errors) {
      out += "caption=" + error.caption + "\ntext=" + error.text + "\n";
    }
    out += "last=" + o.app.save.LastSaveFolder + "\n";
    // Temporary names begin with a dot, while listing.rtf and the filler file do not, so counting
    // names with a leading dot finds what the save left.
    std::size_t temporaries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      if (entry.path().filename().string().front() == '.') ++temporaries;
    }
    out += "temporaries=" + std::to_string(temporaries) + "\n";
    return out;
  });
  if (result.rfind("SKIP", 0) == 0) GTEST_SKIP() << result;
  ASSERT_NE(result.rfind("FAIL", 0), 0u) << result;

  EXPECT_NE(result.find("old=" + failure.old + "\n"), std::string::npos)
      << result;
  // The lines are adjacent in the child's report, so this checks for exactly one message and for
  // its caption together.
  EXPECT_NE(result.find("errors=1\ncaption=Save As\n"), std::string::npos)
      << result;
  EXPECT_NE(result.find("listing.rtf\" could not be saved: " +
                        std::string(failure.reason)),
            std::string::npos)
      << result;
  EXPECT_NE(result.find(
                "last=" +
                (failure.folder_remembered ? folder : std::string("/before/")) +
                "\n"),
            std::string::npos)
      << result;
  EXPECT_NE(result.find("temporaries=0\n"), std::string::npos)
      << "no temporary file is left: " << result;
}

// Each case brings about a different system error, and the reason is the system's own text for it,
// which must reach the user's message.
INSTANTIATE_TEST_SUITE_P(
    Failures, SaveFailureTest,
    ::testing::Values(
        SaveFailure{"ReadOnlyFolder",
                    [](const std::string& folder) {
                      std::string mounted = MountTmpfs(folder, "size=1m");
                      if (!mounted.empty()) return mounted;
                      WriteOld(folder);
                      // The old file must be written before this, since nothing can be created
                      // once the mount is read-only.
                      if (mount(nullptr, folder.c_str(), nullptr,
                                MS_REMOUNT | MS_RDONLY, nullptr) != 0) {
                        return std::string("SKIP cannot remount: ") +
                               std::strerror(errno);
                      }
                      return std::string();
                    },
                    "Read-only file system", false},
        SaveFailure{"FullDevice",
                    [](const std::string& folder) {
                      std::string mounted = MountTmpfs(folder, "size=64k");
                      if (!mounted.empty()) return mounted;
                      WriteOld(folder);
                      {
                        std::ofstream filler(folder + "/filler");
                        std::string block(4096, 'f');
                        // Writes 4096-byte blocks until the stream fails, which leaves no room for
                        // the new listing. The inner scope closes the filler before the save
                        // starts.
                        while (filler.write(block.data(), block.size())) {
                        }
                      }
                      return std::string();
                    },
                    "No space left on device", true},
        SaveFailure{"WriteFailsPartWay",
                    [](const std::string& folder) {
                      WriteOld(folder);
                      // By default, passing the size limit kills the process. With the signal
                      // ignored, write fails with an error that the save can report. The 8192-byte
                      // limit lets the first part of the listing through, and it holds for this
                      // child alone.
                      signal(SIGXFSZ, SIG_IGN);
                      rlimit limit{8192, 8192};
                      setrlimit(RLIMIT_FSIZE, &limit);
                      return std::string();
                    },
                    "File too large", true},
        SaveFailure{"TargetIsAFolder",
                    [](const std::string& folder) {
                      std::filesystem::create_directory(folder +
                                                        "/listing.rtf");
                      return std::string();
                    },
                    "Is a directory", false, ""}),
    [](const auto& info) { return std::string(info.param.name); });

#endif  // _WIN32

}  // namespace
}  // namespace tabulon
