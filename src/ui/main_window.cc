#include "ui/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QMenuBar>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QScreen>
#include <algorithm>

#include "app/commands.h"
#include "tree/open_folders.h"
#include "tree/tree_interaction.h"
#include "ui/pictures.h"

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
};

struct MenuPopup {
  const char* text;
  std::initializer_list<MenuItem> items;
};

}  // namespace

MainWindow::MainWindow(FileSystem& file_system, KeyStore& key_store,
                       QWidget* parent)
    : QMainWindow(parent) {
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

  client_ = new ClientArea(this);
  setCentralWidget(client_);
  tree_pane_ = new TreePane(client_);
  listing_pane_ = new ListingPane(client_);
  // The split cursor belongs to the gap alone, not to the panes over the
  // client area (the listing's text area keeps its own text cursor).
  tree_pane_->setCursor(Qt::ArrowCursor);
  listing_pane_->setCursor(Qt::ArrowCursor);
  splitter_ = SplitterState{};
  ApplyPaneRects(LayoutPanes(splitter_, client_->width(), client_->height()));

  dialogs_ = std::make_unique<QtDialogs>(
      this, [this](std::uint32_t command) { Dispatch(command); });
  app_ = std::make_unique<App>(*tree_pane_, *listing_pane_, file_system,
                               key_store, *dialogs_);
  progress_ = std::make_unique<ProgressWindow>(
      this, std::vector<QWidget*>{listing_pane_});
  app_->progress = progress_.get();
  dialogs_->SetMenuAnchor([this] { return tree_pane_->MenuAnchor(); });
  tree_pane_->SetNotificationSink([this](const TreeNotification& note) {
    HandleTreeNotification(*app_, note);
  });

  tree_pane_->setFocus();
  StartUp(*app_);
}

MainWindow::~MainWindow() {
  // The panes outlive nothing that refers to them.
  tree_pane_->SetNotificationSink({});
}

QWidget* MainWindow::client_area() const { return client_; }

void MainWindow::BuildMenus() {
  const MenuPopup popups[] = {
      {"&File",
       {{kCmdSaveAs, "&Save As", kPictureSaveAs},
        {kCmdPrint, "&Print", kPicturePrint},
        {kCmdPrintPreview, "Print Pre&view", kPicturePrintPreview},
        {kCmdPageSetup, "Page Set&up...", kPicturePageSetup}}},
      {"&View",
       {{kCmdItemFont, "&Item Font", kPictureFont},
        {kCmdFolderFont, "&Folder Font", kPictureFont},
        {kCmdOptions, "&Options...", kPictureOptions}}},
      {"&Help",
       {{kCmdHelp, "&Help", kPictureHelp},
        {kCmdAbout, "&About", kPictureAbout}}},
  };
  for (const MenuPopup& popup : popups) {
    QMenu* menu = menuBar()->addMenu(QString::fromUtf8(popup.text));
    for (const MenuItem& item : popup.items) {
      QAction* action = menu->addAction(MenuPicture(item.picture),
                                        QString::fromUtf8(item.text));
      action->setIconVisibleInMenu(true);
      const std::uint32_t command = item.command;
      connect(action, &QAction::triggered, this,
              [this, command] { Dispatch(command); });
    }
  }
}

void MainWindow::closeEvent(QCloseEvent* event) {
  if (progress_->Busy()) progress_->RequestQuit();
  QMainWindow::closeEvent(event);
}

void MainWindow::Dispatch(std::uint32_t command) {
  DispatchCommand(*app_, command);
  // A closed dialog hands the keyboard back to the window: without a window
  // manager nobody else does, and the menus' Alt keys would go nowhere.
  if (isVisible() && QApplication::activeModalWidget() == nullptr) {
    activateWindow();
  }
}

std::vector<std::string> MainWindow::OpenFolders(
    const std::vector<std::string>& paths) {
  return tabulon::OpenFolders(*app_, paths);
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
