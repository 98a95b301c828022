#include "ui/presets_dialog.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/app_settings.h"
#include "settings/settings_store.h"
#include "ui/qt_dialogs.h"

namespace tabulon::ui {

PresetsDialog::PresetsDialog(App& app, std::string presets_folder,
                             QWidget* parent)
    : QDialog(parent, kDialogFrame),
      app_(app),
      folder_(std::move(presets_folder)) {
  setWindowTitle(tr("Presets"));
  list_ = new QListWidget(this);
  list_->setObjectName("presets");
  name_ = new QLineEdit(this);
  name_->setObjectName("name");
  name_->setPlaceholderText(tr("A name for Save Current or Rename"));
  auto* name_label = new QLabel(tr("&Name:"), this);
  name_label->setBuddy(name_);

  const auto button = [this](const char* caption, const char* object,
                             void (PresetsDialog::*action)()) {
    auto* made = new QPushButton(tr(caption), this);
    made->setObjectName(object);
    made->setAutoDefault(false);
    connect(made, &QPushButton::clicked, this, action);
    return made;
  };
  QPushButton* use = button(QT_TR_NOOP("&Use"), "use", &PresetsDialog::Use);
  use->setToolTip(
      tr("Set every option, font, detail and page setup the preset "
         "holds, and list again."));
  QPushButton* save =
      button(QT_TR_NOOP("&Save Current"), "save", &PresetsDialog::SaveCurrent);
  save->setToolTip(
      tr("Keep the settings as they are now under the name given."));
  QPushButton* rename =
      button(QT_TR_NOOP("&Rename"), "rename", &PresetsDialog::Rename);
  QPushButton* remove =
      button(QT_TR_NOOP("&Delete"), "delete", &PresetsDialog::Delete);
  auto* buttons = new QVBoxLayout;
  for (QPushButton* each : {use, save, rename, remove})
    buttons->addWidget(each);
  buttons->addStretch(1);

  auto* close = new QDialogButtonBox(QDialogButtonBox::Close, this);
  connect(close, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(list_, &QListWidget::itemDoubleClicked, this, &PresetsDialog::Use);
  connect(list_, &QListWidget::currentTextChanged, name_, &QLineEdit::setText);

  auto* grid = new QGridLayout(this);
  grid->addWidget(list_, 0, 0, 1, 2);
  grid->addLayout(buttons, 0, 2);
  grid->addWidget(name_label, 1, 0);
  grid->addWidget(name_, 1, 1);
  grid->addWidget(close, 2, 0, 1, 3);
  grid->setColumnStretch(1, 1);
  Refresh({});
}

void PresetsDialog::Refresh(const QString& select) {
  list_->clear();
  for (const std::string& name : ListPresets(app_.fs, folder_)) {
    list_->addItem(QString::fromStdString(name));
  }
  const QList<QListWidgetItem*> found =
      list_->findItems(select, Qt::MatchExactly);
  list_->setCurrentRow(found.isEmpty() ? 0 : list_->row(found.front()));
}

QString PresetsDialog::Chosen() const {
  QListWidgetItem* item = list_->currentItem();
  return item != nullptr ? item->text() : QString();
}

void PresetsDialog::Tell(const std::string& text) {
  app_.dialogs.ShowError(tr("Presets").toStdString(), text);
}

void PresetsDialog::Use() {
  const QString chosen = Chosen();
  if (chosen.isEmpty()) return;
  std::string told;
  for (const std::string& message :
       UsePreset(app_, folder_, chosen.toStdString())) {
    told += (told.empty() ? "" : "\n") + message;
  }
  if (!told.empty()) Tell(told);
}

void PresetsDialog::SaveCurrent() {
  const std::string name = name_->text().toStdString();
  if (std::optional<std::string> error =
          SaveCurrentAsPreset(app_, folder_, name)) {
    Tell(*error);
    return;
  }
  Refresh(name_->text());
}

void PresetsDialog::Rename() {
  const QString chosen = Chosen();
  if (chosen.isEmpty()) return;
  if (std::optional<std::string> error = RenamePreset(
          folder_, chosen.toStdString(), name_->text().toStdString())) {
    Tell(*error);
    return;
  }
  Refresh(name_->text());
}

void PresetsDialog::Delete() {
  const QString chosen = Chosen();
  if (chosen.isEmpty() ||
      !app_.dialogs.AskYesNo(
          tr("Presets").toStdString(),
          tr("Delete the preset \"%1\"?").arg(chosen).toStdString())) {
    return;
  }
  if (std::optional<std::string> error =
          DeletePreset(folder_, chosen.toStdString())) {
    Tell(*error);
  }
  Refresh({});
}

}  // namespace tabulon::ui
