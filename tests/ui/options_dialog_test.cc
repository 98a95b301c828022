// The real Options dialog, driven by keys and clicks, over a real store and
// a real folder.
// Only on POSIX: the Qt window's tests, built where the window is, on Linux.
#include "options/options_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/commands.h"
#include "platform/memory/memory_rich_text.h"
#include "platform/memory/memory_tree_view.h"
#include "platform/native_file_system.h"
#include "platform/posix/posix_key_store.h"
#include "state/app.h"
#include "support/listed_folder.h"
#include "support/temp_tree.h"
#include "ui/modal_driver.h"
#include "ui/qt_dialogs.h"

namespace tabulon {
namespace {

// QTest::keyClicks takes only ASCII.
void TypeText(QWidget* widget, const QString& text) {
  // Each character goes out as a full click whose key code is its upper-case code point, so 'x' is
  // sent as 0x58, the value of Qt::Key_X, while the text argument carries the character as typed.
  for (QChar ch : text) {
    QTest::sendKeyEvent(QTest::Click, widget, Qt::Key(ch.toUpper().unicode()),
                        QString(ch), Qt::NoModifier);
  }
}

// The dialog's controls carry their numeric id, in decimal, as object name, and that is the only
// link used here. The result is null when no child has that name or when it is not a T, so ask for
// QWidget when the kind does not matter.
template <typename T>
T* Control(QWidget* dialog, int id) {
  return dialog->findChild<T*>(QString::number(id));
}

// A copy of what a message box showed, taken while it is open so that a test can check it after
// the dialogs have closed.
struct SeenQuestion {
  std::string caption;
  std::string text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QMessageBox::StandardButtons buttons;
  bool yes_is_default = false;
  bool plain = false;  // shown as it reads, not as markup
};

class OptionsDialogUiTest : public ::testing::Test {
 protected:
  OptionsDialogUiTest() {
    files_.Make({"a.mp3", "b.txt", "c.dat"});
    const testing::ListedFolder listed =
        testing::InsertListedFolder(tree_, files_.Path(""));
    app_.tree_state.RootNode = listed.root;
    folder_ = listed.name;
    owner_.resize(500, 300);
    owner_.show();
    // A marker: if this text is still there after the dialog closes, the listing was not rebuilt.
    listing_.Insert("stale");
  }

  // Opens the dialog and runs `script` on it once it is up; anything left
  // open after a while is closed, so a fault fails the test, not hangs it.
  void WithDialog(const std::function<void(QDialog*)>& script) {
    QObject guard;
    QTimer::singleShot(0, &guard, [&] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
      script(dialog);
    });
    QTimer::singleShot(10000, &guard, [] {
      while (QWidget* open = QApplication::activeModalWidget()) {
        ADD_FAILURE() << "left open: " << open->windowTitle().toStdString();
        open->close();
        if (QApplication::activeModalWidget() == open) open->hide();
      }
    });
    DispatchCommand(app_, kCmdOptions);
  }

  // Answers the next question with a key, once it shows.
  void AnswerNextQuestion(Qt::Key key) {
    // Call this just before the step that opens the question. That step blocks inside the
    // question's own event loop, which is where this timer fires; if it fired earlier, the active
    // modal widget would be the dialog and the cast would give null.
    QTimer::singleShot(0, qApp, [this, key] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      SeenQuestion seen;
      seen.caption = box->windowTitle().toStdString();
      seen.text = box->text().toStdString();
      // The format is read from the label inside the box, found by the object name Qt gives it, so
      // it is the format actually used for display.
      seen.plain = box->findChild<QLabel*>("qt_msgbox_label")->textFormat() ==
                   Qt::PlainText;
      seen.icon = box->icon();
      seen.buttons = box->standardButtons();
      seen.yes_is_default =
          box->defaultButton() == box->button(QMessageBox::Yes);
      // Recorded before the key is sent, since the key closes the box.
      questions_.push_back(seen);
      QTest::keyClick(box, key);
    });
  }

  std::string StoreContent() const {
    // Binary mode keeps the bytes as stored, which the test with invalid UTF-8 depends on. A file
    // that can't be opened reads as an empty string.
    std::ifstream in(config_.Path("Velmont/qzl"), std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
  }

  testing::TempTree config_;
  testing::TempTree files_;
  std::string folder_;
  // The path is joined without a separator, so Root() has to end in one for this to be the file
  // StoreContent reads.
  PosixKeyStore store_{config_.Root() + "Velmont/qzl"};
  MemoryTreeView tree_;
  MemoryRichText listing_;
  std::unique_ptr<FileSystem> fs_ = MakeNativeFileSystem();
  QWidget owner_;  // stands for the main window
  ui::QtDialogs dialogs_{&owner_};
  App app_{tree_, listing_, *fs_, store_, dialogs_};
  std::vector<SeenQuestion> questions_;
};

// Where a control is in the dialog; OK and Cancel sit in a button box.
QRect InDialog(QWidget* dialog, QWidget* control) {
  return QRect(control->mapTo(dialog, QPoint(0, 0)), control->size());
}

TEST_F(OptionsDialogUiTest, ShowsItsControlsInTheTemplatesArrangement) {
  WithDialog([&](QDialog* dialog) {
    EXPECT_EQ(dialog->windowTitle(), "Options");
    // A tool window's small caption alone: no system menu, no close box,
    // nor minimize and maximize.
    EXPECT_TRUE(dialog->windowFlags().testFlag(Qt::Tool));
    for (Qt::WindowType hint :
         {Qt::WindowCloseButtonHint, Qt::WindowSystemMenuHint,
          Qt::WindowMinimizeButtonHint, Qt::WindowMaximizeButtonHint}) {
      EXPECT_FALSE(dialog->windowFlags().testFlag(hint)) << hint;
    }
    EXPECT_NE(Control<QWidget>(dialog, kOkButton)->parentWidget(),
              static_cast<QWidget*>(dialog))
        << "OK is the button box's";
    testing::KeepPicture(dialog, "options-dialog");

    const struct {
      int id;
      const char* caption;
    } controls[] = {
        {kListItemNamesBox, "List Item Names"},
        {kIncludeExtensionsBox, "Include Extensions"},
        {kListFolderNamesBox, "List Folder Names"},
        {kIncludeEmptyFoldersBox, "Include Empty Folders"},
        {kItemsLowerCaseBox, "Items Lower Case"},
        {kFoldersLowerCaseBox, "Folders Lower Case"},
        {kItemsUpperCaseBox, "Items Upper Case"},
        {kFoldersUpperCaseBox, "Folders Upper Case"},
        {kCompletePathBox, "Complete Path For Folder Names"},
        {kExtensionBox, nullptr},
        {kRemoveButton, "Remove"},
        {kOkButton, "OK"},
        {kCancelButton, "Cancel"},
        // Beyond the template: after its controls.
        {kSkipBox, nullptr},
        {kSkipFoldersBox, nullptr},
        {kLevelsBox, nullptr},
        {kIncludeHiddenFoldersBox, "Include hidden folders"},
        {kFileLimitBox, nullptr},
        {kIndentByDepthBox, "Indent by depth"},
        {kRememberSettingsBox, "&Remember settings between runs"},
    };
    std::vector<QWidget*> widgets;
    for (const auto& c : controls) {
      auto* widget = Control<QWidget>(dialog, c.id);
      ASSERT_NE(widget, nullptr) << c.id;
      widgets.push_back(widget);
      if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        EXPECT_EQ(button->text(), c.caption);
      }
      // Nothing clipped, nothing outside the dialog.
      EXPECT_GE(widget->width(), widget->sizeHint().width()) << c.id;
      EXPECT_GE(widget->height(), widget->sizeHint().height()) << c.id;
      EXPECT_TRUE(dialog->rect().contains(InDialog(dialog, widget))) << c.id;
      if (auto* push = qobject_cast<QPushButton*>(widget)) {
        EXPECT_FALSE(push->isDefault() || push->autoDefault()) << c.id;
      }
    }
    for (std::size_t i = 0; i < widgets.size(); ++i) {
      for (std::size_t j = i + 1; j < widgets.size(); ++j) {
        EXPECT_FALSE(InDialog(dialog, widgets[i])
                         .intersects(InDialog(dialog, widgets[j])))
            << controls[i].id << " overlaps " << controls[j].id;
      }
    }

    // Tab order is template order, then the controls beyond it.
    std::vector<int> order;
    QWidget* at = widgets.front();
    do {
      bool numbered = false;
      int id = at->objectName().toInt(&numbered);
      if (numbered && at->focusPolicy() & Qt::TabFocus) order.push_back(id);
      at = at->nextInFocusChain();
    } while (at != widgets.front());
    std::vector<int> expected;
    for (const auto& c : controls) expected.push_back(c.id);
    EXPECT_EQ(order, expected);

    // Empty, with a hint that cannot pass for a pattern already set.
    auto* skip = Control<QLineEdit>(dialog, kSkipBox);
    EXPECT_EQ(skip->text(), "");
    EXPECT_TRUE(skip->placeholderText().startsWith("Nothing skipped; e.g. "))
        << skip->placeholderText().toStdString();

    // Folder options left, item options right, row by row; the extension
    // box and Remove below them; OK and Cancel centred at the bottom.
    auto geometry = [&](int id) {
      return InDialog(dialog, Control<QWidget>(dialog, id));
    };
    const std::pair<int, int> rows[] = {
        {kListFolderNamesBox, kListItemNamesBox},
        {kIncludeEmptyFoldersBox, kIncludeExtensionsBox},
        {kFoldersLowerCaseBox, kItemsLowerCaseBox},
        {kFoldersUpperCaseBox, kItemsUpperCaseBox},
    };
    for (const auto& [left, right] : rows) {
      EXPECT_LT(geometry(left).right(), geometry(right).left());
      EXPECT_EQ(geometry(left).top(), geometry(right).top());
    }
    EXPECT_EQ(geometry(kCompletePathBox).left(),
              geometry(kListFolderNamesBox).left());
    EXPECT_GT(geometry(kCompletePathBox).top(),
              geometry(kFoldersUpperCaseBox).bottom());
    EXPECT_GT(geometry(kExtensionBox).top(),
              geometry(kCompletePathBox).bottom());
    EXPECT_LT(geometry(kExtensionBox).right(), geometry(kRemoveButton).left());
    EXPECT_GT(geometry(kOkButton).top(), geometry(kExtensionBox).bottom());
    EXPECT_EQ(geometry(kOkButton).top(), geometry(kCancelButton).top());
    const int left_gap = geometry(kOkButton).left();
    const int right_gap = dialog->width() - 1 - geometry(kCancelButton).right();
    EXPECT_LE(std::abs(left_gap - right_gap), 2);

    auto* combo = Control<QComboBox>(dialog, kExtensionBox);
    EXPECT_TRUE(combo->isEditable());
    EXPECT_EQ(combo->insertPolicy(), QComboBox::NoInsert);
    EXPECT_EQ(combo->count(), 4);
    EXPECT_EQ(combo->currentText(), "*.mp3");

    QTest::mouseClick(Control<QPushButton>(dialog, kCancelButton),
                      Qt::LeftButton);
  });
  EXPECT_EQ(listing_.PlainText(), "stale");
}

TEST_F(OptionsDialogUiTest, EnterInTheEditFieldAddsThePatternAndListsItsFiles) {
  // Stays -1 if the timer below never runs, so that case can't pass for a count.
  int entries_when_asked = -1;
  WithDialog([&](QDialog* dialog) {
    auto* combo = Control<QComboBox>(dialog, kExtensionBox);
    QLineEdit* edit = combo->lineEdit();
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, "*.dat");
    // Queued ahead of the answer, so it counts the entries while the question is still open. Four
    // means that nothing was added before the user agreed.
    QTimer::singleShot(0, qApp, [&] { entries_when_asked = combo->count(); });
    AnswerNextQuestion(Qt::Key_Return);  // Yes is the default
    // Returns only once the question has been answered, so both timers must be set before it.
    // Nothing here presses Cancel: Enter itself has to close the dialog, or the time limit in
    // WithDialog fails the test.
    QTest::keyClick(edit, Qt::Key_Return);
  });
  ASSERT_EQ(questions_.size(), 1u);
  EXPECT_EQ(questions_[0].caption, "Add String To List?");
  EXPECT_EQ(questions_[0].text, "Add *.dat to the list?");
  EXPECT_EQ(questions_[0].icon, QMessageBox::NoIcon);
  EXPECT_EQ(questions_[0].buttons, QMessageBox::Yes | QMessageBox::No);
  EXPECT_TRUE(questions_[0].yes_is_default);
  EXPECT_EQ(entries_when_asked, 4) << "the box added the typed text itself";

  // The marker is gone, so the listing was rebuilt: a line for the folder, then c.dat, the one
  // file that matches.
  EXPECT_EQ(listing_.PlainText(), "\r    " + folder_ + "\rc");
  EXPECT_EQ(app_.options.CurrentPattern, "*.dat");
  // Zero-based: the new entry follows the four at 0 to 3. The store holds the names without their
  // "*.".
  EXPECT_EQ(app_.options.SavedIndex, 4);
  EXPECT_EQ(StoreContent(), "mp3\ntxt\njpg\nbmp\ndat\n");
}

TEST_F(OptionsDialogUiTest, EscInTheEditFieldClosesWithoutAskingOrRebuilding) {
  WithDialog([&](QDialog* dialog) {
    QLineEdit* edit = Control<QComboBox>(dialog, kExtensionBox)->lineEdit();
    edit->setFocus();
    QTest::keyClicks(edit, "dat");
    // Typing alone sets the flag; Esc has to clear it again without a question, as checked below.
    EXPECT_EQ(app_.options_dialog.TypedEntryPending, 1);
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
  });
  EXPECT_TRUE(questions_.empty());
  EXPECT_EQ(app_.options_dialog.TypedEntryPending, 0);
  EXPECT_EQ(app_.options.CurrentPattern, "*.mp3");
  EXPECT_EQ(listing_.PlainText(), "stale");
  EXPECT_EQ(StoreContent(), "mp3\ntxt\njpg\nbmp\n");
}

TEST_F(OptionsDialogUiTest, TheEditFieldTakesNoLongerNameThanTheListCanShow) {
  WithDialog([&](QDialog* dialog) {
    QLineEdit* edit = Control<QComboBox>(dialog, kExtensionBox)->lineEdit();
    edit->setFocus();
    // The limit is 49 bytes of UTF-8 for the name, with a leading "*." not counted. An é takes two
    // bytes, so 24 of them use 48 and a 25th would need 50; the character is refused whole, not
    // split.
    const struct {
      QString typed;
      int kept;  // characters; the name is the text less "*."
    } cases[] = {
        {"*." + QString(60, 'x'), 2 + 49},
        {QString(60, 'y'), 49},
        {"*." + QString(30, QChar(0xE9)), 2 + 24},  // two bytes each
    };
    for (const auto& c : cases) {
      edit->clear();
      TypeText(edit, c.typed);
      EXPECT_EQ(edit->text(), c.typed.left(c.kept));
    }
    QTest::keyClick(edit, Qt::Key_Escape);
  });
}

TEST_F(OptionsDialogUiTest, ChoicesRemovalsAndLetterCaseClicksOutlastCancel) {
  // Set before the dialog opens, so that the lower-case box starts checked and the click on its
  // upper-case partner has something to clear.
  app_.options.ItemsLowerCase = 1;
  WithDialog([&](QDialog* dialog) {
    auto* combo = Control<QComboBox>(dialog, kExtensionBox);
    combo->lineEdit()->setFocus();
    // Down moves from entry 0 to entry 1, and the options change at once, before any button is
    // pressed.
    QTest::keyClick(combo->lineEdit(), Qt::Key_Down);
    EXPECT_EQ(app_.options.CurrentPattern, "*.txt");
    EXPECT_EQ(app_.options.SavedIndex, 1);

    AnswerNextQuestion(Qt::Key_Return);
    QTest::mouseClick(Control<QPushButton>(dialog, kRemoveButton),
                      Qt::LeftButton);
    EXPECT_EQ(combo->count(), 3);
    EXPECT_EQ(combo->findText("*.txt"), -1);
    // With its entry removed the combo has no current item, although the edit field still shows
    // the text. Cancel must not take that text for a new entry: only the removal question is
    // expected below.
    EXPECT_EQ(combo->currentIndex(), -1);
    EXPECT_EQ(combo->currentText(), "*.txt") << "the edit field keeps its text";
    EXPECT_TRUE(dialog->isVisible());

    auto* lower = Control<QCheckBox>(dialog, kItemsLowerCaseBox);
    auto* upper = Control<QCheckBox>(dialog, kItemsUpperCaseBox);
    EXPECT_TRUE(lower->isChecked());
    QTest::mouseClick(upper, Qt::LeftButton);
    EXPECT_FALSE(lower->isChecked());
    QTest::mouseClick(Control<QCheckBox>(dialog, kIncludeExtensionsBox),
                      Qt::LeftButton);

    QTest::mouseClick(Control<QPushButton>(dialog, kCancelButton),
                      Qt::LeftButton);
  });
  ASSERT_EQ(questions_.size(), 1u);
  EXPECT_EQ(questions_[0].caption, "Remove String From List?");
  EXPECT_EQ(questions_[0].text, "Remove *.txt from the list?");
  // The removal reached the store even though the dialog was cancelled.
  EXPECT_EQ(StoreContent(), "mp3\njpg\nbmp\n");
  EXPECT_EQ(app_.options.CurrentPattern, "*.txt");
  EXPECT_EQ(app_.options.ItemsUpperCase, 1);
  EXPECT_EQ(app_.options.ItemsLowerCase, 0);
  EXPECT_EQ(app_.options.IncludeExtensions, 0) << "taken without OK";
  EXPECT_EQ(listing_.PlainText(), "stale");
}

TEST_F(OptionsDialogUiTest, QuestionsShowTheTypedTextAsItReads) {
  const std::string typed = "<b>fat</b> & <i>co</i>";
  WithDialog([&](QDialog* dialog) {
    QLineEdit* edit = Control<QComboBox>(dialog, kExtensionBox)->lineEdit();
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, QString::fromStdString(typed));
    AnswerNextQuestion(Qt::Key_Return);
    QTest::keyClick(edit, Qt::Key_Return);
  });
  ASSERT_EQ(questions_.size(), 1u);
  // QMessageBox::text() returns the same string whether or not it is shown as markup, so the text
  // check alone would not notice bold type; the label's format does.
  EXPECT_TRUE(questions_[0].plain);
  // The text was typed without "*.", which the question puts in front; the store gets the bare
  // name.
  EXPECT_EQ(questions_[0].text, "Add *." + typed + " to the list?");
  EXPECT_EQ(StoreContent(), "mp3\ntxt\njpg\nbmp\n" + typed + "\n");
}

TEST_F(OptionsDialogUiTest, RemovingAnEntryThatIsNotUtf8RemovesItsOwnBytes) {
  // Written before the dialog opens, so its list comes from this file. FF and FE never occur in
  // valid UTF-8, so a trip through QString would lose them and the entry could no longer be
  // matched by its bytes.
  config_.MakeFile("Velmont/qzl", "mp3\nab\xFF\xFE\ntxt\n");
  WithDialog([&](QDialog* dialog) {
    auto* combo = Control<QComboBox>(dialog, kExtensionBox);
    combo->lineEdit()->setFocus();
    QTest::keyClick(combo->lineEdit(), Qt::Key_Down);
    ASSERT_EQ(combo->currentIndex(), 1);
    // The pattern keeps the raw bytes, whatever the combo shows for them.
    EXPECT_EQ(app_.options.CurrentPattern, "*.ab\xFF\xFE");
    AnswerNextQuestion(Qt::Key_Return);
    QTest::mouseClick(Control<QPushButton>(dialog, kRemoveButton),
                      Qt::LeftButton);
    EXPECT_EQ(combo->count(), 2);
    QTest::mouseClick(Control<QPushButton>(dialog, kCancelButton),
                      Qt::LeftButton);
  });
  // Only the middle entry is gone, and its neighbours are unchanged.
  EXPECT_EQ(StoreContent(), "mp3\ntxt\n");
}

}  // namespace
}  // namespace tabulon
