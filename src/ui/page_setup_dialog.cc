#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

#include "output/page_layout.h"
#include "qt_listing/qt_conversions.h"
#include "ui/platform_dialogs.h"
#include "ui/qt_dialogs.h"

namespace tabulon::ui {

bool RunPageSetupDialog(QWidget* owner, PageSetup& setup,
                        std::string_view default_title) {
  QDialog dialog(owner, kDialogFrame);
  dialog.setObjectName(QStringLiteral("pageSetupDialog"));
  dialog.setWindowTitle(
      QCoreApplication::translate("PageSetupDialog", "Page Setup"));

  auto* columns = new QSpinBox(&dialog);
  columns->setObjectName(QStringLiteral("columns"));
  columns->setRange(1, kMaxColumns);
  columns->setValue(setup.columns);
  auto* heading = new QCheckBox(
      QCoreApplication::translate("PageSetupDialog",
                                  "&Heading on each page: title and date"),
      &dialog);
  heading->setObjectName(QStringLiteral("heading"));
  heading->setChecked(setup.heading);
  auto* title = new QLineEdit(QString::fromStdString(setup.title), &dialog);
  title->setObjectName(QStringLiteral("title"));
  // An empty title stands for the first listed folder's name.
  title->setPlaceholderText(
      default_title.empty()
          ? QCoreApplication::translate("PageSetupDialog",
                                        "the first listed folder's name")
          : FromUtf8(default_title));
  title->setEnabled(setup.heading);
  QObject::connect(heading, &QCheckBox::toggled, title, &QWidget::setEnabled);
  auto* numbers = new QCheckBox(
      QCoreApplication::translate("PageSetupDialog",
                                  "Page &numbers: \"Page N of M\" at the foot"),
      &dialog);
  numbers->setObjectName(QStringLiteral("pageNumbers"));
  numbers->setChecked(setup.page_numbers);
  auto* paper = new QComboBox(&dialog);
  paper->setObjectName(QStringLiteral("paper"));
  paper->addItem(
      QCoreApplication::translate("PageSetupDialog", "The printer's own"));
  paper->addItem(QCoreApplication::translate("PageSetupDialog", "A4"));
  paper->addItem(QCoreApplication::translate("PageSetupDialog", "Letter"));
  // The names the settings and tabulon-list's --paper use.
  const QString papers[] = {QString(), QStringLiteral("a4"),
                            QStringLiteral("letter")};
  for (int i = 0; i < paper->count(); ++i) paper->setItemData(i, papers[i]);
  paper->setCurrentIndex(
      std::max(0, paper->findData(QString::fromStdString(setup.paper))));

  auto* form = new QFormLayout;
  auto* columns_label = new QLabel(
      QCoreApplication::translate("PageSetupDialog", "&Columns per page:"));
  columns_label->setBuddy(columns);
  form->addRow(columns_label, columns);
  form->addRow(heading);
  auto* title_label =
      new QLabel(QCoreApplication::translate("PageSetupDialog", "&Title:"));
  title_label->setBuddy(title);
  form->addRow(title_label, title);
  form->addRow(numbers);
  auto* paper_label =
      new QLabel(QCoreApplication::translate("PageSetupDialog", "&Paper:"));
  paper_label->setBuddy(paper);
  form->addRow(paper_label, paper);
  auto* buttons = new QDialogButtonBox(
      QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog,
                   &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog,
                   &QDialog::reject);
  auto* layout = new QVBoxLayout(&dialog);
  layout->addLayout(form);
  layout->addWidget(buttons);
  // Nothing in it grows: a size of its own, and no maximize.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  if (dialog.exec() != QDialog::Accepted) return false;
  setup.columns = columns->value();
  setup.heading = heading->isChecked();
  setup.title = title->text().toStdString();
  setup.page_numbers = numbers->isChecked();
  setup.paper = paper->currentData().toString().toStdString();
  return true;
}

}  // namespace tabulon::ui
