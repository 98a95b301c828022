#include "ui/qt_dialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tabulon::ui {
namespace {

// Runs `act` on the next modal message box, from inside its own loop.
void OnNextBox(std::function<void(QMessageBox*)> act) {
  auto* timer = new QTimer;
  timer->setInterval(5);
  QObject::connect(timer, &QTimer::timeout, [timer, act] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    timer->stop();
    // Stopped before `act` runs, which may spin events again, so one box is answered once; deleted
    // later because this code runs inside the timer's own signal.
    timer->deleteLater();
    act(box);
  });
  timer->start();
}

TEST(QtDialogsTest, QuestionsAskYesOrNoWithYesTheDefault) {
  QWidget owner;
  QtDialogs dialogs(&owner);
  struct Case {
    int key;
    bool answer;
  };
  for (Case c : {Case{Qt::Key_Return, true}, Case{Qt::Key_Escape, false},
                 Case{Qt::Key_N, false}, Case{Qt::Key_Y, true}}) {
    std::string title, text;
    // Starts at an icon the box must not have, so the check fails if the callback never ran.
    QMessageBox::Icon icon = QMessageBox::Warning;
    std::vector<std::string> buttons;
    OnNextBox([&](QMessageBox* box) {
      title = box->windowTitle().toStdString();
      text = box->text().toStdString();
      icon = box->icon();
      for (QAbstractButton* button : box->buttons()) {
        buttons.push_back(button->text().remove('&').toStdString());
      }
      QTest::keyClick(box, static_cast<Qt::Key>(c.key));
    });
    EXPECT_EQ(dialogs.AskYesNo("Add String To List?", "*.flac"), c.answer)
        << c.key;
    EXPECT_EQ(title, "Add String To List?");
    EXPECT_EQ(text, "*.flac");
    EXPECT_EQ(icon, QMessageBox::NoIcon);
    // The order of the buttons follows the platform's style, so only the set is compared.
    std::sort(buttons.begin(), buttons.end());
    EXPECT_EQ(buttons, (std::vector<std::string>{"No", "Yes"}));
  }
}

TEST(QtDialogsTest, ErrorsShowAWarning) {
  QWidget owner;
  QtDialogs dialogs(&owner);
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  std::string text;
  Qt::TextFormat format = Qt::AutoText;
  OnNextBox([&](QMessageBox* box) {
    icon = box->icon();
    text = box->text().toStdString();
    format = box->textFormat();
    box->accept();
  });
  dialogs.ShowError("Save As", "The disk is full.");
  EXPECT_EQ(icon, QMessageBox::Warning);
  EXPECT_EQ(text, "The disk is full.");
  // A folder's name in the text is shown as it is, never as markup.
  EXPECT_EQ(format, Qt::PlainText);
}

TEST(QtDialogsTest, PostedCommandsRunLaterAndNotAfterTheOwnerIsGone) {
  auto owner = std::make_unique<QWidget>();
  std::vector<std::uint32_t> run;
  QtDialogs dialogs(owner.get(),
                    [&run](std::uint32_t command) { run.push_back(command); });
  dialogs.PostCommand(10);
  dialogs.PostCommand(13);
  EXPECT_TRUE(run.empty());
  QApplication::processEvents();
  EXPECT_EQ(run, (std::vector<std::uint32_t>{10, 13}));

  dialogs.PostCommand(11);
  // Command 11 is still queued when the owner goes; `dialogs` itself lives on.
  owner.reset();
  QApplication::processEvents();
  EXPECT_EQ(run, (std::vector<std::uint32_t>{10, 13}));
}

}  // namespace
}  // namespace tabulon::ui
