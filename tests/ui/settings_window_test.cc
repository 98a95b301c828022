// The window's settings between runs and File > Presets, through real
// windows, dialogs and files: "Remember settings between runs" off keeps
// nothing, on brings every choice back, a bad file is named and kept until
// a setting changes.
// Only on POSIX: the pattern store is PosixKeyStore.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "app/commands.h"
#include "options/options_dialog.h"
#include "platform/posix/posix_key_store.h"
#include "settings/settings_store.h"
#include "support/temp_drive.h"
#include "ui/main_window.h"
#include "ui/modal_driver.h"
#include "ui/presets_dialog.h"

namespace tabulon::ui {
namespace {

using testing::ModalDriver;

std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class SettingsWindowTest : public ::testing::Test {
 protected:
  std::string Folder() const {
    return (disk_.ConfigHome() / "Velmont").string();
  }
  std::filesystem::path File() const { return SettingsPath(Folder()); }

  // A new window over the same settings folder, as a new run would be.
  std::unique_ptr<MainWindow> Start() {
    auto window = std::make_unique<MainWindow>(*fs_, store_);
    window->UseSettingsFolder(Folder());
    window->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    return window;
  }

  // Opens Options, sets the check boxes given to `on`, and clicks OK.
  void SetInOptions(MainWindow& window, std::initializer_list<int> boxes,
                    bool on) {
    ModalDriver driver([&](QWidget* dialog) {
      for (int id : boxes) {
        auto* box = dialog->findChild<QCheckBox*>(QString::number(id));
        ASSERT_NE(box, nullptr) << id;
        if (box->isChecked() != on) QTest::mouseClick(box, Qt::LeftButton);
      }
      testing::KeepPicture(dialog, "options-remember");
      QTest::mouseClick(
          dialog->findChild<QPushButton*>(QString::number(kOkButton)),
          Qt::LeftButton);
    });
    window.Dispatch(kCmdOptions);
    EXPECT_TRUE(driver.Ran());
  }

  testing::TempDrive disk_;
  std::unique_ptr<FileSystem> fs_ = disk_.MakeFileSystem();
  PosixKeyStore store_{(disk_.ConfigHome() / "qzl").string()};
};

TEST_F(SettingsWindowTest, OffKeepsNothingOnBringsEveryChoiceBack) {
  {
    std::unique_ptr<MainWindow> window = Start();
    SetInOptions(*window, {kIncludeExtensionsBox}, true);
    window->close();
  }
  EXPECT_FALSE(std::filesystem::exists(File()));
  {
    std::unique_ptr<MainWindow> window = Start();
    EXPECT_EQ(window->app().options.IncludeExtensions, 0);
    SetInOptions(*window, {kIncludeExtensionsBox, kRememberSettingsBox}, true);
    window->app().details.totals = true;
    window->app().page_setup.columns = 3;
    window->app().fonts.ItemFont.font.lfHeight = -20;
    window->Dispatch(kCmdAllDrives);
    window->close();
  }
  ASSERT_TRUE(std::filesystem::exists(File()));
  {
    std::unique_ptr<MainWindow> window = Start();
    const App& app = window->app();
    EXPECT_TRUE(app.tree_state.AllDrives);
    // And the View menu shows it chosen.
    QMenu* view = window->menuBar()->actions().at(1)->menu();
    view->popup(window->mapToGlobal(QPoint(0, 0)));
    QAction* all = nullptr;
    for (QAction* action : view->actions()) {
      if (action->text() == "&All Drives") all = action;
    }
    ASSERT_NE(all, nullptr);
    EXPECT_TRUE(all->isChecked());
    view->close();
    EXPECT_EQ(app.options.IncludeExtensions, 1);
    EXPECT_EQ(app.options_dialog.RememberSettings, 1);
    EXPECT_TRUE(app.details.totals);
    EXPECT_EQ(app.page_setup.columns, 3);
    EXPECT_EQ(app.ItemStyle.yHeight, 320);
    // Turned off: the next start is the default one.
    SetInOptions(*window, {kRememberSettingsBox}, false);
    window->close();
  }
  std::unique_ptr<MainWindow> window = Start();
  EXPECT_EQ(window->app().options.IncludeExtensions, 0);
  EXPECT_EQ(window->app().page_setup.columns, 1);
  EXPECT_FALSE(window->app().tree_state.AllDrives);
}

TEST_F(SettingsWindowTest, ABadFileIsNamedAndKeptUntilASettingChanges) {
  std::filesystem::create_directories(Folder());
  const std::string bad =
      "[tabulon]\nremember = true\n[page]\ncolumns = 9\nheading = true\n";
  std::ofstream(File(), std::ios::binary) << bad;
  std::string told;
  {
    ModalDriver driver([&](QWidget* modal) {
      if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        told = box->text().toStdString();
        box->accept();
      }
    });
    std::unique_ptr<MainWindow> window = Start();
    QTest::qWait(100);
    EXPECT_TRUE(driver.Ran());
    EXPECT_TRUE(window->app().page_setup.heading);
    EXPECT_EQ(window->app().page_setup.columns, 1);
    window->close();
  }
  EXPECT_NE(told.find(File().string() + ": key page.columns: '9'"),
            std::string::npos)
      << told;
  EXPECT_EQ(ReadAll(File()), bad);
  {
    ModalDriver dismiss([](QWidget* modal) { modal->close(); });
    std::unique_ptr<MainWindow> window = Start();
    QTest::qWait(100);
    window->app().page_setup.columns = 2;
    window->close();
  }
  const SettingsRead read = ReadSettingsFile(File().string());
  EXPECT_TRUE(read.messages.empty());
  EXPECT_EQ(read.settings.page.columns, 2);
}

TEST_F(SettingsWindowTest, PresetsAreSavedUsedRenamedAndDeleted) {
  std::unique_ptr<MainWindow> window = Start();
  App& app = window->app();
  const std::string presets = PresetsFolder(Folder());
  ModalDriver driver([&](QWidget* modal) {
    auto* dialog = qobject_cast<PresetsDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    testing::KeepPicture(dialog, "presets");
    QListWidget* list = dialog->list();
    const auto click = [&](const char* name) {
      QTest::mouseClick(dialog->findChild<QPushButton*>(name), Qt::LeftButton);
    };
    ASSERT_EQ(list->count(), 3);
    list->setCurrentItem(list->findItems("CD insert", Qt::MatchExactly)[0]);
    click("use");
    EXPECT_EQ(app.page_setup.columns, 2);

    app.options.CurrentPattern = "*.flac";
    dialog->name()->setText("Flac");
    click("save");
    EXPECT_EQ(list->currentItem()->text(), "Flac");
    dialog->name()->setText("Lossless");
    click("rename");
    EXPECT_TRUE(std::filesystem::exists(PresetPath(presets, "Lossless")));
    EXPECT_FALSE(std::filesystem::exists(PresetPath(presets, "Flac")));

    list->setCurrentItem(list->findItems("Album binder", Qt::MatchExactly)[0]);
    click("use");
    EXPECT_TRUE(app.details.totals);
    EXPECT_EQ(app.options.CurrentPattern, "*.mp3");
    list->setCurrentItem(list->findItems("Lossless", Qt::MatchExactly)[0]);
    click("use");
    EXPECT_EQ(app.options.CurrentPattern, "*.flac");

    // Delete asks first; Yes deletes.
    ModalDriver yes([](QWidget* question) {
      auto* box = qobject_cast<QMessageBox*>(question);
      ASSERT_NE(box, nullptr);
      QTest::mouseClick(box->button(QMessageBox::Yes), Qt::LeftButton);
    });
    click("delete");
    EXPECT_TRUE(yes.Ran());
    EXPECT_FALSE(std::filesystem::exists(PresetPath(presets, "Lossless")));
    EXPECT_EQ(list->count(), 3);
    dialog->reject();
  });
  window->Dispatch(kCmdPresets);
  EXPECT_TRUE(driver.Ran());
}

}  // namespace
}  // namespace tabulon::ui
