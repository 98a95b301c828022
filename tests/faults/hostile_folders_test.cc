// Folders that fight back: ones that cannot be read, ones that vanish after
// the tree loaded them, links that lead back up, a folder of 100,000 files
// and a tree deeper than the system's longest path. The listing holds what
// can be read, stays silent about the rest, and every walk ends.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../../fuzz/mini_rtf_reader.h"
#include "fault_app.h"
#include "file_rights.h"
#include "listing/listing_generator.h"
#include "output/save_listing.h"
#include "support/deep_tree.h"
#include "support/temp_tree.h"

namespace tabulon::testing {
namespace {

namespace fs = std::filesystem;

// A walk that does not end fails the test instead of hanging the run.
class Deadline {
 public:
  explicit Deadline(unsigned seconds) { alarm(seconds); }
  ~Deadline() { alarm(0); }
};

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

std::vector<std::string> Lines(std::initializer_list<std::string> lines) {
  return std::vector<std::string>(lines);
}

TEST(HostileFolders, UnreadableFoldersGiveNothingStopNothingAndAreNamed) {
  FaultApp o;
  o.disk.Make({"Music/a.mp3", "Music/Locked/x.mp3", "Music/Blind/y.mp3",
               "Music/Open/z.mp3"});
  const std::string music = o.disk.Root() + "Music/";
  ASSERT_EQ(chmod((music + "Locked").c_str(), 0), 0);
  ASSERT_EQ(chmod((music + "Blind").c_str(), 0111), 0);  // enter, not list
  PermissionsApply as_a_user;
  if (!CannotList(music + "Locked") || !CannotList(music + "Blind")) {
    GTEST_SKIP() << "permissions do not stop this process here";
  }

  TreeItem folder = o.Open({"Music"});
  ASSERT_NE(folder, kNullItem);
  o.Command(folder, kCmdListFolder);
  EXPECT_TRUE(o.dialogs.errors.empty());
  o.Command(folder, kCmdListSubFolders);
  // Marked, so named once, though both the walk and the rebuild met them.
  ASSERT_EQ(o.dialogs.errors.size(), 1u);
  const std::string& told = o.dialogs.errors[0].text;
  EXPECT_EQ(told.rfind("These folders could not be read:\n", 0), 0u) << told;
  EXPECT_NE(told.find("\n" + music + "Locked"), std::string::npos) << told;
  EXPECT_NE(told.find("\n" + music + "Blind"), std::string::npos) << told;
  EXPECT_EQ(told.find("Open"), std::string::npos) << told;

  EXPECT_EQ(o.Lines(), Lines({"", "    Music", "a", "    Open", "z"}));
  TreeItem locked = o.Child(folder, "Locked");
  TreeItem blind = o.Child(folder, "Blind");
  EXPECT_EQ(o.tree.GetParam(locked), 0u) << "not entered, so not loaded";
  EXPECT_EQ(o.tree.GetImage(locked), kImageListedFolder) << "but marked";
  EXPECT_EQ(o.tree.GetParam(blind), 1u) << "entered, found empty";

  // A folder that can be entered shows as empty; one that cannot, never.
  o.app.options.IncludeEmptyFolders = 1;
  GenerateListing(o.app);
  EXPECT_EQ(o.Lines(),
            Lines({"", "    Music", "a", "    Blind", "    Open", "z"}));
}

TEST(HostileFolders, FoldersThatVanishAfterLoadingDropOutAndAreNamed) {
  FaultApp o;
  o.disk.Make({"A/a.mp3", "A/Sub/s.mp3", "B/b.mp3"});
  o.Open({});
  o.Command(o.Drive(), kCmdListSubFolders);
  ASSERT_EQ(o.Lines(), Lines({"", "    A", "a", "    Sub", "s", "    B", "b"}));

  // The current folder goes too: the program stands in A/Sub.
  o.Open({"A", "Sub"});
  ASSERT_EQ(fs::current_path(), fs::path(o.disk.Root() + "A/Sub"));
  fs::remove_all(o.disk.Root() + "A");
  o.Command(o.Drive(), kCmdItemFont);  // cancelled; rebuilds all the same
  EXPECT_EQ(o.Lines(), Lines({"", "    B", "b"}));
  ASSERT_EQ(o.dialogs.errors.size(), 1u);
  EXPECT_NE(o.dialogs.errors[0].text.find("\n" + o.disk.Root() + "A"),
            std::string::npos)
      << o.dialogs.errors[0].text;
  o.dialogs.errors.clear();

  // Selecting what is gone changes nothing.
  EXPECT_NE(o.Open({"A", "Sub"}), kNullItem);
  EXPECT_EQ(o.Lines(), Lines({"", "    B", "b"}));

  // A save into a folder that is gone says so and remembers nothing.
  const std::string before = o.app.save.LastSaveFolder;
  o.SaveAs(o.disk.Root() + "A/listing.rtf");
  ASSERT_EQ(o.dialogs.errors.size(), 1u);
  EXPECT_NE(o.dialogs.errors[0].text.find("listing.rtf"), std::string::npos)
      << o.dialogs.errors[0].text;
  EXPECT_EQ(o.app.save.LastSaveFolder, before);
  EXPECT_FALSE(fs::exists(o.disk.Root() + "A"));
}

TEST(HostileFolders, LinksThatLeadBackUpEndTheWalk) {
  FaultApp o;
  o.disk.Make({"top/t.mp3", "top/a/x.mp3", "top/a/b/f.mp3"});
  const std::string top = o.disk.Root() + "top/";
  ASSERT_EQ(symlink("../..", (top + "a/b/up").c_str()), 0);  // to top
  ASSERT_EQ(symlink(".", (top + "a/here").c_str()), 0);      // to a
  ASSERT_EQ(symlink("self", (top + "self").c_str()), 0);     // to itself
  ASSERT_EQ(symlink("nowhere", (top + "gone").c_str()), 0);  // dangling
  ASSERT_EQ(symlink((top + "a").c_str(), (top + "side").c_str()), 0);

  Deadline deadline(120);
  TreeItem folder = o.Open({"top"});
  o.Command(folder, kCmdListFolder);
  o.Command(folder, kCmdListSubFolders);

  // Every folder once, in tree order; a link to a folder the walk has
  // entered, above or beside, is passed by: neither opened nor listed.
  EXPECT_EQ(o.Lines(), Lines({"", "    top", "t", "    a", "x", "    b", "f"}));
  TreeItem a = o.Child(folder, "a");
  for (TreeItem link : {o.Child(a, "here"), o.Child(folder, "side"),
                        o.Child(o.Child(a, "b"), "up")}) {
    ASSERT_NE(link, kNullItem);
    EXPECT_EQ(o.tree.GetImage(link), kImageFolder);
    EXPECT_EQ(o.tree.GetNextItem(link, Relation::kChild), kNullItem);
  }
  // By hand, the user may still open a link that leads beside.
  EXPECT_NE(o.Child(o.Open({"top", "side"}), "b"), kNullItem);
  EXPECT_EQ(o.Child(folder, "self"), kNullItem) << "not a folder";
  EXPECT_EQ(o.Child(folder, "gone"), kNullItem) << "not a folder";
}

TEST(HostileFolders, AHundredThousandFilesAreListedSavedAndReadBack) {
  FaultApp o;
  o.disk.Make({"Big/"});
  const std::string big = o.disk.Root() + "Big/";
  constexpr int kFiles = 100000;
  std::vector<std::string> names;
  names.reserve(kFiles);
  for (int i = 0; i < kFiles; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "song %06d.mp3", i);
    int fd = open((big + name).c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0) << name;
    close(fd);
    names.emplace_back(name, std::strlen(name) - 4);
  }

  Deadline deadline(600);
  TreeItem folder = o.Open({"Big"});
  o.Command(folder, kCmdListFolder);
  std::vector<std::string> lines = o.Lines();
  ASSERT_EQ(lines.size(), 2u + kFiles);
  EXPECT_EQ(lines[1], "    Big");
  std::vector<std::string> items(lines.begin() + 2, lines.end());
  std::sort(items.begin(), items.end());
  EXPECT_EQ(items, names);

  TempTree out;
  o.SaveAs(out.Root() + "big.rtf");
  ASSERT_TRUE(o.dialogs.errors.empty()) << o.dialogs.errors[0].text;
  std::string error;
  auto read = fuzz::ReadMiniRtf(ReadFile(out.Root() + "big.rtf"), error);
  ASSERT_TRUE(read) << error;
  ASSERT_EQ(read->size(), lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string text;
    for (const auto& run : (*read)[i]) text += run.text;
    ASSERT_EQ(text, lines[i]) << "paragraph " << i;
  }
}

// A large save of the data formats is written in the parts that several
// threads made: the file holds every one of them, in order.
TEST(HostileFolders, ManyListedFoldersAreSavedAsDataWhole) {
  FaultApp o;
  constexpr int kFolders = 12;
  constexpr int kFiles = 500;
  for (int f = 0; f < kFolders; ++f) {
    const std::string folder = "Many/f" + std::to_string(10 + f) + "/";
    o.disk.Make({folder});
    for (int i = 0; i < kFiles; ++i) {
      const std::string path =
          o.disk.Root() + folder + "song " + std::to_string(i) + ".mp3";
      int fd = open(path.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
      ASSERT_GE(fd, 0) << path;
      close(fd);
    }
  }
  o.Command(o.Open({"Many"}), kCmdListSubFolders);
  ASSERT_EQ(o.Lines().size(), 1u + kFolders * (1u + kFiles));

  TempTree out;
  const std::vector<SaveFilter>& filters = SaveFilters();
  for (std::size_t i = 0; i < filters.size(); ++i) {
    const Format& format = *filters[i].format;
    if (format.kind != FormatKind::kData) continue;
    const bool csv = format.name == "csv";
    const bool page = format.name == "webpage";
    const std::string path = out.Root() + "many" + std::to_string(i);
    o.SaveAs(path, static_cast<int>(i) + 1);
    ASSERT_TRUE(o.dialogs.errors.empty()) << o.dialogs.errors[0].text;
    const std::string saved =
        ReadFile(path + "." + std::string(format.extension));
    EXPECT_EQ(saved, ListingBytes(o.app, format));
    // A record for every file, the last folder's last one at the end.
    const std::string record = csv    ? ".mp3,mp3,"
                               : page ? ".mp3\"]"
                                      : "\"extension\": \"mp3\"";
    std::size_t records = 0;
    for (std::size_t at = saved.find(record); at != std::string::npos;
         at = saved.find(record, at + 1)) {
      ++records;
    }
    EXPECT_EQ(records, std::size_t{kFolders} * kFiles);
    EXPECT_NE(saved.rfind(page ? "\"f21\"" : "f21/"), std::string::npos);
    EXPECT_TRUE(saved.ends_with(csv    ? "\r\n"
                                : page ? "</html>\n"
                                       : "]}\n  ]\n}\n"));
  }
}

TEST(HostileFolders, LinksThatFanOutCostOncePerFolder) {
  // 40 levels, each holding two links to the next: 2^40 paths, 41 folders.
  FaultApp o;
  constexpr int kLevels = 40;
  o.disk.Make({"top/"});
  for (int level = 1; level <= kLevels; ++level) {
    o.disk.Make({"real/L" + std::to_string(level) + "/f" +
                 std::to_string(level) + ".mp3"});
  }
  const std::string root = o.disk.Root();
  for (int level = 0; level < kLevels; ++level) {
    const std::string from =
        level == 0 ? root + "top/"
                   : root + "real/L" + std::to_string(level) + "/";
    const std::string to = root + "real/L" + std::to_string(level + 1);
    ASSERT_EQ(symlink(to.c_str(), (from + "one").c_str()), 0);
    ASSERT_EQ(symlink(to.c_str(), (from + "two").c_str()), 0);
  }

  Deadline deadline(60);
  TreeItem top = o.Open({"top"});
  o.Command(top, kCmdListSubFolders);

  // Down through "one" at every level, once each; every "two" passed by.
  std::vector<std::string> expected = {""};
  for (int level = 1; level <= kLevels; ++level) {
    expected.push_back("    one");
    expected.push_back("f" + std::to_string(level));
  }
  EXPECT_EQ(o.Lines(), expected);
  TreeItem node = top;
  for (int level = 1; level <= kLevels; ++level) {
    TreeItem two = o.Child(node, "two");
    ASSERT_NE(two, kNullItem) << level;
    EXPECT_EQ(o.tree.GetImage(two), kImageFolder) << level;
    EXPECT_EQ(o.tree.GetNextItem(two, Relation::kChild), kNullItem) << level;
    node = o.Child(node, "one");
    ASSERT_NE(node, kNullItem) << level;
  }
}

TEST(HostileFolders, ATreeDeeperThanTheLongestPathIsListedToTheBottom) {
  FaultApp o;
  const std::string root = o.disk.Root();
  constexpr int kDepth = 300;
  std::vector<std::string> levels;
  for (int depth = 0; depth < kDepth; ++depth) {
    char name[64];
    std::snprintf(name, sizeof name, "level %03d of a tree too deep", depth);
    levels.push_back(name);
  }
  ASSERT_TRUE(MakeDeep(root, levels));
  DeepTreeCleanup cleanup(root, levels.front());

  Deadline deadline(300);
  o.Open({});
  o.Command(o.Drive(), kCmdListSubFolders);

  // Every level, with its file, in order, also those whose whole path is
  // longer than the system takes in one call.
  std::vector<std::string> expected = {""};
  std::string path = root;
  for (const std::string& level : levels) {
    path += level + "/";
    expected.push_back("    " + level);
    expected.push_back("f");
  }
  ASSERT_GT(path.size(), 2u * PATH_MAX) << "the limit is never passed";
  EXPECT_EQ(o.Lines(), expected);
  EXPECT_TRUE(o.dialogs.errors.empty());

  // The data formats read every file's size and date, also where the
  // whole path is too long for the system.
  const std::string csv = ListingBytes(o.app, *FormatNamed("csv"));
  std::size_t rows = 0, dated = 0;
  for (std::size_t at = csv.find("\r\n"); at != std::string::npos;
       at = csv.find("\r\n", at + 2)) {
    ++rows;
  }
  for (std::size_t at = csv.find(",f.mp3,mp3,0,"); at != std::string::npos;
       at = csv.find(",f.mp3,mp3,0,", at + 1)) {
    if (csv.compare(at + 13, 2, ",,") != 0) ++dated;
  }
  EXPECT_EQ(rows, 1u + kDepth);
  EXPECT_EQ(dated, static_cast<std::size_t>(kDepth));
}

}  // namespace
}  // namespace tabulon::testing
