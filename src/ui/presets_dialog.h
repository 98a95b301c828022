// File > Presets: the presets by name, to use one, save the current
// settings as one, rename and delete them.
#ifndef TABULON_UI_PRESETS_DIALOG_H_
#define TABULON_UI_PRESETS_DIALOG_H_

#include <QDialog>
#include <string>

#include "state/app.h"

class QLineEdit;
class QListWidget;
class QPushButton;

namespace tabulon::ui {

class PresetsDialog : public QDialog {
  Q_OBJECT

 public:
  PresetsDialog(App& app, std::string presets_folder, QWidget* parent);

  QListWidget* list() const { return list_; }
  QLineEdit* name() const { return name_; }

 private:
  // Lists the presets anew, `select` chosen when it is there.
  void Refresh(const QString& select);
  QString Chosen() const;
  void Use();
  void SaveCurrent();
  void Rename();
  void Delete();
  void Tell(const std::string& text);

  App& app_;
  std::string folder_;
  QListWidget* list_ = nullptr;
  QLineEdit* name_ = nullptr;
};

}  // namespace tabulon::ui

#endif  // TABULON_UI_PRESETS_DIALOG_H_
