// Dialog 1002, the Details dialog, built from Qt widgets that serve its
// procedure as the controls port.
#include <QCheckBox>
#include <QCloseEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <map>

#include "options/details_dialog.h"
#include "platform/dialog_procedure.h"
#include "ui/platform_dialogs.h"
#include "ui/qt_dialogs.h"

namespace tabulon::ui {
namespace {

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
  // No list box here.
  int AddString(int, std::string_view) override { return CB_ERR; }
  bool DeleteString(int, int) override { return false; }
  int GetCount(int) const override { return 0; }
  int GetCurSel(int) const override { return CB_ERR; }
  bool SetCurSel(int, int) override { return false; }
  std::optional<std::string> GetLBText(int, int) const override {
    return std::nullopt;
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
  void closeEvent(QCloseEvent* event) override {
    event->ignore();
    if (!ended_) procedure_.OnClose(*this);
  }
  void reject() override {
    if (!ended_) procedure_.OnClose(*this);
  }

 private:
  QCheckBox* AddBox(int id, const char* caption) {
    auto* box = new QCheckBox(QString::fromUtf8(caption), this);
    box->setObjectName(QString::number(id));
    checks_[id] = box;
    connect(box, &QCheckBox::clicked, this,
            [this, id] { procedure_.OnCommand(*this, id, BN_CLICKED); });
    return box;
  }

  DialogProcedure& procedure_;
  std::map<int, QCheckBox*> checks_;
  bool ended_ = false;
};

DetailsDialogWindow::DetailsDialogWindow(QWidget* owner,
                                         DialogProcedure& procedure)
    // A small caption with a close box alone.
    : QDialog(owner, kToolFrame), procedure_(procedure) {
  setObjectName("DetailsDialog");
  setWindowTitle("Details");

  // Two columns: the tags, then what every file has.
  auto* boxes = new QGridLayout;
  int index = 0;
  for (const DetailBox& detail : kDetailBoxes) {
    boxes->addWidget(AddBox(detail.id, detail.caption), index % 4, index / 4);
    ++index;
  }
  boxes->addWidget(AddBox(kTitleFromTagsBox, kTitleFromTagsCaption), 4, 0);
  boxes->addWidget(AddBox(kTotalsBox, kTotalsCaption), 4, 1);

  // Through a button box, so the platform's order and icons hold.
  auto* buttons = new QDialogButtonBox(this);
  auto make_button = [&](int id, QDialogButtonBox::StandardButton standard,
                         const char* caption) {
    QPushButton* button = buttons->addButton(standard);
    button->setText(caption);
    button->setObjectName(QString::number(id));
    connect(button, &QPushButton::clicked, this,
            [this, id] { procedure_.OnCommand(*this, id, BN_CLICKED); });
    return button;
  };
  make_button(kDetailsOkButton, QDialogButtonBox::Ok, "OK")->setDefault(true);
  make_button(kDetailsCancelButton, QDialogButtonBox::Cancel, "Cancel");

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(boxes);
  layout->addWidget(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

}  // namespace

std::intptr_t RunDetailsDialogWindow(QWidget* owner,
                                     DialogProcedure& procedure) {
  DetailsDialogWindow dialog(owner, procedure);
  procedure.OnInitDialog(dialog);
  if (dialog.Ended()) return dialog.result();
  return dialog.exec();
}

}  // namespace tabulon::ui
