#include "ui/find_window.h"

#include <sys/stat.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <system_error>

#include "catalog/catalogs_file.h"
#include "catalog/found_records.h"
#include "platform/sqlite/sqlite_catalog_store.h"
#include "tree/folder_tree.h"
#include "tree/open_folders.h"
#include "ui/main_window.h"
#include "ui/pictures.h"
#include "ui/qt_dialogs.h"

namespace tabulon::ui {
namespace {

enum Column { kCatalog, kFolder, kName, kSize, kDate };

// A cell that sorts by a number, not by its text.
class NumberItem : public QTableWidgetItem {
 public:
  NumberItem(const QString& text, qlonglong number)
      : QTableWidgetItem(text), number_(number) {}
  bool operator<(const QTableWidgetItem& other) const override {
    const auto* that = dynamic_cast<const NumberItem*>(&other);
    return that != nullptr ? number_ < that->number_
                           : QTableWidgetItem::operator<(other);
  }

 private:
  qlonglong number_;
};

QString Text(const std::string& bytes) {
  return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// The names of the live drives under `root` that the matcher takes, as the
// tree shows them: hidden folders left out, links not followed, and the
// walk kept to the drive's own volume.
bool FindOnDrive(const std::string& root, const NameMatcher& matcher,
                 const FindRequest& request,
                 const std::function<bool(const FoundItem&)>& each) {
  namespace fs = std::filesystem;
  struct stat top {};
  if (stat(root.c_str(), &top) != 0) return true;
  std::error_code error;
  fs::recursive_directory_iterator it(
      root, fs::directory_options::skip_permission_denied, error);
  FoundItem item;
  item.catalog = root;
  item.live = true;
  for (; !error && it != fs::recursive_directory_iterator();
       it.increment(error)) {
    if (request.cancel->load(std::memory_order_relaxed)) return false;
    const fs::directory_entry& entry = *it;
    const std::string name = entry.path().filename().string();
    const bool folder = entry.is_directory(error) && !entry.is_symlink(error);
    if (folder) {
      struct stat here {};
      if (name.starts_with('.') || (lstat(entry.path().c_str(), &here) == 0 &&
                                    here.st_dev != top.st_dev)) {
        it.disable_recursion_pending();
        continue;
      }
    }
    if (folder ? !request.folders : !request.files) continue;
    if (!matcher.Matches(name)) continue;
    item.folder = entry.path().parent_path().string();
    if (item.folder.empty() || item.folder.back() != '/') item.folder += '/';
    item.name = name;
    item.is_folder = folder;
    item.size.reset();
    item.modified_ns = 0;
    struct stat status {};
    if (!folder && stat(entry.path().c_str(), &status) == 0) {
      item.size = static_cast<std::uint64_t>(status.st_size);
      item.modified_ns =
          static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1000000000 +
          status.st_mtim.tv_nsec;
    }
    if (!each(item)) return false;
  }
  return true;
}

// The folder a result is in the tree as: the folder found, or the one
// that holds the file found; a catalog's as the path it had when scanned.
std::string FolderOf(const FoundItem& item) {
  const std::string folder =
      item.is_folder ? item.folder + item.name : item.folder;
  return item.live ? ResolveFolder(folder) : folder;
}

}  // namespace

FindWindow::FindWindow(MainWindow& window, std::string catalogs_file)
    : QDialog(&window, kDialogFrame),
      window_(window),
      catalogs_file_(std::move(catalogs_file)) {
  setWindowTitle(tr("Find"));
  setModal(false);
  pattern_ = new QLineEdit(this);
  kinds_ = new QComboBox(this);
  kinds_->addItems({tr("Files"), tr("Folders"), tr("Files and folders")});
  catalogs_ = new QListWidget(this);
  catalogs_->setMaximumHeight(80);
  live_drives_ = new QCheckBox(tr("Include &live drives"), this);
  find_ = new QPushButton(tr("&Find"), this);
  stop_ = new QPushButton(tr("S&top"), this);
  list_folders_ = new QPushButton(tr("&List Result Folders"), this);
  save_results_ = new QPushButton(tr("&Save Results As..."), this);
  auto* close = new QPushButton(tr("Close"), this);
  // Enter in the table opens a result; it must not start another find.
  for (QPushButton* button :
       {find_, stop_, list_folders_, save_results_, close}) {
    button->setAutoDefault(false);
  }
  stop_->setEnabled(false);
  results_ = new QTableWidget(0, 5, this);
  results_->setHorizontalHeaderLabels({tr("Catalog or Drive"), tr("Folder"),
                                       tr("Name"), tr("Size"), tr("Date")});
  results_->setSelectionBehavior(QAbstractItemView::SelectRows);
  results_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  results_->setSortingEnabled(true);
  // In the order found until the user picks a column.
  results_->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
  results_->verticalHeader()->hide();
  results_->verticalHeader()->setDefaultSectionSize(
      results_->fontMetrics().height() + 6);
  results_->setWordWrap(false);
  results_->setTextElideMode(Qt::ElideMiddle);
  results_->horizontalHeader()->setStretchLastSection(true);
  // Widths a user may change; the folder gets the most, and no heading is
  // cut, in whatever language it is.
  for (const auto& [column, width] :
       {std::pair{kCatalog, 110}, {kFolder, 250}, {kName, 170}, {kSize, 70}}) {
    results_->setColumnWidth(
        column,
        std::max(width, results_->horizontalHeader()->sectionSizeHint(column)));
  }
  status_ = new QLabel(this);

  auto* form = new QFormLayout;
  form->addRow(tr("&Pattern:"), pattern_);
  form->addRow(tr("Fin&d:"), kinds_);
  form->addRow(tr("&Catalogs:"), catalogs_);
  form->addRow(QString(), live_drives_);
  auto* top_buttons = new QVBoxLayout;
  top_buttons->addWidget(find_);
  top_buttons->addWidget(stop_);
  top_buttons->addStretch();
  auto* top = new QHBoxLayout;
  top->addLayout(form, 1);
  top->addLayout(top_buttons);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(status_, 1);
  bottom->addWidget(list_folders_);
  bottom->addWidget(save_results_);
  bottom->addWidget(close);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(results_, 1);
  layout->addLayout(bottom);
  resize(720, 480);

  connect(pattern_, &QLineEdit::returnPressed, this, &FindWindow::StartFind);
  connect(find_, &QPushButton::clicked, this, &FindWindow::StartFind);
  connect(stop_, &QPushButton::clicked, this, &FindWindow::StopFind);
  connect(list_folders_, &QPushButton::clicked, this,
          &FindWindow::ListResultFolders);
  connect(save_results_, &QPushButton::clicked, this, &FindWindow::SaveResults);
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  connect(results_, &QTableWidget::itemActivated, this,
          [this](QTableWidgetItem* item) { OpenResult(item->row()); });

  ask_save_path = [this]() -> std::string {
    QString filter;
    QString path = QFileDialog::getSaveFileName(
        this, tr("Save Results As"), QString(),
        QStringLiteral("CSV (*.csv);;JSON (*.json)"), &filter);
    if (path.isEmpty()) return "";
    if (QFileInfo(path).suffix().isEmpty()) {
      path += filter.startsWith(QStringLiteral("JSON")) ? ".json" : ".csv";
    }
    return QFile::encodeName(path).toStdString();
  };
  ReadCatalogs();
}

FindWindow::~FindWindow() { StopFind(); }

void FindWindow::ShowAgain() {
  if (!Finding()) {
    // The catalogs the tree shows, from the file chosen last.
    if (!window_.catalogs_file().empty()) {
      catalogs_file_ = window_.catalogs_file();
    }
    ReadCatalogs();
  }
  show();
  raise();
  activateWindow();
  pattern_->setFocus();
  pattern_->selectAll();
}

void FindWindow::ReadCatalogs() {
  catalogs_->clear();
  std::error_code error;
  if (!std::filesystem::exists(catalogs_file_, error)) return;
  try {
    for (const CatalogInfo& info : OpenSqliteCatalogStore(catalogs_file_, false)
                                       ->Begin(CatalogStore::Access::kRead)
                                       ->Catalogs()) {
      auto* item = new QListWidgetItem(Text(info.name), catalogs_);
      item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
      item->setCheckState(Qt::Checked);
    }
  } catch (const CatalogError& failure) {
    status_->setText(QString::fromStdString(failure.what()));
  }
}

void FindWindow::StartFind() {
  StopFind();
  NameMatcher matcher;
  const std::string pattern = pattern_->text().toStdString();
  if (std::optional<std::string> error = matcher.Set({pattern})) {
    status_->setText(QString::fromStdString(*error));
    return;
  }
  results_->setRowCount(0);
  rows_.clear();
  FindRequest request;
  request.files = kinds_->currentIndex() != 1;
  request.folders = kinds_->currentIndex() != 0;
  request.cancel = &cancel_;
  bool in_catalogs = false;
  bool every_catalog = true;
  for (int i = 0; i < catalogs_->count(); ++i) {
    if (catalogs_->item(i)->checkState() == Qt::Checked) {
      in_catalogs = true;
      request.catalogs.push_back(catalogs_->item(i)->text().toStdString());
    } else {
      every_catalog = false;
    }
  }
  if (every_catalog) request.catalogs.clear();
  std::vector<std::string> drives;
  if (live_drives_->isChecked()) {
    const FileSystem& fs = window_.app().fs;
    for (const std::string& root : fs.LogicalDriveStrings()) {
      if (IsShownDrive(fs.GetDriveType(root))) drives.push_back(root);
    }
  }
  cancel_ = false;
  done_ = false;
  error_.clear();
  find_->setEnabled(false);
  stop_->setEnabled(true);
  status_->setText(tr("Finding..."));
  const int generation = ++generation_;
  worker_ = std::thread([this, matcher = std::move(matcher), request,
                         in_catalogs, drives, generation,
                         file = catalogs_file_] {
    const auto each = [&](const FoundItem& item) {
      std::lock_guard<std::mutex> lock(found_mutex_);
      found_.push_back(item);
      // The first of a batch calls the window; the rest wait with it.
      if (!posted_) {
        posted_ = true;
        QMetaObject::invokeMethod(
            this, [this] { TakeFound(); }, Qt::QueuedConnection);
      }
      return !cancel_.load(std::memory_order_relaxed);
    };
    std::error_code error;
    try {
      if (in_catalogs && std::filesystem::exists(file, error)) {
        std::unique_ptr<CatalogStore> store =
            OpenSqliteCatalogStore(file, false);
        std::unique_ptr<CatalogSession> session =
            store->Begin(CatalogStore::Access::kRead);
        FindInCatalogs(*session, request, matcher, each);
      }
    } catch (const CatalogError& failure) {
      std::lock_guard<std::mutex> lock(found_mutex_);
      error_ = failure.what();
    }
    for (const std::string& drive : drives) {
      if (!FindOnDrive(drive, matcher, request, each)) break;
    }
    done_ = true;
    QMetaObject::invokeMethod(
        this, [this, generation] { Finish(generation); }, Qt::QueuedConnection);
  });
}

void FindWindow::StopFind() {
  cancel_ = true;
  if (worker_.joinable()) worker_.join();
  done_ = true;
  find_->setEnabled(true);
  stop_->setEnabled(false);
}

void FindWindow::TakeFound() {
  std::vector<FoundItem> found;
  {
    std::lock_guard<std::mutex> lock(found_mutex_);
    found.swap(found_);
    posted_ = false;
  }
  if (found.empty()) return;
  const bool sorting = results_->isSortingEnabled();
  results_->setSortingEnabled(false);
  int row = results_->rowCount();
  results_->setRowCount(row + static_cast<int>(found.size()));
  for (FoundItem& item : found) {
    auto* catalog = new QTableWidgetItem(Text(item.catalog));
    catalog->setData(Qt::UserRole, static_cast<qlonglong>(rows_.size()));
    results_->setItem(row, kCatalog, catalog);
    results_->setItem(row, kFolder, new QTableWidgetItem(Text(item.folder)));
    results_->setItem(row, kName,
                      new QTableWidgetItem(
                          Text(item.name) +
                          (item.is_folder ? QStringLiteral("/") : QString())));
    if (item.size) {
      results_->setItem(row, kSize,
                        new NumberItem(QLocale().toString(
                                           static_cast<qulonglong>(*item.size)),
                                       static_cast<qlonglong>(*item.size)));
      const QDateTime date =
          QDateTime::fromMSecsSinceEpoch(item.modified_ns / 1000000);
      results_->setItem(
          row, kDate,
          new NumberItem(date.toString(QStringLiteral("yyyy-MM-dd hh:mm")),
                         item.modified_ns));
    } else {
      results_->setItem(row, kSize, new NumberItem(QString(), -1));
      results_->setItem(row, kDate, new NumberItem(QString(), -1));
    }
    rows_.push_back(std::move(item));
    ++row;
  }
  results_->setSortingEnabled(sorting);
  if (!done_) {
    status_->setText(
        tr("Finding... %n found", nullptr, static_cast<int>(rows_.size())));
  }
}

void FindWindow::Finish(int generation) {
  if (generation != generation_) return;
  if (worker_.joinable()) worker_.join();
  TakeFound();
  find_->setEnabled(true);
  stop_->setEnabled(false);
  std::string error;
  {
    std::lock_guard<std::mutex> lock(found_mutex_);
    error = error_;
  }
  const int found = static_cast<int>(rows_.size());
  QString text = cancel_ ? tr("Stopped: %n found", nullptr, found)
                         : tr("%n found", nullptr, found);
  if (!error.empty())
    text += QStringLiteral("; ") + QString::fromStdString(error);
  status_->setText(text);
}

FoundItem FindWindow::ItemOf(int row) const {
  const QTableWidgetItem* item = results_->item(row, kCatalog);
  if (item == nullptr) return {};
  return rows_.at(
      static_cast<std::size_t>(item->data(Qt::UserRole).toLongLong()));
}

void FindWindow::OpenResult(int row) {
  const FoundItem item = ItemOf(row);
  const std::string folder = FolderOf(item);
  if (!item.live) {
    // In the catalog's own node, whether its disc is here or not.
    if (!window_.ShowCatalogFolder(item.catalog, folder)) {
      status_->setText(tr("%1 is in the catalog '%2', which the tree does "
                          "not show")
                           .arg(Text(folder), Text(item.catalog)));
    }
    return;
  }
  App& app = window_.app();
  const TreeItem node = OpenFolderPath(app, folder);
  if (node == kNullItem) {
    status_->setText(
        tr("Cannot open %1: %2")
            .arg(Text(folder), QString::fromStdString(UnopenedReason(folder))));
    return;
  }
  app.tree.SelectItem(node);
}

void FindWindow::ListResultFolders() {
  std::vector<FolderPlace> places;
  std::set<std::pair<std::string, std::string>> seen;
  int away = 0;
  for (const QModelIndex& index : results_->selectionModel()->selectedRows()) {
    const FoundItem item = ItemOf(index.row());
    FolderPlace place{FolderOf(item), kNullItem};
    if (!item.live) {
      place.catalog = window_.CatalogNode(item.catalog);
      if (place.catalog == kNullItem) {
        ++away;
        continue;
      }
    }
    if (seen.insert({item.live ? "" : item.catalog, place.path}).second) {
      places.push_back(std::move(place));
    }
  }
  std::size_t listed = places.size();
  if (!places.empty()) listed -= window_.OpenFolderPlaces(places).size();
  status_->setText(
      tr("%n folders listed", nullptr, static_cast<int>(listed)) +
      (away == 0 ? QString()
                 : tr("; %n results are in catalogs that the tree does not "
                      "show",
                      nullptr, away)));
}

void FindWindow::SaveResults() {
  const std::string path = ask_save_path ? ask_save_path() : "";
  if (path.empty()) return;
  // In the table's order, as the user sorted it.
  std::vector<FoundItem> items;
  for (int row = 0; row < results_->rowCount(); ++row) {
    items.push_back(ItemOf(row));
  }
  const bool json = path.size() >= 5 && path.substr(path.size() - 5) == ".json";
  const std::string bytes = json ? FoundJson(items) : FoundCsv(items);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  status_->setText(
      out ? tr("%n results saved", nullptr, static_cast<int>(items.size()))
          : tr("Cannot write %1").arg(Text(path)));
}

void AddFindMenuItem(MainWindow& window) {
  QMenu* file = window.menuBar()->actions().front()->menu();
  QAction* action =
      file->addAction(MenuPicture(kPictureOptions), FindWindow::tr("&Find..."));
  action->setIconVisibleInMenu(true);
  action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
  auto* find = new FindWindow(window, DefaultCatalogsFile());
  QObject::connect(action, &QAction::triggered, find, &FindWindow::ShowAgain);
}

}  // namespace tabulon::ui
