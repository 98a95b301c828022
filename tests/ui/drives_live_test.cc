// The window's tree following real mounts, made and undone while it runs in
// a mount namespace of the test's own.
// Only on POSIX: mounts and mount namespaces are Linux's.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fuse.h>
#include <poll.h>
#include <sched.h>
#include <sys/eventfd.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QHelpEvent>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QWidget>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/commands.h"
#include "details/audio_fixture.h"
#include "details/detail_format.h"
#include "platform/posix/posix_file_system.h"
#include "platform/posix/posix_key_store.h"
#include "support/temp_tree.h"
#include "tree/folder_tree.h"
#include "ui/main_window.h"

namespace tabulon::ui {
namespace {

using testing::Shell;
using testing::ShellQuote;
using testing::TempTree;

// Closes any modal box a step leaves open, so that no step waits on one.
class ModalCloser {
 public:
  ModalCloser() {
    timer_.setInterval(100);
    QObject::connect(&timer_, &QTimer::timeout, [] {
      if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
    });
    timer_.start();
  }

 private:
  QTimer timer_;
};

// A FUSE file system of one empty folder, served by a thread here, that
// answers everything but the question of its space, as a network server half
// gone does: a listing of it works, statvfs on it waits for ever.
class SilentSpaceServer {
 public:
  ~SilentSpaceServer() { Stop(); }

  // Mounts it at `at` (a folder) as `type`; false where FUSE is not here.
  bool Mount(const std::string& at, const char* type) {
    fuse_ = open("/dev/fuse", O_RDWR | O_CLOEXEC);
    if (fuse_ < 0) return false;
    const std::string options =
        "fd=" + std::to_string(fuse_) + ",rootmode=40000,user_id=0,group_id=0";
    if (mount("tabulon", at.c_str(), type, 0, options.c_str()) != 0) {
      return false;
    }
    at_ = at;
    stop_ = eventfd(0, EFD_CLOEXEC);
    thread_ = std::thread([this] { Serve(); });
    return true;
  }

  // Unmounts it; a statvfs still waiting returns then.
  void Stop() {
    if (!at_.empty()) umount2(at_.c_str(), MNT_DETACH);
    at_.clear();
    if (thread_.joinable()) {
      const std::uint64_t one = 1;
      (void)!write(stop_, &one, sizeof one);
      thread_.join();
    }
    if (fuse_ >= 0) close(fuse_);
    if (stop_ >= 0) close(stop_);
    fuse_ = stop_ = -1;
  }

 private:
  void Reply(const fuse_in_header& in, int error, const void* out = nullptr,
             std::size_t size = 0) {
    std::vector<char> reply(sizeof(fuse_out_header) + size);
    fuse_out_header header{static_cast<std::uint32_t>(reply.size()), -error,
                           in.unique};
    std::memcpy(reply.data(), &header, sizeof header);
    if (size) std::memcpy(reply.data() + sizeof header, out, size);
    (void)!write(fuse_, reply.data(), reply.size());
  }

  void Serve() {
    std::vector<char> buffer(FUSE_MIN_READ_BUFFER + (1 << 20));
    // A request the server has taken cannot be interrupted, even by
    // SIGKILL: the space is refused after a long while, so that a window
    // that waits for it (the fault this test is for) is slow, not stuck.
    std::vector<
        std::pair<fuse_in_header, std::chrono::steady_clock::time_point>>
        unanswered;
    for (;;) {
      pollfd waits[] = {{fuse_, POLLIN, 0}, {stop_, POLLIN, 0}};
      if (poll(waits, 2, 200) < 0 || waits[1].revents) return;
      const auto now = std::chrono::steady_clock::now();
      std::erase_if(unanswered, [&](const auto& asked) {
        if (now - asked.second < std::chrono::seconds(20)) return false;
        Reply(asked.first, EIO);
        return true;
      });
      if (!(waits[0].revents & POLLIN)) continue;
      const ssize_t got = read(fuse_, buffer.data(), buffer.size());
      if (got < static_cast<ssize_t>(sizeof(fuse_in_header))) {
        if (got < 0 && errno == EINTR) continue;
        return;
      }
      fuse_in_header in;
      std::memcpy(&in, buffer.data(), sizeof in);
      switch (in.opcode) {
        case FUSE_INIT: {
          fuse_init_in asked;
          std::memcpy(&asked, buffer.data() + sizeof in, sizeof asked);
          fuse_init_out out{};
          out.major = FUSE_KERNEL_VERSION;
          out.minor = FUSE_KERNEL_MINOR_VERSION;
          out.max_readahead = asked.max_readahead;
          out.max_write = 4096;
          Reply(in, 0, &out, sizeof out);
          break;
        }
        case FUSE_GETATTR: {
          fuse_attr_out out{};
          out.attr.ino = in.nodeid;
          out.attr.mode = S_IFDIR | 0755;
          out.attr.nlink = 2;
          out.attr.blksize = 4096;
          Reply(in, 0, &out, sizeof out);
          break;
        }
        case FUSE_OPENDIR: {
          fuse_open_out out{};
          Reply(in, 0, &out, sizeof out);
          break;
        }
        case FUSE_READDIR: {
          // "." and "..", then the end.
          fuse_read_in asked;
          std::memcpy(&asked, buffer.data() + sizeof in, sizeof asked);
          std::vector<char> entries;
          if (asked.offset == 0) {
            for (const char* name : {".", ".."}) {
              fuse_dirent entry{};
              entry.ino = 1;
              entry.off = entries.empty() ? 1 : 2;
              entry.namelen = static_cast<std::uint32_t>(std::strlen(name));
              entry.type = S_IFDIR >> 12;
              const std::size_t at = entries.size();
              entries.resize(at + FUSE_DIRENT_SIZE(&entry));
              std::memcpy(entries.data() + at, &entry, FUSE_NAME_OFFSET);
              std::memcpy(entries.data() + at + FUSE_NAME_OFFSET, name,
                          entry.namelen);
            }
          }
          Reply(in, 0, entries.data(), entries.size());
          break;
        }
        case FUSE_RELEASEDIR:
        case FUSE_ACCESS:
          Reply(in, 0);
          break;
        case FUSE_LOOKUP:
          Reply(in, ENOENT);
          break;
        case FUSE_STATFS:
          unanswered.emplace_back(in, std::chrono::steady_clock::now());
          break;
        case FUSE_FORGET:
        case FUSE_BATCH_FORGET:
        case FUSE_INTERRUPT:
          break;
        default:
          Reply(in, ENOSYS);
          break;
      }
    }
  }

  int fuse_ = -1;
  int stop_ = -1;
  std::string at_;
  std::thread thread_;
};

class DrivesLive : public ::testing::Test {
 protected:
  void SetUp() override {
    if (unshare(CLONE_NEWNS) != 0 ||
        mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
      GTEST_SKIP() << "no mount namespace here: " << std::strerror(errno);
    }
    image_ = tree_.Root() + "disc.img";
    if (!Shell("truncate -s 8M " + ShellQuote(image_) +
               " && mkfs.ext4 -q -L Music " + ShellQuote(image_))) {
      GTEST_SKIP() << "cannot make a file system here";
    }
    window_ = std::make_unique<MainWindow>(fs_, store_);
    window_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
  }

  void TearDown() override {
    window_.reset();
    // Out of the drives, which go with the tree.
    (void)!chdir("/");
    for (auto it = mounted_.rbegin(); it != mounted_.rend(); ++it) {
      umount2(it->c_str(), MNT_DETACH);
    }
  }

  // Mounts the disc image at the folder `name` of the test's tree.
  std::string MountDisc(const std::string& name) {
    const std::string at = tree_.Root() + name;
    tree_.MakeDir(name);
    if (!Shell("mount -o loop " + ShellQuote(image_) + " " + ShellQuote(at)))
      return "";
    mounted_.push_back(at);
    return at + "/";
  }

  // The drive texts of the window's tree.
  std::vector<std::string> TreeDrives() {
    TreePane& tree = *window_->tree_pane();
    std::vector<std::string> texts;
    for (TreeItem node = tree.GetNextItem(window_->app().tree_state.RootNode,
                                          Relation::kChild);
         node != kNullItem; node = tree.GetNextItem(node, Relation::kNext)) {
      texts.push_back(tree.GetText(node));
    }
    return texts;
  }

  // What a window started now would show.
  static std::vector<std::string> FreshDrives(bool all_drives = false) {
    PosixFileSystem fresh;
    std::vector<std::string> shown;
    for (const std::string& root : fresh.LogicalDriveStrings()) {
      if (IsShownDrive(fresh.GetDriveType(root), all_drives)) {
        shown.push_back(root);
      }
    }
    return shown;
  }

  // Triggers the View menu's item, as a click on it does.
  QAction* ViewItem(const QString& text) {
    QMenu* view = window_->menuBar()->actions().at(1)->menu();
    for (QAction* item : view->actions()) {
      if (item->text() == text) return item;
    }
    return nullptr;
  }

  TreeItem DriveNode(const std::string& text) {
    TreePane& tree = *window_->tree_pane();
    for (TreeItem node = tree.GetNextItem(window_->app().tree_state.RootNode,
                                          Relation::kChild);
         node != kNullItem; node = tree.GetNextItem(node, Relation::kNext)) {
      if (tree.GetText(node) == text) return node;
    }
    return kNullItem;
  }

  std::string ListingText() {
    std::string text;
    for (const Paragraph& paragraph :
         window_->listing_pane()->Content().paragraphs) {
      for (const TextRun& run : paragraph.runs) text += run.text;
      text += '\n';
    }
    return text;
  }

  TempTree tree_;
  std::string image_;
  std::vector<std::string> mounted_;
  PosixFileSystem fs_;
  PosixKeyStore store_{tree_.Root() + "config/qzl"};
  std::unique_ptr<MainWindow> window_;
  ModalCloser closer_;
};

TEST_F(DrivesLive, AMountedDiscAppearsInItsPlaceAndLeavesWithItsListing) {
  const std::vector<std::string> before = TreeDrives();
  ASSERT_EQ(before, FreshDrives());

  // A space in the mount point is an octal escape in the table.
  const std::string disc = MountDisc("Music Disc");
  ASSERT_FALSE(disc.empty());
  tree_.MakeFile("Music Disc/Album/01.mp3");
  QTRY_VERIFY_WITH_TIMEOUT(DriveNode(disc) != kNullItem, 5000);
  EXPECT_EQ(TreeDrives(), FreshDrives());

  ASSERT_TRUE(window_->OpenFolders({disc + "Album"}).empty());
  const std::string listed = ListingText();
  ASSERT_NE(listed.find("Album"), std::string::npos) << listed;
  EXPECT_EQ(window_->app().tree_state.CurrentNode,
            window_->tree_pane()->GetSelection());

  // Taken away while the window stands in it, as a disc pulled out is.
  ASSERT_EQ(umount2(disc.c_str(), MNT_DETACH), 0);
  mounted_.pop_back();
  QTRY_VERIFY_WITH_TIMEOUT(DriveNode(disc) == kNullItem, 5000);
  EXPECT_EQ(TreeDrives(), before);
  // The selection was inside the drive: it is on the computer now.
  EXPECT_EQ(window_->tree_pane()->GetSelection(),
            window_->app().tree_state.RootNode);
  EXPECT_EQ(window_->app().tree_state.CurrentNode,
            window_->app().tree_state.RootNode);
  EXPECT_EQ(ListingText().find("Album"), std::string::npos);
  // One rebuild: one undo brings the listing back as it was.
  window_->listing_pane()->Undo();
  EXPECT_EQ(ListingText(), listed);
}

// Mounts the tree does not show, a mount gone before it is read and a
// thousand mounts at once change nothing; a FUSE server that never answers
// holds nothing up; and a disc mounted after them all still shows.
TEST_F(DrivesLive, MountsNotShownAndOneThatNeverAnswersLeaveTheTreeAsItWas) {
  const std::vector<std::string> before = TreeDrives();
  const std::string ram = tree_.Root() + "ram";
  tree_.MakeDir("ram");
  ASSERT_EQ(mount("tmpfs", ram.c_str(), "tmpfs", 0, nullptr), 0);
  mounted_.push_back(ram);
  for (int i = 0; i < 1000; ++i) {
    const std::string at = ram + "/m" + std::to_string(i);
    tree_.MakeDir("ram/m" + std::to_string(i));
    ASSERT_EQ(mount("tmpfs", at.c_str(), "tmpfs", 0, nullptr), 0) << i;
    mounted_.push_back(at);
  }

  // The server holds the device open and never reads a request.
  const int fuse = open("/dev/fuse", O_RDWR | O_CLOEXEC);
  const std::string share = tree_.Root() + "share";
  tree_.MakeDir("share");
  if (fuse >= 0) {
    const std::string options =
        "fd=" + std::to_string(fuse) + ",rootmode=40000,user_id=0,group_id=0";
    ASSERT_EQ(
        mount("tabulon", share.c_str(), "fuse.silent", 0, options.c_str()), 0)
        << std::strerror(errno);
    mounted_.push_back(share);
  }

  const std::string brief = MountDisc("brief");
  ASSERT_FALSE(brief.empty());
  ASSERT_EQ(umount2(brief.c_str(), 0), 0);
  mounted_.pop_back();

  const std::string disc = MountDisc("last");
  ASSERT_FALSE(disc.empty());
  QTRY_VERIFY_WITH_TIMEOUT(DriveNode(disc) != kNullItem, 10000);
  std::vector<std::string> now = TreeDrives();
  now.erase(std::find(now.begin(), now.end(), disc));
  EXPECT_EQ(now, before);
  EXPECT_EQ(DriveNode(brief), kNullItem);

  window_.reset();
  if (fuse >= 0) {
    umount2(share.c_str(), MNT_DETACH);
    close(fuse);
  }
}

// With "All Drives" the RAM disc shows, with its picture, among the others
// in path order, and follows the mounts too; turned off, the tree is as it
// was, but for a drive that holds listed folders.
TEST_F(DrivesLive, AllDrivesShowsRamDiscsInPlaceAndHidesThemAgain) {
  const std::vector<std::string> before = TreeDrives();
  QAction* all = ViewItem("&All Drives");
  ASSERT_NE(all, nullptr);
  EXPECT_FALSE(all->isChecked());
  const std::string ram = tree_.Root() + "ram";
  tree_.MakeDir("ram");
  ASSERT_EQ(mount("tmpfs", ram.c_str(), "tmpfs", 0, nullptr), 0);
  mounted_.push_back(ram);
  tree_.MakeFile("ram/Album/01.mp3");
  QTest::qWait(300);
  EXPECT_EQ(TreeDrives(), before);

  all->trigger();
  EXPECT_TRUE(all->isChecked());
  EXPECT_EQ(TreeDrives(), FreshDrives(true));
  const TreeItem node = DriveNode(ram + "/");
  ASSERT_NE(node, kNullItem);
  EXPECT_EQ(window_->tree_pane()->GetImage(node), kImageRamDrive);

  const std::string later = tree_.Root() + "later";
  tree_.MakeDir("later");
  ASSERT_EQ(mount("tmpfs", later.c_str(), "tmpfs", 0, nullptr), 0);
  mounted_.push_back(later);
  QTRY_VERIFY_WITH_TIMEOUT(DriveNode(later + "/") != kNullItem, 5000);
  EXPECT_EQ(TreeDrives(), FreshDrives(true));

  ASSERT_TRUE(window_->OpenFolders({ram + "/Album"}).empty());
  window_->tree_pane()->SelectItem(window_->app().tree_state.RootNode);
  const std::string listed = ListingText();
  all->trigger();
  EXPECT_FALSE(all->isChecked());
  std::vector<std::string> kept = before;
  kept.push_back(ram + "/");
  std::sort(kept.begin(), kept.end());
  std::vector<std::string> now = TreeDrives();
  std::sort(now.begin(), now.end());
  EXPECT_EQ(now, kept);
  EXPECT_EQ(ListingText(), listed);
}

// A drive's label is its node's tooltip; "Volume Details in Headers" adds
// its label, file system and space to its header line, and turned off
// again leaves the listing as it was.
TEST_F(DrivesLive, EachVolumeIsNamedInItsTooltipAndOnRequestInItsHeader) {
  struct Case {
    const char* folder;
    const char* make;  // the command that makes the file system, image last
    const char* label;
    const char* type;
  };
  const Case cases[] = {
      {"Music", "mkfs.ext4 -q -L Music", "Music", "ext4"},
      // No label: no tooltip, and the details begin with the file system.
      {"Old Disc", "mkfs.ext2 -q", "", "ext2"},
  };
  QAction* details = ViewItem("&Volume Details in Headers");
  ASSERT_NE(details, nullptr);
  EXPECT_FALSE(details->isChecked());
  // Each disc's header line without and with the details.
  std::vector<std::pair<std::string, std::string>> headers;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    const std::string image = tree_.Root() + c.type + ".img";
    const std::string at = tree_.Root() + c.folder;
    tree_.MakeDir(c.folder);
    ASSERT_TRUE(Shell("truncate -s 8M " + ShellQuote(image) + " && " + c.make +
                      " " + ShellQuote(image) + " >/dev/null && " +
                      "mount -o loop " + ShellQuote(image) + " " +
                      ShellQuote(at)));
    mounted_.push_back(at);
    const std::string disc = at + "/";
    tree_.MakeFile(std::string(c.folder) + "/01.mp3");
    QTRY_VERIFY_WITH_TIMEOUT(DriveNode(disc) != kNullItem, 5000);

    // The tooltip, as the pointer resting on the node asks for it.
    TreePane& tree = *window_->tree_pane();
    const TreeItem node = DriveNode(disc);
    EXPECT_EQ(tree.ToolTipOf(node), c.label);
    tree.scrollToItem(TreePane::Item(node));
    const QPoint over = tree.RowRect(node).center();
    QToolTip::hideText();
    QTRY_VERIFY_WITH_TIMEOUT(!QToolTip::isVisible(), 5000);
    QHelpEvent help(QEvent::ToolTip, over, tree.viewport()->mapToGlobal(over));
    QApplication::sendEvent(tree.viewport(), &help);
    EXPECT_EQ(QToolTip::isVisible(), *c.label != '\0');
    if (*c.label) EXPECT_EQ(QToolTip::text().toStdString(), c.label);

    ASSERT_TRUE(window_->OpenFolders({disc}).empty());
    const std::string plain = ListingText();
    const std::string header = "    " + disc + "\n";
    ASSERT_NE(plain.find(header), std::string::npos) << plain;

    details->trigger();
    EXPECT_TRUE(details->isChecked());
    struct statvfs space;
    ASSERT_EQ(statvfs(at.c_str(), &space), 0);
    headers.emplace_back(
        header,
        "    " + disc + "  (" + (*c.label ? c.label + std::string(", ") : "") +
            c.type + ", " +
            FormatSize(std::uint64_t{space.f_blocks} * space.f_frsize) + ", " +
            FormatSize(std::uint64_t{space.f_bavail} * space.f_frsize) +
            " free)\n");
    // Only the drives' headers gain the details.
    const std::string shown = ListingText();
    std::string without = shown;
    for (const auto& [bare, detailed] : headers) {
      const std::size_t at_line = without.find(detailed);
      ASSERT_NE(at_line, std::string::npos) << shown;
      without.replace(at_line, detailed.size(), bare);
    }
    EXPECT_EQ(without, plain);

    details->trigger();
    EXPECT_FALSE(details->isChecked());
    EXPECT_EQ(ListingText(), plain);
  }
}

// A network drive that lists but never says how full it is: its header
// says its details are unavailable once the wait is over, a rebuild while
// the first question still waits says so again, and the window goes on.
TEST_F(DrivesLive, ADriveThatNeverAnswersForItsSpaceIsUnavailable) {
  const std::string share = tree_.Root() + "share";
  tree_.MakeDir("share");
  SilentSpaceServer server;
  if (!server.Mount(share, "fuse.sshfs")) GTEST_SKIP() << "no FUSE here";
  QAction* all = ViewItem("&All Drives");
  ASSERT_NE(all, nullptr);
  all->trigger();
  QTRY_VERIFY_WITH_TIMEOUT(DriveNode(share + "/") != kNullItem, 5000);
  window_->app().options.IncludeEmptyFolders = 1;
  const auto refused = window_->OpenFolders({share + "/"});
  ASSERT_TRUE(refused.empty()) << refused.front();
  const std::string header = "    " + share + "/\n";
  ASSERT_NE(ListingText().find(header), std::string::npos) << ListingText();

  QAction* details = ViewItem("&Volume Details in Headers");
  ASSERT_NE(details, nullptr);
  details->trigger();
  const std::string unavailable = "    " + share + "/  (unavailable)\n";
  EXPECT_NE(ListingText().find(unavailable), std::string::npos)
      << ListingText();
  // Off and on again: a rebuild while the first read still waits.
  window_->Dispatch(kCmdVolumeDetails);
  EXPECT_EQ(ListingText().find(unavailable), std::string::npos);
  window_->Dispatch(kCmdVolumeDetails);
  EXPECT_NE(ListingText().find(unavailable), std::string::npos)
      << ListingText();
  // Its tooltip does not wait for it either.
  EXPECT_EQ(window_->tree_pane()->ToolTipOf(DriveNode(share + "/")), "");

  window_.reset();
  server.Stop();
}

}  // namespace
}  // namespace tabulon::ui
