// The extension store file in trouble, met through the real Options dialog:
// missing, unreadable, read-only, full of garbage, or changed by another
// process while the dialog is open. The dialog always works, no message
// shows, and nothing the file held is lost to an operation that failed.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "fault_app.h"
#include "file_rights.h"
#include "options/options_dialog.h"
#include "support/temp_tree.h"
#include "ui/platform_dialogs.h"

namespace tabulon::testing {
namespace {

namespace fs = std::filesystem;

class StoreFaults : public ::testing::Test {
 protected:
  StoreFaults() {
    o_.disk.Make({"Music/a.mp3", "Music/b.ogg"});
    o_.Command(o_.Open({"Music"}), kCmdListFolder);
    owner_.resize(500, 300);
    owner_.show();
    o_.dialogs.dialog_box = [this](int id, DialogProcedure& procedure) {
      return ui::RunDialogResource(&owner_, id, procedure);
    };
  }

  std::string StorePath() const { return o_.store.path(); }

  void WriteStore(const std::string& content) {
    fs::create_directories(fs::path(StorePath()).parent_path());
    std::ofstream(StorePath(), std::ios::binary) << content;
  }

  std::string StoreContent() const {
    std::ifstream in(StorePath(), std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
  }

  std::vector<std::string> FolderEntries() const {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry :
         fs::directory_iterator(fs::path(StorePath()).parent_path(), ec)) {
      names.push_back(entry.path().filename().string());
    }
    return names;
  }

  // Opens the dialog and runs `script` on it; a dialog left open is closed
  // after a while, so that a fault fails the test instead of hanging it.
  void WithDialog(const std::function<void(QDialog*, QComboBox*)>& script) {
    QObject guard;
    QTimer::singleShot(0, &guard, [&] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
      auto* combo =
          dialog->findChild<QComboBox*>(QString::number(kExtensionBox));
      ASSERT_NE(combo, nullptr);
      script(dialog, combo);
    });
    QTimer::singleShot(20000, &guard, [] {
      while (QWidget* open = QApplication::activeModalWidget()) {
        ADD_FAILURE() << "left open";
        open->close();
        if (QApplication::activeModalWidget() == open) open->hide();
      }
    });
    DispatchCommand(o_.app, kCmdOptions);
  }

  static std::vector<std::string> Entries(QComboBox* combo) {
    std::vector<std::string> entries;
    for (int i = 0; i < combo->count(); ++i) {
      entries.push_back(combo->itemText(i).toStdString());
    }
    return entries;
  }

  // Types a pattern and presses Enter, answering Yes to the question.
  void TypeAndConfirm(QComboBox* combo, const char* pattern) {
    QLineEdit* edit = combo->lineEdit();
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, pattern);
    o_.dialogs.answers.push_back(true);
    QTest::keyClick(edit, Qt::Key_Return);
  }

  FaultApp o_;
  QWidget owner_;
};

TEST_F(StoreFaults, AMissingStoreComesBackWithItsDefaults) {
  ASSERT_FALSE(fs::exists(fs::path(StorePath()).parent_path()));
  std::vector<std::string> shown;
  WithDialog([&](QDialog*, QComboBox* combo) {
    shown = Entries(combo);
    QTest::keyClick(combo->lineEdit(), Qt::Key_Escape);
  });
  EXPECT_EQ(shown,
            (std::vector<std::string>{"*.mp3", "*.txt", "*.jpg", "*.bmp"}));
  EXPECT_EQ(StoreContent(), "mp3\ntxt\njpg\nbmp\n");
}

struct Trouble {
  const char* name;
  std::string content;
  mode_t file_mode;
  mode_t folder_mode;
  std::vector<std::string> shown;
  std::string after;  // the file once "*.ogg" was added
};

class StoreTrouble : public StoreFaults,
                     public ::testing::WithParamInterface<Trouble> {};

TEST_P(StoreTrouble, TheDialogWorksOnAndKeepsWhatTheFileHeld) {
  const Trouble& trouble = GetParam();
  WriteStore(trouble.content);
  const std::string folder = fs::path(StorePath()).parent_path().string();
  chmod(StorePath().c_str(), trouble.file_mode);
  chmod(folder.c_str(), trouble.folder_mode);
  PermissionsApply as_a_user;
  if ((trouble.file_mode & 0400) == 0 && !CannotWrite(StorePath())) {
    GTEST_SKIP() << "permissions do not stop this process here";
  }

  std::vector<std::string> shown;
  WithDialog([&](QDialog*, QComboBox* combo) {
    shown = Entries(combo);
    TypeAndConfirm(combo, "*.ogg");
  });

  EXPECT_EQ(shown, trouble.shown);
  // The pattern is used whether or not the store could take it.
  EXPECT_EQ(o_.app.options.CurrentPattern, "*.ogg");
  EXPECT_EQ(o_.Lines(), (std::vector<std::string>{"", "    Music", "b"}));
  EXPECT_TRUE(o_.dialogs.errors.empty());
  chmod(folder.c_str(), 0700);
  chmod(StorePath().c_str(), 0600);
  EXPECT_EQ(StoreContent(), trouble.after);
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"qzl"})
      << "no temporary is left";
}

const std::string kGarbage = std::string("mp3\n\0\x01\x02 bin\n", 12) +
                             std::string(80, 'x') + "\n\xFF\xFE\n\n" +
                             std::string("\x89PNG\r\n\x1A\n", 8) + "txt";

INSTANTIATE_TEST_SUITE_P(
    Files, StoreTrouble,
    ::testing::Values(
        Trouble{"Unreadable", "mp3\nwav\n", 0, 0700, {}, "mp3\nwav\n"},
        Trouble{"ReadOnlyFile",
                "mp3\nwav\n",
                0444,
                0700,
                {"*.mp3", "*.wav"},
                "mp3\nwav\n"},
        Trouble{"ReadOnlyFolder",
                "mp3\nwav\n",
                0644,
                0500,
                {"*.mp3", "*.wav"},
                "mp3\nwav\n"},
        // What can be a name is kept, an over-long one too, though not
        // shown; bytes that are not UTF-8 show as replacement characters.
        // A line with a null could never be a name, and goes when the file
        // is next written.
        Trouble{"Garbage",
                kGarbage,
                0644,
                0700,
                {"*.mp3", "*.\xEF\xBF\xBD\xEF\xBF\xBD", "*.\xEF\xBF\xBDPNG",
                 "*.\x1A", "*.txt"},
                "mp3\n" + std::string(80, 'x') +
                    "\n\xFF\xFE\n\x89PNG\n\x1A\ntxt\nogg\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StoreFaults, ChangesByAnotherProcessWhileTheDialogIsOpenAreKept) {
  WriteStore("mp3\ntxt\njpg\nbmp\n");
  std::vector<std::string> shown;
  WithDialog([&](QDialog* dialog, QComboBox* combo) {
    shown = Entries(combo);
    // Another program adds one name and takes another away.
    ASSERT_EQ(QProcess::execute("sh", {"-c",
                                       "printf 'flac\\n' >> \"$0\" && "
                                       "sed -i '/^txt$/d' \"$0\"",
                                       QString::fromStdString(StorePath())}),
              0);
    // The user removes one the dialog shows, then adds a new one.
    combo->setCurrentIndex(2);  // *.jpg
    o_.dialogs.answers.push_back(true);
    QTest::mouseClick(
        dialog->findChild<QPushButton*>(QString::number(kRemoveButton)),
        Qt::LeftButton);
    TypeAndConfirm(combo, "*.ogg");
  });
  EXPECT_EQ(shown,
            (std::vector<std::string>{"*.mp3", "*.txt", "*.jpg", "*.bmp"}));
  ASSERT_EQ(o_.dialogs.questions.size(), 2u);
  EXPECT_EQ(StoreContent(), "mp3\nbmp\nflac\nogg\n");
  EXPECT_EQ(o_.app.options.CurrentPattern, "*.ogg");
}

TEST_F(StoreFaults, AStoreKeptBehindALinkStaysALink) {
  // As a folder of dot files does: the store is a link to a file elsewhere.
  TempTree dotfiles;
  dotfiles.MakeFile("qzl", "mp3\n");
  fs::create_directories(fs::path(StorePath()).parent_path());
  fs::create_symlink(dotfiles.Path("qzl"), StorePath());
  WithDialog(
      [&](QDialog*, QComboBox* combo) { TypeAndConfirm(combo, "*.ogg"); });
  EXPECT_TRUE(fs::is_symlink(StorePath()));
  std::ifstream in(dotfiles.Path("qzl"));
  std::ostringstream content;
  content << in.rdbuf();
  EXPECT_EQ(content.str(), "mp3\nogg\n");
}

}  // namespace
}  // namespace tabulon::testing
