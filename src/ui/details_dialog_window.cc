// Dialog 1002, the Details dialog, built from Qt widgets that serve its
// procedure as the controls port.
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <map>

#include "options/details_dialog.h"
#include "platform/dialog_procedure.h"
#include "ui/platform_dialogs.h"
#include "ui/qt_dialogs.h"

namespace tabulon::ui {
namespace {

// The captions the dialog's procedure names are English; shown translated.
QString Translated(const char* text) {
  return QCoreApplication::translate("DetailsDialog", text);
}

class DetailsDialogWindow : public QDialog, public DialogControls {
 public:
  DetailsDialogWindow(QWidget* owner, DialogProcedure& procedure);

  bool Ended() const { return ended_; }

  int GetCheck(int id) const override {
    auto found = checks_.find(id);
    return found != checks_.end() && found->second->isChecked() ? BST_CHECKED
                                                                : BST_UNCHECKED;
  }
  void SetCheck(int id, int state) override {
    auto found = checks_.find(id);
    if (found != checks_.end()) found->second->setChecked(state == BST_CHECKED);
  }
  // Two drop-down lists, filled once.
  int AddString(int id, std::string_view text) override {
    QComboBox* box = Combo(id);
    if (!box) return CB_ERR;
    // Shown in the user's language; the procedure reads the index alone.
    box->addItem(Translated(std::string(text).c_str()));
    return box->count() - 1;
  }
  bool DeleteString(int, int) override { return false; }
  int GetCount(int id) const override {
    QComboBox* box = Combo(id);
    return box ? box->count() : 0;
  }
  int GetCurSel(int id) const override {
    QComboBox* box = Combo(id);
    return box && box->currentIndex() >= 0 ? box->currentIndex() : CB_ERR;
  }
  bool SetCurSel(int id, int index) override {
    QComboBox* box = Combo(id);
    if (!box || index < 0 || index >= box->count()) return false;
    box->setCurrentIndex(index);
    return true;
  }
  std::optional<std::string> GetLBText(int id, int index) const override {
    QComboBox* box = Combo(id);
    if (!box || index < 0 || index >= box->count()) return std::nullopt;
    return box->itemText(index).toStdString();
  }
  std::string GetText(int) const override { return std::string(); }
  void SetText(int, std::string_view) override {}
  void SetEditSel(int, int, int) override {}
  // Esc and Enter are the dialog's own: Cancel and OK.
  bool RegisterHotKey(int, int) override { return false; }
  bool UnregisterHotKey(int) override { return false; }
  void EndDialog(std::intptr_t result) override {
    if (ended_) return;
    ended_ = true;
    done(static_cast<int>(result));
  }

 protected:
  // Qt must not close the window itself: the event is ignored, and the dialog goes only if the
  // procedure calls EndDialog.
  void closeEvent(QCloseEvent* event) override {
    event->ignore();
    if (!ended_) procedure_.OnClose(*this);
  }
  // Esc lands here. QDialog::reject is not called, so Esc takes the same route as the close box.
  void reject() override {
    if (!ended_) procedure_.OnClose(*this);
  }

 private:
  QCheckBox* AddBox(int id, const char* caption) {
    auto* box = new QCheckBox(Translated(caption), this);
    box->setObjectName(QString::number(id));
    checks_[id] = box;
    connect(box, &QCheckBox::clicked, this,
            [this, id] { procedure_.OnCommand(*this, id, BN_CLICKED); });
    return box;
  }

  QComboBox* Combo(int id) const {
    auto found = combos_.find(id);
    return found != combos_.end() ? found->second : nullptr;
  }
  QComboBox* AddCombo(int id, const char* accessible_name) {
    auto* box = new QComboBox(this);
    box->setObjectName(QString::number(id));
    box->setAccessibleName(Translated(accessible_name));
    combos_[id] = box;
    return box;
  }

  DialogProcedure& procedure_;
  std::map<int, QCheckBox*> checks_;
  std::map<int, QComboBox*> combos_;
  bool ended_ = false;
};

DetailsDialogWindow::DetailsDialogWindow(QWidget* owner,
                                         DialogProcedure& procedure)
    // A small caption with a close box alone.
    : QDialog(owner, kToolFrame), procedure_(procedure) {
  setObjectName("DetailsDialog");
  setWindowTitle(Translated(QT_TRANSLATE_NOOP("DetailsDialog", "Details")));

  // Two columns: the tags, then what every file has.
  auto* boxes = new QGridLayout;
  int index = 0;
  for (const DetailBox& detail : kDetailBoxes) {
    boxes->addWidget(AddBox(detail.id, detail.caption), index % 4, index / 4);
    ++index;
  }
  boxes->addWidget(AddBox(kTitleFromTagsBox, kTitleFromTagsCaption), 4, 0);
  boxes->addWidget(AddBox(kTotalsBox, kTotalsCaption), 4, 1);
  // Sub-tree totals need Totals; the box says so by being usable only then.
  QCheckBox* totals = checks_[kTotalsBox];
  QCheckBox* sub_tree = AddBox(kSubTreeTotalsBox, kSubTreeTotalsCaption);
  boxes->addWidget(sub_tree, 5, 1);
  connect(totals, &QCheckBox::toggled, sub_tree, &QCheckBox::setEnabled);
  sub_tree->setEnabled(false);

  auto* order = new QGridLayout;
  auto* sort_label = new QLabel(
      Translated(QT_TRANSLATE_NOOP("DetailsDialog", "&Sort by:")), this);
  QComboBox* sort_by =
      AddCombo(kSortByBox, QT_TRANSLATE_NOOP("DetailsDialog", "Sort by"));
  sort_label->setBuddy(sort_by);
  order->addWidget(sort_label, 0, 0);
  order->addWidget(sort_by, 0, 1);
  order->addWidget(AddBox(kSortDescendingBox, kSortDescendingCaption), 0, 2);
  auto* sizes_label = new QLabel(
      Translated(QT_TRANSLATE_NOOP("DetailsDialog", "Si&zes:")), this);
  QComboBox* sizes =
      AddCombo(kSizesBox, QT_TRANSLATE_NOOP("DetailsDialog", "Sizes"));
  sizes_label->setBuddy(sizes);
  order->addWidget(sizes_label, 1, 0);
  order->addWidget(sizes, 1, 1);
  order->setColumnStretch(3, 1);

  // Through a button box, so the platform's order and icons hold.
  auto* buttons = new QDialogButtonBox(this);
  auto make_button = [&](int id, QDialogButtonBox::StandardButton standard,
                         const char* caption) {
    QPushButton* button = buttons->addButton(standard);
    button->setText(Translated(caption));
    button->setObjectName(QString::number(id));
    connect(button, &QPushButton::clicked, this,
            [this, id] { procedure_.OnCommand(*this, id, BN_CLICKED); });
    return button;
  };
  make_button(kDetailsOkButton, QDialogButtonBox::Ok,
              QT_TRANSLATE_NOOP("DetailsDialog", "OK"))
      ->setDefault(true);
  make_button(kDetailsCancelButton, QDialogButtonBox::Cancel,
              QT_TRANSLATE_NOOP("DetailsDialog", "Cancel"));

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(boxes);
  layout->addLayout(order);
  layout->addWidget(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

}  // namespace

std::intptr_t RunDetailsDialogWindow(QWidget* owner,
                                     DialogProcedure& procedure) {
  DetailsDialogWindow dialog(owner, procedure);
  // Runs before the window is shown, so the boxes already have their states when it appears.
  procedure.OnInitDialog(dialog);
  // The procedure may end the dialog while initialising. exec() would then show it with ended_
  // already set, and neither EndDialog nor the close box could shut it.
  if (dialog.Ended()) return dialog.result();
  return dialog.exec();
}

}  // namespace tabulon::ui
