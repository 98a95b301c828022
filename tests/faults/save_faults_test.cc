// Save As where the target cannot take the listing: a read-only file, a
// folder the user may not write, a full device, a file the system will not
// replace. The old file stays as it was, no half-written file or temporary
// is left, and the user is told. A file that another program has open is no
// failure on Linux: the save replaces it, and the other program goes on
// reading the old content whole.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QProcess>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "fault_app.h"
#include "file_rights.h"
#include "output/save_listing.h"
#include "support/temp_tree.h"

namespace tabulon::testing {
namespace {

namespace fs = std::filesystem;

const char kOld[] = "{\\rtf1 the listing saved before}";

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

void WriteFile(const std::string& path, const std::string& content) {
  std::ofstream(path, std::ios::binary) << content;
}

std::vector<std::string> Entries(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// A listing of a few hundred long lines: far more than 64 KiB of RTF.
void ListManySongs(FaultApp& o) {
  for (int i = 0; i < 600; ++i) {
    o.disk.Make(
        {"Songs/" + std::to_string(i) + " " + std::string(150, 's') + ".mp3"});
  }
  TreeItem folder = o.Open({"Songs"});
  o.Command(folder, kCmdListFolder);
  ASSERT_EQ(o.Lines().size(), 602u);
}

// Mounts of this process's own, so that nothing else on the machine sees
// them; each is taken down again at the end of the test.
class PrivateMounts {
 public:
  std::string Enter() {
    if (unshare(CLONE_NEWNS) != 0 ||
        mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
      return std::string("cannot mount here: ") + std::strerror(errno);
    }
    return "";
  }
  std::string Tmpfs(const std::string& dir, const char* options) {
    if (mount("tabulon-test", dir.c_str(), "tmpfs", 0, options) != 0) {
      return std::string("cannot mount a tmpfs: ") + std::strerror(errno);
    }
    mounted_.push_back(dir);
    return "";
  }
  std::string Bind(const std::string& from, const std::string& onto) {
    if (mount(from.c_str(), onto.c_str(), nullptr, MS_BIND, nullptr) != 0) {
      return std::string("cannot bind: ") + std::strerror(errno);
    }
    mounted_.push_back(onto);
    return "";
  }
  ~PrivateMounts() {
    for (auto it = mounted_.rbegin(); it != mounted_.rend(); ++it) {
      umount2(it->c_str(), MNT_DETACH);
    }
  }

 private:
  std::vector<std::string> mounted_;
};

struct SaveFault {
  const char* name;
  // Makes `folder` and the old target in it so that the save must fail;
  // a non-empty result is the reason the case cannot be made here.
  std::function<std::string(const std::string& folder, PrivateMounts& mounts,
                            std::unique_ptr<PermissionsApply>& as_user)>
      prepare;
  const char* reason;  // in the message
};

class SaveFaults : public ::testing::TestWithParam<SaveFault> {};

TEST_P(SaveFaults, KeepTheOldFileAndTellTheUser) {
  FaultApp o;
  ListManySongs(o);
  TempTree out;
  const std::string folder = out.Root() + "target";
  const std::string target = folder + "/listing.rtf";
  fs::create_directory(folder);
  PrivateMounts mounts;
  std::unique_ptr<PermissionsApply> as_user;
  const std::string why = GetParam().prepare(folder, mounts, as_user);
  if (!why.empty()) GTEST_SKIP() << why;
  const std::vector<std::string> before = Entries(folder);
  o.app.save.LastSaveFolder = "/where/it/was";

  // Every format goes the same way: written whole, or the old file stays.
  const std::vector<SaveFilter>& filters = SaveFilters();
  for (std::size_t i = 0; i < filters.size(); ++i) {
    SCOPED_TRACE(filters[i].text);
    o.dialogs.errors.clear();
    o.SaveAs(target, static_cast<int>(i) + 1);

    EXPECT_EQ(ReadFile(target), kOld);
    EXPECT_EQ(Entries(folder), before) << "no temporary is left";
    ASSERT_EQ(o.dialogs.errors.size(), 1u) << "the user is told";
    EXPECT_EQ(o.dialogs.errors[0].caption, "Save As");
    EXPECT_NE(o.dialogs.errors[0].text.find(target), std::string::npos)
        << o.dialogs.errors[0].text;
    EXPECT_NE(o.dialogs.errors[0].text.find(GetParam().reason),
              std::string::npos)
        << o.dialogs.errors[0].text;
    EXPECT_EQ(o.Lines().size(), 602u) << "the listing is untouched";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Targets, SaveFaults,
    ::testing::Values(
        SaveFault{"ReadOnlyFile",
                  [](const std::string& folder, PrivateMounts&,
                     std::unique_ptr<PermissionsApply>&) {
                    WriteFile(folder + "/listing.rtf", kOld);
                    chmod((folder + "/listing.rtf").c_str(), 0444);
                    return std::string();
                  },
                  "Permission denied"},
        SaveFault{"FolderWithoutWriteRights",
                  [](const std::string& folder, PrivateMounts&,
                     std::unique_ptr<PermissionsApply>& as_user) {
                    WriteFile(folder + "/listing.rtf", kOld);
                    chmod(folder.c_str(), 0555);
                    as_user = std::make_unique<PermissionsApply>();
                    const std::string probe = folder + "/probe";
                    int fd = open(probe.c_str(), O_CREAT | O_WRONLY, 0644);
                    if (fd >= 0) {
                      close(fd);
                      unlink(probe.c_str());
                      return std::string(
                          "permissions do not stop this process here");
                    }
                    return std::string();
                  },
                  "Permission denied"},
        SaveFault{"FullDevice",
                  [](const std::string& folder, PrivateMounts& mounts,
                     std::unique_ptr<PermissionsApply>&) {
                    std::string why = mounts.Enter();
                    if (why.empty()) why = mounts.Tmpfs(folder, "size=64k");
                    if (!why.empty()) return why;
                    WriteFile(folder + "/listing.rtf", kOld);
                    // Fill what is left, to the last block.
                    std::ofstream filler(folder + "/filler", std::ios::binary);
                    const std::string block(4096, 'f');
                    while (filler.write(block.data(), block.size())) {
                    }
                    return std::string();
                  },
                  "No space left on device"},
        SaveFault{"TargetTheSystemWillNotReplace",
                  [](const std::string& folder, PrivateMounts& mounts,
                     std::unique_ptr<PermissionsApply>&) {
                    // A file mounted over the target: renaming onto it is
                    // refused, as for a file in use by the system.
                    WriteFile(folder + "/listing.rtf", "");
                    WriteFile(folder + "/../held.rtf", kOld);
                    std::string why = mounts.Enter();
                    if (why.empty()) {
                      why = mounts.Bind(folder + "/../held.rtf",
                                        folder + "/listing.rtf");
                    }
                    return why;
                  },
                  "Device or resource busy"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SaveWhileOpen, AFileAnotherProgramReadsIsReplacedAndItReadsTheOldWhole) {
  FaultApp o;
  ListManySongs(o);
  TempTree out;
  const std::string target = out.Root() + "listing.rtf";
  const std::string old_content = std::string(kOld) + std::string(100000, 'o');
  WriteFile(target, old_content);

  // The other program opens the file, then reads it through its handle
  // once the save is done.
  QProcess reader;
  reader.start("sh", {"-c", "exec 3<\"$0\"; echo open; read go; cat <&3",
                      QString::fromStdString(target)});
  ASSERT_TRUE(reader.waitForStarted());
  ASSERT_TRUE(reader.waitForReadyRead(10000));
  ASSERT_EQ(reader.readLine().trimmed().toStdString(), "open");

  o.SaveAs(target);
  reader.write("go\n");
  reader.closeWriteChannel();
  ASSERT_TRUE(reader.waitForFinished(10000));

  EXPECT_TRUE(o.dialogs.errors.empty());
  EXPECT_EQ(reader.readAllStandardOutput().toStdString(), old_content)
      << "what the other program had open is not cut short";
  const std::string saved = ReadFile(target);
  EXPECT_EQ(saved.rfind("{\\rtf1", 0), 0u);
  EXPECT_NE(saved.find("599 sss"), std::string::npos) << "the new listing";
  EXPECT_EQ(o.app.save.LastSaveFolder,
            out.Root().substr(0, out.Root().size() - 1));
}

// Users keep files behind links (a listing in a synced folder, a config
// folder of links): a save writes the file the link leads to, and the link
// stays a link, as after a save in any editor.
TEST(SaveOntoALink, WritesTheFileItLeadsToAndKeepsTheLink) {
  FaultApp o;
  ListManySongs(o);
  TempTree out;
  fs::create_directories(out.Path("real"));
  WriteFile(out.Root() + "real/listing.rtf", kOld);
  ASSERT_EQ(symlink("real/listing.rtf", (out.Root() + "link.rtf").c_str()), 0);
  ASSERT_EQ(symlink("link.rtf", (out.Root() + "link2.rtf").c_str()), 0);
  ASSERT_EQ(symlink("real/new.rtf", (out.Root() + "dangling.rtf").c_str()), 0);

  o.SaveAs(out.Root() + "link2.rtf");
  o.SaveAs(out.Root() + "dangling.rtf");

  EXPECT_TRUE(o.dialogs.errors.empty());
  EXPECT_TRUE(fs::is_symlink(out.Path("link.rtf")));
  EXPECT_TRUE(fs::is_symlink(out.Path("link2.rtf")));
  EXPECT_TRUE(fs::is_symlink(out.Path("dangling.rtf")));
  for (const char* saved : {"real/listing.rtf", "real/new.rtf"}) {
    EXPECT_NE(ReadFile(out.Root() + saved).find("599 sss"), std::string::npos)
        << saved;
  }
  EXPECT_EQ(Entries(out.Root() + "real"),
            (std::vector<std::string>{"listing.rtf", "new.rtf"}));
}

}  // namespace
}  // namespace tabulon::testing
