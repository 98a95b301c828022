// The window of the Options dialog (resource 1001): Qt widgets laid out as
// its template, serving the dialog's procedure as the controls port.
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <QValidator>
#include <algorithm>
#include <map>
#include <vector>

#include "options/details_dialog.h"
#include "options/extension_store.h"
#include "options/options_dialog.h"
#include "platform/dialog_procedure.h"
#include "qt_listing/qt_conversions.h"
#include "ui/platform_dialogs.h"

namespace tabulon::ui {
namespace {

// Refuses typing that would make a name too long to store, as the edit
// field of a fixed width takes no more than fits.
class TypedTextValidator : public QValidator {
 public:
  using QValidator::QValidator;
  // Measures the name in bytes as NameFromEditText makes it from the UTF-8 text, not in typed
  // characters. There is no Intermediate state: the line edit undoes a keystroke or paste that
  // gives Invalid.
  State validate(QString& input, int&) const override {
    QByteArray text = input.toUtf8();
    std::string name =
        NameFromEditText(std::string_view(text.constData(), text.size()));
    // The limit itself is already too long: the longest name accepted has kStoredNameLimit - 1
    // bytes.
    return name.size() < kStoredNameLimit ? Acceptable : Invalid;
  }
};

// Dialog units of a font, so the template's proportions hold at any font
// size.
struct DialogUnits {
  // A horizontal unit is a quarter of the average letter width and a vertical unit an eighth of
  // the font height. If the 52 letters take 364 pixels, the average is 7 and x is 1.75; a height
  // of 16 makes y 2.
  explicit DialogUnits(const QFont& font) {
    QFontMetrics metrics(font);
    x = metrics.horizontalAdvance(
            "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") /
        52.0 / 4.0;
    y = metrics.height() / 8.0;
  }
  // Adding 0.5 before the cast rounds to the nearest pixel instead of down: with x at 1.75, 9
  // units are 15.75 and give 16.
  int dx(int units) const { return static_cast<int>(units * x + 0.5); }
  int dy(int units) const { return static_cast<int>(units * y + 0.5); }

  double x;
  double y;
};

class OptionsDialogWindow : public QDialog, public DialogControls {
  Q_DECLARE_TR_FUNCTIONS(OptionsDialogWindow)

 public:
  OptionsDialogWindow(QWidget* owner, DialogProcedure& procedure);

  // Lets RunDialogResource see that the procedure ended the dialog while still initialising it.
  bool Ended() const { return ended_; }

  int GetCheck(int id) const override;
  void SetCheck(int id, int state) override;
  int AddString(int id, std::string_view text) override;
  bool DeleteString(int id, int index) override;
  int GetCount(int id) const override;
  int GetCurSel(int id) const override;
  bool SetCurSel(int id, int index) override;
  std::optional<std::string> GetLBText(int id, int index) const override;
  std::string GetText(int id) const override;
  void SetText(int id, std::string_view text) override;
  void SetEditSel(int id, int start, int end) override;
  bool RegisterHotKey(int hot_key_id, int virtual_key) override;
  bool UnregisterHotKey(int hot_key_id) override;
  void EndDialog(std::intptr_t result) override;

 protected:
  // The close box and the window manager close through the procedure.
  void closeEvent(QCloseEvent* event) override;
  // Esc's ordinary dialog handling; the dialog's own Esc is its hot key.
  void reject() override {}
  // The button box makes OK the default as it shows; Enter belongs to the
  // dialog's hot key.
  void showEvent(QShowEvent* event) override {
    QDialog::showEvent(event);
    for (QPushButton* button : button_box_->findChildren<QPushButton*>()) {
      button->setDefault(false);
      button->setAutoDefault(false);
    }
  }

 private:
  QComboBox* Combo(int id) const {
    return id == kExtensionBox ? combo_ : id == kLevelsBox ? levels_ : nullptr;
  }
  QLineEdit* Edit(int id) const {
    return id == kSkipBox          ? skip_
           : id == kSkipFoldersBox ? skip_folders_
           : id == kFileLimitBox   ? file_limit_
                                   : nullptr;
  }
  void Send(int id, int code) { procedure_.OnCommand(*this, id, code); }

  // The set-up steps of the constructor, in template order, which is also
  // the tab order.
  QGridLayout* MakeCheckBoxes(const DialogUnits& units);
  void MakeExtensionBox(const DialogUnits& units);
  // One of the button box's when `standard` is given.
  QPushButton* MakeButton(
      int id, const char* caption, const DialogUnits& units,
      QDialogButtonBox::StandardButton standard = QDialogButtonBox::NoButton);
  QHBoxLayout* MakeSkipBox(const DialogUnits& units);
  QGridLayout* MakeFolderWalkBoxes(const DialogUnits& units);
  void LayOut(const DialogUnits& units, QGridLayout* boxes, QPushButton* remove,
              QPushButton* ok, QPushButton* cancel, QHBoxLayout* skip_row,
              QGridLayout* walk_rows);

  DialogProcedure& procedure_;
  std::map<int, QCheckBox*> checks_;
  QComboBox* combo_ = nullptr;
  QDialogButtonBox* button_box_ = nullptr;
  QLineEdit* skip_ = nullptr;
  QComboBox* levels_ = nullptr;
  QLineEdit* skip_folders_ = nullptr;
  QLineEdit* file_limit_ = nullptr;
  // One hot key id can stand for several Qt keys, so each id holds a list of shortcuts.
  std::map<int, std::vector<QShortcut*>> hot_keys_;
  // Filled as the controls are made, so the order of the calls in the constructor decides the tab
  // order.
  std::vector<QWidget*> tab_order_;
  bool ended_ = false;
};

OptionsDialogWindow::OptionsDialogWindow(QWidget* owner,
                                         DialogProcedure& procedure)
    // A tool window's small caption, without a system menu or close box.
    : QDialog(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      procedure_(procedure) {
  setObjectName("OptionsDialog");
  setWindowTitle(tr("Options"));
  QFont bold = font();
  bold.setBold(true);
  setFont(bold);

  const DialogUnits units(font());
  QGridLayout* boxes = MakeCheckBoxes(units);
  MakeExtensionBox(units);
  QPushButton* remove = MakeButton(kRemoveButton, QT_TR_NOOP("Remove"), units);
  // Through a button box, so the platform's order and icons hold.
  button_box_ = new QDialogButtonBox(this);
  button_box_->setCenterButtons(true);
  QPushButton* ok =
      MakeButton(kOkButton, QT_TR_NOOP("OK"), units, QDialogButtonBox::Ok);
  QPushButton* cancel = MakeButton(kCancelButton, QT_TR_NOOP("Cancel"), units,
                                   QDialogButtonBox::Cancel);
  QHBoxLayout* skip_row = MakeSkipBox(units);
  QGridLayout* walk_rows = MakeFolderWalkBoxes(units);
  LayOut(units, boxes, remove, ok, cancel, skip_row, walk_rows);

  for (std::size_t i = 1; i < tab_order_.size(); ++i) {
    setTabOrder(tab_order_[i - 1], tab_order_[i]);
  }
}

QGridLayout* OptionsDialogWindow::MakeCheckBoxes(const DialogUnits& units) {
  struct Check {
    int id;
    const char* caption;
    int row;
    int column;
  };
  const Check kChecks[] = {
      {kListItemNamesBox, QT_TR_NOOP("List Item Names"), 0, 1},
      {kIncludeExtensionsBox, QT_TR_NOOP("Include Extensions"), 1, 1},
      {kListFolderNamesBox, QT_TR_NOOP("List Folder Names"), 0, 0},
      {kIncludeEmptyFoldersBox, QT_TR_NOOP("Include Empty Folders"), 1, 0},
      {kItemsLowerCaseBox, QT_TR_NOOP("Items Lower Case"), 2, 1},
      {kFoldersLowerCaseBox, QT_TR_NOOP("Folders Lower Case"), 2, 0},
      {kItemsUpperCaseBox, QT_TR_NOOP("Items Upper Case"), 3, 1},
      {kFoldersUpperCaseBox, QT_TR_NOOP("Folders Upper Case"), 3, 0},
      {kCompletePathBox, QT_TR_NOOP("Complete Path For Folder Names"), 4, 0},
  };
  auto* boxes = new QGridLayout;
  boxes->setHorizontalSpacing(units.dx(9));
  boxes->setVerticalSpacing(units.dy(5));
  for (const Check& check : kChecks) {
    auto* box = new QCheckBox(tr(check.caption), this);
    box->setObjectName(QString::number(check.id));
    checks_[check.id] = box;
    // The one long caption spans both columns, as in the template.
    boxes->addWidget(box, check.row, check.column, 1,
                     check.id == kCompletePathBox ? 2 : 1);
    connect(box, &QCheckBox::clicked, this,
            [this, id = check.id] { Send(id, BN_CLICKED); });
    tab_order_.push_back(box);
  }
  return boxes;
}

void OptionsDialogWindow::MakeExtensionBox(const DialogUnits& units) {
  combo_ = new QComboBox(this);
  combo_->setObjectName(QString::number(kExtensionBox));
  combo_->setAccessibleName(tr("Extensions"));
  combo_->setEditable(true);
  combo_->setInsertPolicy(QComboBox::NoInsert);
  combo_->setCompleter(nullptr);
  combo_->setDuplicatesEnabled(true);
  combo_->setValidator(new TypedTextValidator(combo_));
  combo_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  combo_->setMinimumWidth(units.dx(115));
  combo_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  connect(combo_, &QComboBox::activated, this,
          [this] { Send(kExtensionBox, CBN_SELCHANGE); });
  connect(combo_->lineEdit(), &QLineEdit::textEdited, this,
          [this] { Send(kExtensionBox, CBN_EDITCHANGE); });
  tab_order_.push_back(combo_);
}

QPushButton* OptionsDialogWindow::MakeButton(
    int id, const char* caption, const DialogUnits& units,
    QDialogButtonBox::StandardButton standard) {
  QPushButton* button = standard == QDialogButtonBox::NoButton
                            ? new QPushButton(tr(caption), this)
                            : button_box_->addButton(standard);
  button->setText(tr(caption));
  button->setObjectName(QString::number(id));
  // No default button: Enter belongs to the dialog's hot key.
  button->setAutoDefault(false);
  button->setDefault(false);
  button->setMinimumWidth(std::max(units.dx(44), button->sizeHint().width()));
  connect(button, &QPushButton::clicked, this,
          [this, id] { Send(id, BN_CLICKED); });
  tab_order_.push_back(button);
  return button;
}

// Beyond the template: below its controls and after them in tab order.
QHBoxLayout* OptionsDialogWindow::MakeSkipBox(const DialogUnits& units) {
  skip_ = new QLineEdit(this);
  skip_->setObjectName(QString::number(kSkipBox));
  // Worded as a hint: a bare pattern in grey reads as one already set.
  skip_->setPlaceholderText(tr("Nothing skipped; e.g. *live*;*.tmp"));
  skip_->setToolTip(
      tr("Files that match are left out of the listing; join several "
         "patterns with ';'."));
  auto* label = new QLabel(tr("&Skip:"), this);
  label->setBuddy(skip_);
  auto* row = new QHBoxLayout;
  row->setSpacing(units.dx(4));
  row->addWidget(label);
  row->addWidget(skip_, 1);
  tab_order_.push_back(skip_);
  return row;
}

// The folders List Sub-Folders walks: after the skip list, in tab order too.
QGridLayout* OptionsDialogWindow::MakeFolderWalkBoxes(
    const DialogUnits& units) {
  skip_folders_ = new QLineEdit(this);
  skip_folders_->setObjectName(QString::number(kSkipFoldersBox));
  skip_folders_->setPlaceholderText(tr("No folder skipped; e.g. *live*;Demos"));
  skip_folders_->setToolTip(
      tr("Folders that match are neither read, marked by List Sub-Folders "
         "nor listed; join several patterns with ';'."));
  auto* skip_label = new QLabel(tr("Skip &folders:"), this);
  skip_label->setBuddy(skip_folders_);

  levels_ = new QComboBox(this);
  levels_->setObjectName(QString::number(kLevelsBox));
  levels_->setToolTip(
      tr("How many levels below its folder List Sub-Folders marks."));
  connect(levels_, &QComboBox::activated, this,
          [this] { Send(kLevelsBox, CBN_SELCHANGE); });
  auto* levels_label = new QLabel(tr("&Levels:"), this);
  levels_label->setBuddy(levels_);

  auto* hidden = new QCheckBox(tr("Include hidden folders"), this);
  hidden->setObjectName(QString::number(kIncludeHiddenFoldersBox));
  hidden->setToolTip(
      tr("Show and walk the folders whose names begin with a dot."));
  checks_[kIncludeHiddenFoldersBox] = hidden;
  connect(hidden, &QCheckBox::clicked, this,
          [this] { Send(kIncludeHiddenFoldersBox, BN_CLICKED); });

  auto* rows = new QGridLayout;
  rows->setHorizontalSpacing(units.dx(4));
  rows->setVerticalSpacing(units.dy(5));
  rows->addWidget(skip_label, 0, 0);
  rows->addWidget(skip_folders_, 0, 1, 1, 3);
  rows->addWidget(levels_label, 1, 0);
  rows->addWidget(levels_, 1, 1);
  rows->addItem(new QSpacerItem(units.dx(12), 0), 1, 2);
  rows->addWidget(hidden, 1, 3);
  rows->setColumnStretch(3, 1);

  auto* indent = new QCheckBox(tr("Indent by depth"), this);
  indent->setObjectName(QString::number(kIndentByDepthBox));
  indent->setToolTip(
      tr("Each folder's header is indented one step for each level below "
         "the highest listed folder."));
  checks_[kIndentByDepthBox] = indent;
  connect(indent, &QCheckBox::clicked, this,
          [this] { Send(kIndentByDepthBox, BN_CLICKED); });
  rows->addWidget(indent, 2, 3);

  file_limit_ = new QLineEdit(this);
  file_limit_->setObjectName(QString::number(kFileLimitBox));
  file_limit_->setPlaceholderText(tr("all"));
  file_limit_->setMaxLength(9);
  file_limit_->setToolTip(
      tr("List at most this many files of each folder, then a line saying "
         "how many more there are; empty for all."));
  auto* file_limit_label = new QLabel(tr("File li&mit:"), this);
  file_limit_label->setBuddy(file_limit_);
  rows->addWidget(file_limit_label, 2, 0);
  rows->addWidget(file_limit_, 2, 1);

  // Last of all, as it is about every choice of the program, not a listing.
  auto* remember = new QCheckBox(tr("&Remember settings between runs"), this);
  remember->setObjectName(QString::number(kRememberSettingsBox));
  remember->setToolTip(
      tr("Start with the options, fonts, details, page setup and save folder "
         "chosen last; off, every start is with the defaults."));
  checks_[kRememberSettingsBox] = remember;
  connect(remember, &QCheckBox::clicked, this,
          [this] { Send(kRememberSettingsBox, BN_CLICKED); });
  rows->addWidget(remember, 3, 0, 1, 4);

  tab_order_.push_back(skip_folders_);
  tab_order_.push_back(levels_);
  tab_order_.push_back(hidden);
  tab_order_.push_back(file_limit_);
  tab_order_.push_back(indent);
  tab_order_.push_back(remember);
  return rows;
}

void OptionsDialogWindow::LayOut(const DialogUnits& units, QGridLayout* boxes,
                                 QPushButton* remove, QPushButton* ok,
                                 QPushButton* cancel, QHBoxLayout* skip_row,
                                 QGridLayout* walk_rows) {
  const int button_width = std::max(ok->minimumWidth(), cancel->minimumWidth());
  ok->setMinimumWidth(button_width);
  cancel->setMinimumWidth(button_width);

  auto* extensions = new QHBoxLayout;
  extensions->setSpacing(units.dx(12));
  extensions->addWidget(combo_, 1);
  extensions->addWidget(remove);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(units.dx(7), units.dy(5), units.dx(7),
                             units.dy(6));
  layout->setSpacing(units.dy(6));
  layout->addLayout(boxes);
  layout->addSpacing(units.dy(2));
  layout->addLayout(extensions);
  layout->addLayout(skip_row);
  layout->addLayout(walk_rows);
  layout->addSpacing(units.dy(2));
  layout->addWidget(button_box_);
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

// An id that is no check box reads as unchecked.
int OptionsDialogWindow::GetCheck(int id) const {
  auto found = checks_.find(id);
  return found != checks_.end() && found->second->isChecked() ? BST_CHECKED
                                                              : BST_UNCHECKED;
}

// Any state but BST_CHECKED clears the box; an unknown id is ignored.
void OptionsDialogWindow::SetCheck(int id, int state) {
  auto found = checks_.find(id);
  if (found != checks_.end()) found->second->setChecked(state == BST_CHECKED);
}

int OptionsDialogWindow::AddString(int id, std::string_view text) {
  QComboBox* box = Combo(id);
  if (!box) return CB_ERR;
  // Qt selects the first entry of an empty list; the list only appends.
  QSignalBlocker block(box);
  const int selection = box->currentIndex();
  const QString edit_text = box->currentText();
  // The levels' "all" in the user's language; the procedure reads its index.
  const QString shown =
      id == kLevelsBox && text == kAllLevels ? tr("all") : FromUtf8(text);
  box->addItem(shown,
               QByteArray(text.data(), static_cast<qsizetype>(text.size())));
  if (box->currentIndex() != selection) {
    box->setCurrentIndex(selection);
    box->setEditText(edit_text);
  }
  return box->count() - 1;
}

// Returns false and changes nothing for a wrong id or an index outside the list.
bool OptionsDialogWindow::DeleteString(int id, int index) {
  QComboBox* box = Combo(id);
  if (!box || index < 0 || index >= box->count()) return false;
  // Qt would select a neighbour and show its text; the edit field keeps
  // what the user sees, and a deleted selection leaves none.
  QSignalBlocker block(box);
  const int selection = box->currentIndex();
  const QString edit_text = box->currentText();
  box->removeItem(index);
  // Entries after the deleted one move up, and the selection follows its entry. With entry 3
  // selected, deleting 1 selects 2, deleting 5 leaves 3, and deleting 3 itself selects nothing.
  box->setCurrentIndex(selection == index  ? -1
                       : selection > index ? selection - 1
                                           : selection);
  // Last, because setting the index has replaced the text.
  box->setEditText(edit_text);
  return true;
}

int OptionsDialogWindow::GetCount(int id) const {
  QComboBox* box = Combo(id);
  return box ? box->count() : 0;
}

int OptionsDialogWindow::GetCurSel(int id) const {
  QComboBox* box = Combo(id);
  return box && box->currentIndex() >= 0 ? box->currentIndex() : CB_ERR;
}

// An index outside the list, such as -1, clears both the selection and the edit field, typed text
// included, and returns false.
bool OptionsDialogWindow::SetCurSel(int id, int index) {
  QComboBox* box = Combo(id);
  if (!box) return false;
  QSignalBlocker block(box);
  const bool valid = index >= 0 && index < box->count();
  box->setCurrentIndex(valid ? index : -1);
  if (!valid) box->setEditText(QString());
  return valid;
}

std::optional<std::string> OptionsDialogWindow::GetLBText(int id,
                                                          int index) const {
  QComboBox* box = Combo(id);
  if (!box || index < 0 || index >= box->count()) return std::nullopt;
  // The bytes the entry was made from, even where they are not UTF-8.
  QByteArray bytes = box->itemData(index).toByteArray();
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

std::string OptionsDialogWindow::GetText(int id) const {
  if (QLineEdit* edit = Edit(id)) {
    const QByteArray text = edit->text().toUtf8();
    return std::string(text.constData(), static_cast<std::size_t>(text.size()));
  }
  QComboBox* box = Combo(id);
  if (!box) return std::string();
  // An entry chosen from the list reads back as its own bytes: a stored name
  // that is not UTF-8 shows with replacement characters, and those must not
  // stand for it when it is removed or used.
  const int index = box->currentIndex();
  if (index >= 0 && box->itemText(index) == box->currentText()) {
    return *GetLBText(id, index);
  }
  QByteArray text = box->currentText().toUtf8();
  return std::string(text.constData(), static_cast<std::size_t>(text.size()));
}

void OptionsDialogWindow::SetText(int id, std::string_view text) {
  if (QLineEdit* edit = Edit(id)) {
    edit->setText(FromUtf8(text));
  } else if (QComboBox* box = Combo(id)) {
    QSignalBlocker block(box);
    box->setEditText(FromUtf8(text));
  }
}

void OptionsDialogWindow::SetEditSel(int id, int start, int end) {
  QComboBox* box = Combo(id);
  if (!box || !box->lineEdit()) return;
  QLineEdit* edit = box->lineEdit();
  const int length = static_cast<int>(edit->text().size());
  start = std::clamp(start, 0, length);
  end = end < 0 ? length : std::clamp(end, start, length);
  edit->setSelection(start, end - start);
}

// Knows Esc and Enter alone; another key, or an id already in use, returns false. Enter needs two
// shortcuts because Qt tells the main key from the one on the keypad.
bool OptionsDialogWindow::RegisterHotKey(int hot_key_id, int virtual_key) {
  if (hot_keys_.count(hot_key_id)) return false;
  std::vector<Qt::Key> keys;
  if (virtual_key == VK_ESCAPE) keys = {Qt::Key_Escape};
  if (virtual_key == VK_RETURN) keys = {Qt::Key_Return, Qt::Key_Enter};
  if (keys.empty()) return false;
  // Indexing creates the map entry, so it waits until the key is known to be supported; a refused
  // id stays free.
  std::vector<QShortcut*>& shortcuts = hot_keys_[hot_key_id];
  for (Qt::Key key : keys) {
    // Bound to this window alone, so no other program loses the key.
    auto* shortcut = new QShortcut(QKeySequence(key), this);
    shortcut->setContext(Qt::WindowShortcut);
    // Holding the key down counts as one press.
    shortcut->setAutoRepeat(false);
    connect(shortcut, &QShortcut::activated, this,
            [this, hot_key_id] { procedure_.OnHotKey(*this, hot_key_id); });
    shortcuts.push_back(shortcut);
  }
  return true;
}

bool OptionsDialogWindow::UnregisterHotKey(int hot_key_id) {
  auto found = hot_keys_.find(hot_key_id);
  if (found == hot_keys_.end()) return false;
  // The key may be the one being handled now: let it finish first.
  for (QShortcut* shortcut : found->second) {
    // Deletion waits for the event loop, so the shortcut is disabled now to keep it from firing in
    // between.
    shortcut->setEnabled(false);
    shortcut->deleteLater();
  }
  // Frees the id at once, so it can be registered again before the old shortcuts are gone.
  hot_keys_.erase(found);
  return true;
}

// The first result stands; later calls do nothing. The flag is set before done so that a close
// event arriving from then on no longer reaches the procedure.
void OptionsDialogWindow::EndDialog(std::intptr_t result) {
  if (ended_) return;
  ended_ = true;
  done(static_cast<int>(result));
}

// Refusing the event keeps the window open until the procedure calls EndDialog, so OnClose decides
// whether the dialog closes.
void OptionsDialogWindow::closeEvent(QCloseEvent* event) {
  event->ignore();
  if (!ended_) procedure_.OnClose(*this);
}

}  // namespace

// Blocks until the dialog ends and returns the result given to EndDialog, or -1 for a resource id
// it doesn't know.
std::intptr_t RunDialogResource(QWidget* owner, int resource_id,
                                DialogProcedure& procedure) {
  if (resource_id == kDetailsDialogResource) {
    return RunDetailsDialogWindow(owner, procedure);
  }
  if (resource_id != kOptionsDialogResource) return -1;
  OptionsDialogWindow dialog(owner, procedure);
  // The controls all exist by now, so the procedure can fill them before the window is shown.
  procedure.OnInitDialog(dialog);
  // exec must not run after an early end: it would show the window and wait, while EndDialog
  // ignores every call after the first.
  if (dialog.Ended()) return dialog.result();
  return dialog.exec();
}

}  // namespace tabulon::ui
