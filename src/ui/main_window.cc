#include "ui/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGuiApplication>
#include <QIcon>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QPalette>
#include <QResizeEvent>
#include <QScreen>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <ctime>
#include <filesystem>

#include "app/commands.h"
#include "app/tree_interaction.h"
#include "app/window_catalogs.h"
#include "catalog/catalog_scan.h"
#include "listing/volume_reading.h"
#include "platform/sqlite/sqlite_catalog_store.h"
#include "platform/volume_facts.h"
#include "settings/settings_store.h"
#include "tree/folder_tree.h"
#include "tree/listed_marks.h"
#include "tree/open_folders.h"
#include "ui/find_window.h"
#include "ui/pictures.h"
#include "ui/presets_dialog.h"

namespace tabulon::ui {

// The client area under the panes. The panes cover all of it but the gap,
// so its cursor and its mouse presses belong to the splitter alone.
class ClientArea : public QWidget {
 public:
  explicit ClientArea(MainWindow* window) : QWidget(window), window_(window) {
    setCursor(Qt::SplitHCursor);
    // Moves arrive without a button too: a drag whose grab was taken away
    // goes on over the gap until the button is released.
    setMouseTracking(true);
    setAutoFillBackground(true);
  }

 protected:
  void resizeEvent(QResizeEvent* event) override {
    window_->OnClientResized(event->size().width(), event->size().height());
  }
  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton) {
      window_->OnGapPressed();
      grabMouse();
    }
    event->accept();
  }
  void mouseMoveEvent(QMouseEvent* event) override {
    window_->OnPointerMoved(event->position().toPoint().x());
    event->accept();
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton) {
      releaseMouse();
      window_->OnButtonReleased();
    }
    event->accept();
  }

 private:
  MainWindow* window_;
};

namespace {

struct MenuItem {
  std::uint32_t command;
  const char* text;
  MenuPictureId picture;
  // Beside the mnemonic, the key people reach for out of habit.
  QKeySequence shortcut = {};
};

struct MenuPopup {
  const char* text;
  std::initializer_list<MenuItem> items;
};

}  // namespace

MainWindow::MainWindow(FileSystem& file_system, KeyStore& key_store,
                       QWidget* parent)
    : QMainWindow(parent), live_fs_(file_system) {
  setWindowTitle(QString::fromUtf8(kProgramName));
  setWindowIcon(ProgramIcon());

  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->geometry();
    const WindowGeometry geometry =
        ComputeWindowGeometry(static_cast<std::uint32_t>(area.width()),
                              static_cast<std::uint32_t>(area.height()));
    setGeometry(area.x() + static_cast<int>(geometry.x),
                area.y() + static_cast<int>(geometry.y),
                static_cast<int>(geometry.width),
                static_cast<int>(geometry.height));
  }

  BuildMenus();
  AddCloseShortcuts();
  setAcceptDrops(true);

  client_ = new ClientArea(this);
  setCentralWidget(client_);
  tree_pane_ = new TreePane(client_);
  listing_pane_ = new ListingPane(client_);
  // The split cursor belongs to the gap alone, not to the panes over the
  // client area (the listing's text area keeps its own text cursor).
  tree_pane_->setCursor(Qt::ArrowCursor);
  tree_pane_->SetDriveLabels([&file_system](const std::string& root) {
    return ReadVolumeLabel(file_system, root);
  });
  listing_pane_->setCursor(Qt::ArrowCursor);
  MakeListingPaper();
  // Folders dropped on either pane are the window's, not text or a node's.
  tree_pane_->viewport()->installEventFilter(this);
  listing_pane_->WatchViews(this);
  splitter_ = SplitterState{};
  ApplyPaneRects(LayoutPanes(splitter_, client_->width(), client_->height()));

  dialogs_ = std::make_unique<QtDialogs>(
      this, [this](std::uint32_t command) { Dispatch(command); });
  sources_ = std::make_unique<CatalogSources>(file_system);
  app_ = std::make_unique<App>(*tree_pane_, *listing_pane_, *sources_,
                               key_store, *dialogs_);
  progress_ = std::make_unique<ProgressWindow>(
      this, std::vector<QWidget*>{listing_pane_});
  app_->progress = progress_.get();
  progress_->OnWalk([this](bool walking) { tree_pane_->SetWalking(walking); });
  dialogs_->SetMenuAnchor([this] { return tree_pane_->MenuAnchor(); });
  tree_pane_->SetNotificationSink([this](const TreeNotification& note) {
    ++running_;
    HandleTreeNotification(*app_, note);
    --running_;
  });

  AddFindMenuItem(*this);
  {
    QMenu* file = menuBar()->actions().front()->menu();
    QAction* action = file->addAction(QIcon(NodePicturePath(kImageCatalog)),
                                      tr("&Catalogs File..."));
    action->setIconVisibleInMenu(true);
    connect(action, &QAction::triggered, this,
            [this] { Dispatch(kCmdCatalogsFile); });
  }
  dialogs_->SetExtraItems([this] {
    std::vector<QtDialogs::ExtraItem> items;
    const TreeItem node = app_->tree_state.CurrentNode;
    if (node == kNullItem || IsTopNode(app_->tree_state, node)) return items;
    const TreeItem catalog = CatalogOf(*app_, node);
    if (catalog == node) {
      items.push_back({QT_TRANSLATE_NOOP("NodeMenu", "Compare With &Disc..."),
                       kCmdCompareWithDisc});
    }
    if (catalog != kNullItem) return items;
    const bool drive = app_->tree.GetNextItem(node, Relation::kParent) ==
                       app_->tree_state.RootNode;
    items.push_back({drive
                         ? QT_TRANSLATE_NOOP("NodeMenu", "Catalo&g Drive...")
                         : QT_TRANSLATE_NOOP("NodeMenu", "Catalo&g Folder..."),
                     kCmdCatalogFolder});
    if (drive && app_->tree_state.CatalogsNode != kNullItem) {
      items.push_back(
          {QT_TRANSLATE_NOOP("NodeMenu", "Compare &With Catalog..."),
           kCmdCompareWithCatalog});
    }
    return items;
  });

  tree_pane_->setFocus();
  StartUp(*app_);
  drive_watch_ = file_system.WatchDrives([this] {
    if (drives_changed_.exchange(true)) return;
    QMetaObject::invokeMethod(
        this, [this] { FollowDrives(); }, Qt::QueuedConnection);
  });
}

void MainWindow::FollowDrives() {
  // Not while a command, a walk, a dialog or a menu holds nodes of the tree.
  if (running_ > 0 || progress_->Busy() ||
      QApplication::activeModalWidget() != nullptr ||
      QApplication::activePopupWidget() != nullptr) {
    QTimer::singleShot(250, this, [this] { FollowDrives(); });
    return;
  }
  drives_changed_ = false;
  FollowDriveChanges(*app_);
}

MainWindow::~MainWindow() {
  drive_watch_.reset();
  // The panes outlive nothing that refers to them.
  tree_pane_->SetNotificationSink({});
}

QWidget* MainWindow::client_area() const { return client_; }

void MainWindow::BuildMenus() {
  const MenuPopup popups[] = {
      {QT_TR_NOOP("&File"),
       {{kCmdSaveAs, QT_TR_NOOP("&Save As"), kPictureSaveAs,
         QKeySequence(Qt::CTRL | Qt::Key_S)},
        {kCmdPrint, QT_TR_NOOP("&Print"), kPicturePrint,
         QKeySequence(Qt::CTRL | Qt::Key_P)},
        {kCmdPrintPreview, QT_TR_NOOP("Print Pre&view"), kPicturePrintPreview,
         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P)},
        {kCmdPageSetup, QT_TR_NOOP("Page Set&up..."), kPicturePageSetup},
        {kCmdPresets, QT_TR_NOOP("Prese&ts..."), kPictureOptions}}},
      {QT_TR_NOOP("&View"),
       {{kCmdItemFont, QT_TR_NOOP("&Item Font"), kPictureFont},
        {kCmdFolderFont, QT_TR_NOOP("&Folder Font"), kPictureFont},
        {kCmdOptions, QT_TR_NOOP("&Options..."), kPictureOptions},
        {kCmdDetails, QT_TR_NOOP("&Details..."), kPictureOptions}}},
      {QT_TR_NOOP("&Help"),
       {{kCmdHelp, "&Help", kPictureHelp, QKeySequence(Qt::Key_F1)},
        {kCmdAbout, QT_TR_NOOP("&About"), kPictureAbout}}},
  };
  for (const MenuPopup& popup : popups) {
    QMenu* menu = menuBar()->addMenu(tr(popup.text));
    for (const MenuItem& item : popup.items) {
      QAction* action =
          menu->addAction(MenuPicture(item.picture), tr(item.text));
      action->setIconVisibleInMenu(true);
      action->setShortcut(item.shortcut);
      const std::uint32_t command = item.command;
      connect(action, &QAction::triggered, this,
              [this, command] { Dispatch(command); });
    }
  }
  AddViewToggle(kCmdAllDrives, QT_TR_NOOP("&All Drives"),
                QIcon(NodePicturePath(kImageRemovableDrive)),
                [this] { return app_->tree_state.AllDrives; });
  AddViewToggle(kCmdVolumeDetails, QT_TR_NOOP("&Volume Details in Headers"),
                QIcon(NodePicturePath(kImageFixedDrive)),
                [this] { return app_->tree_state.VolumeDetails; });
}

void MainWindow::AddViewToggle(std::uint32_t command, const char* text,
                               const QIcon& picture,
                               std::function<bool()> state) {
  QMenu* view = menuBar()->actions().at(1)->menu();
  QAction* action = view->addAction(picture, tr(text));
  action->setIconVisibleInMenu(true);
  action->setCheckable(true);
  connect(action, &QAction::triggered, this, [this, command, action, state] {
    Dispatch(command);
    action->setChecked(state());
  });
  // The settings file may have set it before the menu first shows.
  connect(view, &QMenu::aboutToShow, action,
          [action, state] { action->setChecked(state()); });
}

void MainWindow::AddCloseShortcuts() {
  // No menu item closes the window; these keys do, as in other programs.
  auto* close_window = new QAction(this);
  close_window->setShortcuts(
      {QKeySequence(Qt::CTRL | Qt::Key_Q), QKeySequence(Qt::CTRL | Qt::Key_W)});
  close_window->setShortcutContext(Qt::WindowShortcut);
  connect(close_window, &QAction::triggered, this, [this] { close(); });
  addAction(close_window);
}

void MainWindow::MakeListingPaper() {
  // The listing is a page: white with the document's own colours whatever
  // the desktop's theme, so what shows is what is saved and printed. The
  // selection keeps the theme's highlight, which shows on white.
  QPalette paper = listing_pane_->palette();
  for (QPalette::ColorGroup group :
       {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    paper.setColor(group, QPalette::Base, Qt::white);
    paper.setColor(group, QPalette::Text, Qt::black);
  }
  listing_pane_->setPalette(paper);
}

void MainWindow::CloseWithoutAsking() {
  ask_before_closing_ = false;
  // Modal dialogs and menus first, then the window.
  QApplication::closeAllWindows();
  close();
}

bool MainWindow::MayClose() {
  if (!ask_before_closing_ || !listing_pane_->HasUnsavedEdits()) return true;
  QMessageBox box(
      QMessageBox::NoIcon, QString::fromUtf8(kProgramName),
      tr("Save changes to the listing?"),
      QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
  box.setWindowFlags(kDialogFrame);
  box.setDefaultButton(QMessageBox::Save);
  box.setEscapeButton(QMessageBox::Cancel);
  switch (box.exec()) {
    case QMessageBox::Discard:
      return true;
    case QMessageBox::Save:
      Dispatch(kCmdSaveAs);
      // Saved only when the save went through: cancelled or failed, the
      // edits are still unsaved and the window stays.
      return !listing_pane_->HasUnsavedEdits();
    default:
      return false;
  }
}

void MainWindow::UseSettingsFolder(const std::string& folder) {
  settings_folder_ = folder;
  settings_ = std::make_unique<SettingsSession>(SettingsPath(folder));
  std::string told;
  for (const std::string& message : settings_->Load(*app_)) {
    told += (told.empty() ? "" : "\n") + message;
  }
  // Once the window shows, so the box stands over it.
  if (!told.empty()) {
    QTimer::singleShot(
        0, this, [this, told] { app_->dialogs.ShowError(kProgramName, told); });
  }
}

void MainWindow::SaveSettings() {
  if (!settings_) return;
  if (std::optional<std::string> error = settings_->Save(*app_)) {
    app_->dialogs.ShowError(kProgramName,
                            tr("The settings could not be kept: %1")
                                .arg(QString::fromStdString(*error))
                                .toStdString());
  }
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // During a walk the walk stops at its next folder and the program ends:
  // the walk's rebuild replaces any hand edits anyway.
  if (progress_->Busy()) {
    progress_->RequestQuit();
    SaveSettings();
    QMainWindow::closeEvent(event);
  } else if (MayClose()) {
    SaveSettings();
    event->accept();
  } else {
    event->ignore();
  }
}

namespace {

// The local folders among what is dragged; files and anything else count
// for nothing.
std::vector<std::string> DroppedFolders(const QMimeData* data) {
  std::vector<std::string> folders;
  if (data == nullptr || !data->hasUrls()) return folders;
  for (const QUrl& url : data->urls()) {
    if (!url.isLocalFile()) continue;
    const QByteArray path = QFile::encodeName(url.toLocalFile());
    if (!QFileInfo(url.toLocalFile()).isDir()) continue;
    std::string resolved = ResolveFolder(path.toStdString());
    folders.push_back(resolved.empty() ? path.toStdString() : resolved);
  }
  return folders;
}

}  // namespace

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
  if (!DroppedFolders(event->mimeData()).empty()) {
    event->acceptProposedAction();
  } else {
    event->ignore();
  }
}

void MainWindow::dropEvent(QDropEvent* event) {
  const std::vector<std::string> folders = DroppedFolders(event->mimeData());
  if (folders.empty()) {
    event->ignore();
    return;
  }
  event->acceptProposedAction();
  OpenFolders(folders);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::DragEnter && type != QEvent::DragMove &&
      type != QEvent::Drop) {
    return QMainWindow::eventFilter(watched, event);
  }
  auto* drag = static_cast<QDropEvent*>(event);
  // Text dragged into the listing is a hand edit, as in any editor; a
  // dragged file or address is not text for it, and only folders list.
  if (drag->mimeData() == nullptr || !drag->mimeData()->hasUrls()) {
    return QMainWindow::eventFilter(watched, event);
  }
  if (DroppedFolders(drag->mimeData()).empty()) {
    drag->ignore();
  } else if (type == QEvent::Drop) {
    dropEvent(drag);
  } else {
    drag->acceptProposedAction();
  }
  return true;
}

void MainWindow::Dispatch(std::uint32_t command) {
  ++running_;
  if (command == kCmdPresets) {
    PresetsDialog dialog(*app_, PresetsFolder(settings_folder_), this);
    dialog.exec();
  } else if (command == kCmdCatalogFolder) {
    CatalogCurrentNode();
  } else if (command == kCmdCatalogsFile) {
    ChooseCatalogsFile();
  } else if (command == kCmdCompareWithDisc) {
    CompareWithDisc();
  } else if (command == kCmdCompareWithCatalog) {
    CompareWithCatalog();
  } else {
    DispatchCommand(*app_, command);
  }
  --running_;
  // A closed dialog hands the keyboard back to the window: without a window
  // manager nobody else does, and the menus' Alt keys would go nowhere.
  if (isVisible() && QApplication::activeModalWidget() == nullptr) {
    activateWindow();
  }
}

void MainWindow::OpenCatalogs(const std::string& file) {
  catalogs_file_ = file;
  try {
    OpenWindowCatalogs(*app_, *sources_, file);
  } catch (const CatalogError& error) {
    app_->dialogs.ShowError("Tabulon", error.what());
  }
}

namespace {

struct CatalogChoice {
  std::string name;
  bool details = false;
};

// Asks the name of the new catalog and whether it reads the details.
std::optional<CatalogChoice> AskCatalog(QWidget* owner, const QString& title,
                                        const std::string& name) {
  QDialog dialog(owner);
  dialog.setWindowTitle(title);
  auto* form = new QFormLayout(&dialog);
  auto* name_edit = new QLineEdit(QString::fromUtf8(name), &dialog);
  name_edit->setObjectName(QStringLiteral("name"));
  auto* details = new QCheckBox(
      MainWindow::tr("Read &details (playing time, bit rate, tags)"), &dialog);
  details->setObjectName(QStringLiteral("details"));
  auto* buttons = new QDialogButtonBox(
      QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  form->addRow(MainWindow::tr("&Name:"), name_edit);
  form->addRow(details);
  form->addRow(buttons);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog,
                   &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog,
                   &QDialog::reject);
  name_edit->selectAll();
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return CatalogChoice{name_edit->text().toStdString(), details->isChecked()};
}

}  // namespace

void MainWindow::CatalogCurrentNode() {
  const TreeItem node = app_->tree_state.CurrentNode;
  const CatalogItem item = CatalogItemOf(*app_, node);
  if (item == CatalogItem::kNone) return;
  const std::string folder = FolderPathOf(*app_, node);
  CatalogInfo info;
  info.volume = ReadVolumeFacts(folder);
  const std::optional<CatalogChoice> choice = AskCatalog(
      this,
      item == CatalogItem::kDrive ? tr("Catalog Drive") : tr("Catalog Folder"),
      OfferedCatalogName(info.volume.label, folder, live_fs_.Separator()));
  if (!choice) return;
  info.name = choice->name;
  info.details =
      choice->details ? CatalogDetails::kTiming : CatalogDetails::kStatus;
  if (!FitsAsCatalogName(info.name)) {
    app_->dialogs.ShowError(
        kProgramName,
        tr("A catalog's name must be text without control characters.")
            .toStdString());
    return;
  }
  try {
    if (CatalogNodeFolder(*app_, *sources_, live_fs_, catalogs_file_, node,
                          info) == CatalogOutcome::kNameTaken) {
      app_->dialogs.ShowError(kProgramName,
                              tr("There is a catalog named '%1' already.")
                                  .arg(QString::fromStdString(info.name))
                                  .toStdString());
    }
  } catch (const CatalogError& error) {
    app_->dialogs.ShowError("Tabulon", error.what());
  }
}

void MainWindow::ChooseCatalogsFile() {
  QFileDialog dialog(this, tr("Catalogs File"));
  // Qt's own, the same on every desktop and under test.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilters({tr("Catalogs (*.db)"), tr("All files (*)")});
  if (!catalogs_file_.empty()) {
    dialog.setDirectory(QString::fromStdString(
        std::filesystem::path(catalogs_file_).parent_path().string()));
  }
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
    return;
  }
  OpenCatalogs(dialog.selectedFiles().front().toStdString());
}

TreeItem MainWindow::CatalogNode(const std::string& name) const {
  const TreeItem catalogs = app_->tree_state.CatalogsNode;
  if (catalogs == kNullItem) return kNullItem;
  for (TreeItem node = app_->tree.GetNextItem(catalogs, Relation::kChild);
       node != kNullItem;
       node = app_->tree.GetNextItem(node, Relation::kNext)) {
    if (app_->tree.GetText(node) == name) return node;
  }
  return kNullItem;
}

bool MainWindow::ShowCatalogFolder(const std::string& name,
                                   const std::string& path) {
  return tabulon::ShowCatalogFolder(*app_, name, path);
}

std::vector<std::string> MainWindow::OpenFolderPlaces(
    const std::vector<FolderPlace>& places) {
  ++running_;
  std::vector<std::string> failed = tabulon::OpenFolderPlaces(*app_, places);
  --running_;
  return failed;
}

std::vector<std::string> MainWindow::OpenFolders(
    const std::vector<std::string>& paths, const UnopenedLines& also_tell) {
  ++running_;
  std::vector<std::string> failed =
      tabulon::OpenFolders(*app_, paths, also_tell);
  --running_;
  return failed;
}

void MainWindow::ApplyPaneRects(const PaneRects& rects) {
  // A width of zero or less leaves a pane without visible width.
  const int height = std::max(0, rects.height);
  tree_pane_->setGeometry(rects.tree_x, 0, std::max(0, rects.tree_width),
                          height);
  listing_pane_->setGeometry(rects.listing_x, 0,
                             std::max(0, rects.listing_width), height);
}

void MainWindow::OnClientResized(int width, int height) {
  ApplyPaneRects(LayoutPanes(splitter_, width, height));
}

void MainWindow::OnGapPressed() { splitter_.Dragging = 1; }

void MainWindow::OnPointerMoved(int x) {
  if (splitter_.Dragging != 1) return;
  // The low word of a negative x reads as a large number.
  const auto x_word = static_cast<std::uint32_t>(x) & 0xFFFFu;
  if (auto rects = MoveSplitter(splitter_, x_word, client_->width(),
                                client_->height())) {
    ApplyPaneRects(*rects);
  }
}

void MainWindow::OnButtonReleased() { splitter_.Dragging = 0; }

}  // namespace tabulon::ui
