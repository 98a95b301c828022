// The node menu's "Compare With Disc..." and "Compare With Catalog...": a
// catalog compared with its disc, a folder or another catalog, the changes
// shown in the listing pane as a listing.
#include <QButtonGroup>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "catalog/catalog_compare.h"
#include "platform/sqlite/sqlite_catalog_store.h"
#include "tree/folder_tree.h"
#include "tree/open_folders.h"
#include "ui/main_window.h"

namespace tabulon::ui {
namespace {

QString Text(const std::string& bytes) {
  return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

void AddOkAndCancel(QDialog& dialog, QFormLayout& form) {
  auto* buttons = new QDialogButtonBox(
      QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  form.addRow(buttons);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog,
                   &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog,
                   &QDialog::reject);
}

// Asks what the catalog `name` is compared with: a folder (`folder` first,
// `note` saying where that is), or one of the `others` catalogs.
std::optional<CompareTarget> AskDiscTarget(
    QWidget* owner, const std::string& name, const std::string& folder,
    const QString& note, const std::vector<std::string>& others) {
  QDialog dialog(owner);
  dialog.setWindowTitle(MainWindow::tr("Compare With Disc"));
  auto* form = new QFormLayout(&dialog);
  form->addRow(new QLabel(
      MainWindow::tr("Compare the catalog '%1' with:").arg(Text(name)),
      &dialog));
  auto* disc = new QRadioButton(MainWindow::tr("The &disc or folder"), &dialog);
  disc->setObjectName(QStringLiteral("disc"));
  disc->setChecked(true);
  auto* folder_edit = new QLineEdit(Text(folder), &dialog);
  folder_edit->setObjectName(QStringLiteral("folder"));
  folder_edit->setMinimumWidth(320);
  auto* browse = new QPushButton(MainWindow::tr("&Browse..."), &dialog);
  browse->setAutoDefault(false);
  auto* folder_row = new QHBoxLayout;
  folder_row->addWidget(folder_edit, 1);
  folder_row->addWidget(browse);
  form->addRow(disc);
  form->addRow(folder_row);
  auto* where = new QLabel(note, &dialog);
  where->setObjectName(QStringLiteral("note"));
  where->setWordWrap(true);
  form->addRow(where);
  auto* other = new QRadioButton(MainWindow::tr("Another &catalog"), &dialog);
  other->setObjectName(QStringLiteral("other"));
  auto* catalogs = new QComboBox(&dialog);
  catalogs->setObjectName(QStringLiteral("catalog"));
  for (const std::string& each : others) catalogs->addItem(Text(each));
  if (!others.empty()) {
    form->addRow(other);
    form->addRow(catalogs);
  } else {
    other->hide();
    catalogs->hide();
  }
  AddOkAndCancel(dialog, *form);
  QObject::connect(browse, &QPushButton::clicked, &dialog, [&] {
    const QString chosen = QFileDialog::getExistingDirectory(
        &dialog, MainWindow::tr("Compare With Disc"), folder_edit->text(),
        QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
    if (!chosen.isEmpty()) {
      folder_edit->setText(chosen);
      disc->setChecked(true);
    }
  });
  // Choosing in a row picks its kind.
  QObject::connect(folder_edit, &QLineEdit::textEdited, disc,
                   [disc] { disc->setChecked(true); });
  QObject::connect(catalogs, &QComboBox::activated, other,
                   [other] { other->setChecked(true); });
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  CompareTarget target;
  if (other->isChecked()) {
    target.catalog = catalogs->currentText().toStdString();
  } else {
    target.folder = ResolveFolder(folder_edit->text().toStdString());
  }
  return target;
}

// Asks which of the `names` catalogs the drive is compared with.
std::optional<std::string> AskCatalogName(
    QWidget* owner, const std::string& drive,
    const std::vector<std::string>& names) {
  QDialog dialog(owner);
  dialog.setWindowTitle(MainWindow::tr("Compare With Catalog"));
  auto* form = new QFormLayout(&dialog);
  form->addRow(new QLabel(
      MainWindow::tr("Compare %1 with the catalog:").arg(Text(drive)),
      &dialog));
  auto* catalogs = new QComboBox(&dialog);
  catalogs->setObjectName(QStringLiteral("catalog"));
  for (const std::string& name : names) catalogs->addItem(Text(name));
  form->addRow(MainWindow::tr("&Catalog:"), catalogs);
  AddOkAndCancel(dialog, *form);
  if (dialog.exec() != QDialog::Accepted || catalogs->count() == 0) {
    return std::nullopt;
  }
  return catalogs->currentText().toStdString();
}

std::vector<std::string> CatalogNames(CatalogSession& session) {
  std::vector<std::string> names;
  for (const CatalogInfo& info : session.Catalogs()) names.push_back(info.name);
  return names;
}

// A read session of the catalogs file, and the facts of one catalog in it.
struct CatalogRead {
  std::unique_ptr<CatalogStore> store;
  std::unique_ptr<CatalogSession> session;
  CatalogInfo info;
};

CatalogRead ReadCatalog(const std::string& file, const std::string& name) {
  CatalogRead read;
  read.store = OpenSqliteCatalogStore(file, false);
  read.session = read.store->Begin(CatalogStore::Access::kRead);
  const std::optional<CatalogInfo> info = read.session->Find(name);
  if (!info) {
    throw CatalogError(MainWindow::tr("There is no catalog named '%1'.")
                           .arg(Text(name))
                           .toStdString());
  }
  read.info = *info;
  return read;
}

}  // namespace

void MainWindow::CompareWithDisc() {
  const TreeItem node = app_->tree_state.CurrentNode;
  if (node == kNullItem || CatalogOf(*app_, node) != node) return;
  const std::string name = app_->tree.GetText(node);
  std::optional<CompareTarget> target;
  try {
    CatalogRead read = ReadCatalog(catalogs_file_, name);
    const CatalogInfo* info = &read.info;
    std::string how;
    std::string folder = FindCatalogDisc(*info, how);
    const QString note =
        folder.empty()
            ? tr("Its disc is not here; it was at %1.").arg(Text(info->root))
            : tr("Its disc is here, %1.").arg(Text(how));
    if (folder.empty()) folder = info->root;
    std::vector<std::string> others = CatalogNames(*read.session);
    std::erase(others, name);
    read.session.reset();
    target = AskDiscTarget(this, name, folder, note, others);
  } catch (const CatalogError& error) {
    app_->dialogs.ShowError(kProgramName, error.what());
    return;
  }
  if (target) ShowComparison(name, *target);
}

void MainWindow::CompareWithCatalog() {
  const TreeItem node = app_->tree_state.CurrentNode;
  if (node == kNullItem || IsTopNode(app_->tree_state, node) ||
      CatalogOf(*app_, node) != kNullItem ||
      app_->tree.GetNextItem(node, Relation::kParent) !=
          app_->tree_state.RootNode) {
    return;
  }
  std::string drive = FolderPathOf(*app_, node);
  if (drive.empty() || drive.back() != '/') drive += '/';
  std::optional<std::string> name;
  CompareTarget target;
  try {
    std::unique_ptr<CatalogStore> store =
        OpenSqliteCatalogStore(catalogs_file_, false);
    std::vector<std::string> names =
        CatalogNames(*store->Begin(CatalogStore::Access::kRead));
    name = AskCatalogName(this, drive, names);
    if (!name) return;
    store.reset();
    const CatalogInfo info = ReadCatalog(catalogs_file_, *name).info;
    target.folder = CatalogPlaceOnDrive(info, drive);
  } catch (const CatalogError& error) {
    app_->dialogs.ShowError(kProgramName, error.what());
    return;
  }
  ShowComparison(*name, target);
}

void MainWindow::ShowComparison(const std::string& name,
                                const CompareTarget& target) {
  std::optional<Diff> diff;
  std::string root;
  try {
    CatalogRead read = ReadCatalog(catalogs_file_, name);
    const CatalogInfo* info = &read.info;
    root = info->root;
    AudioTagReader* audio = app_->audio_tags == sources_.get()
                                ? sources_->LiveAudio()
                                : app_->audio_tags;
    // The disk itself, whichever source the tree read last; the walk
    // shows the progress window, whose Cancel stops it.
    diff = CompareCatalog(*read.session, *info, target, live_fs_, audio,
                          *app_->progress);
  } catch (const CatalogError& error) {
    app_->dialogs.ShowError(kProgramName, error.what());
    return;
  }
  // Cancelled: the listing stays as it was.
  if (!diff) return;
  const QString other = target.catalog.empty()
                            ? Text(target.folder)
                            : tr("the catalog '%1'").arg(Text(target.catalog));
  if (diff->entries.empty() && diff->unreadable.empty()) {
    QMessageBox box(
        QMessageBox::Information, QString::fromUtf8(kProgramName),
        tr("The catalog '%1' and %2 are the same.").arg(Text(name), other),
        QMessageBox::Ok, this);
    box.setWindowFlags(kDialogFrame);
    box.setTextFormat(Qt::PlainText);
    box.exec();
    return;
  }
  // A listing of its own, printed and saved as the listing is; the next
  // change of the marks or options puts the listing back.
  WriteDiffListing(app_->listing, *diff, root, app_->FolderStyle,
                   app_->ItemStyle);
  app_->listing.ClearModified();
  if (!diff->unreadable.empty()) {
    QString text =
        tr("These folders could not be read, so a difference may "
           "hide there:\n");
    for (const std::string& path : diff->unreadable) {
      text += QStringLiteral("\n") + Text(path);
    }
    app_->dialogs.ShowError(kProgramName, text.toStdString());
  }
}

}  // namespace tabulon::ui
