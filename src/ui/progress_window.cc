#include "ui/progress_window.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/qt_dialogs.h"

namespace tabulon::ui {
namespace {

// Types not listed, such as Paint, Timer and Close, pass the filter, which is how the program
// still draws and can be closed.
bool IsInput(QEvent::Type type) {
  switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::DragEnter:
    case QEvent::Drop:
      return true;
    default:
      return false;
  }
}

}  // namespace

ProgressWindow::ProgressWindow(QWidget* owner, std::vector<QWidget*> frozen)
    : owner_(owner), frozen_(std::move(frozen)) {}

// Undoes what would outlive this object if it goes while work runs. If the owner has already
// deleted the dialog, the QPointer is null and the delete does nothing.
ProgressWindow::~ProgressWindow() {
  if (depth_ > 0) qApp->removeEventFilter(this);
  if (cursor_set_) QApplication::restoreOverrideCursor();
  delete dialog_;
}

QDialog* ProgressWindow::Window() const {
  return dialog_ && dialog_->isVisible() ? dialog_.data() : nullptr;
}

void ProgressWindow::Begin(Work work) {
  // A nested Begin only adds a level, so the outer work's kind, count and cancel state stand.
  // Begin(kWalk) then Begin(kRebuild) gives depth 2 with work_ still kWalk, and the first End
  // merely returns to 1.
  if (depth_++ > 0) return;
  work_ = work;
  folders_ = 0;
  current_.clear();
  cancelled_ = false;
  started_.start();
  since_events_.start();
  qApp->installEventFilter(this);
  if (work_ == Work::kRebuild) {
    for (QWidget* widget : frozen_) widget->setUpdatesEnabled(false);
  }
  if (work_ == Work::kWalk && on_walk_) on_walk_(true);
}

bool ProgressWindow::Step(std::string_view folder_path) {
  ++folders_;
  if (ShouldStop()) return false;
  // Most steps should end here cheaply. With the default of 100, a step 40 ms after the last pass
  // neither copies the path nor looks at the window, so the window can appear only on a step that
  // gets past this line.
  if (since_events_.elapsed() < events_every_) return true;
  current_.assign(folder_path);
  if (!Window() && started_.elapsed() >= show_after_) Show();
  if (Window()) Refresh();
  QCoreApplication::processEvents();
  // Restarted after the events, so time spent handling them is not taken from the work's next
  // stretch.
  since_events_.start();
  // Asked again because Cancel, Esc or a quit request may have arrived during processEvents.
  return !ShouldStop();
}

void ProgressWindow::End() {
  // An End without a Begin is ignored, and the depth cannot fall below zero.
  if (depth_ == 0 || --depth_ > 0) return;
  qApp->removeEventFilter(this);
  if (work_ == Work::kRebuild) {
    for (QWidget* widget : frozen_) widget->setUpdatesEnabled(true);
  }
  if (work_ == Work::kWalk && on_walk_) on_walk_(false);
  if (cursor_set_) {
    QApplication::restoreOverrideCursor();
    cursor_set_ = false;
  }
  if (dialog_) dialog_->hide();
}

void ProgressWindow::RequestQuit() { quit_ = true; }

bool ProgressWindow::ShouldStop() const { return quit_ || cancelled_; }

void ProgressWindow::Show() {
  if (!dialog_) {
    dialog_ = new QDialog(owner_, kDialogFrame);
    dialog_->setWindowTitle(QString::fromUtf8(kProgramName));
    // The work runs inside a call; the window only lets its events in.
    dialog_->setModal(false);
    auto* layout = new QVBoxLayout(dialog_);
    what_ = new QLabel(dialog_);
    count_ = new QLabel(dialog_);
    folder_ = new QLabel(dialog_);
    folder_->setTextFormat(Qt::PlainText);
    folder_->setMinimumWidth(360);
    auto* buttons = new QDialogButtonBox(dialog_);
    cancel_ = buttons->addButton(QDialogButtonBox::Cancel);
    cancel_->setText(tr("Cancel"));
    layout->addWidget(what_);
    layout->addWidget(count_);
    layout->addWidget(folder_);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    QObject::connect(cancel_, &QPushButton::clicked, dialog_,
                     [this] { cancelled_ = true; });
    // Esc and the window's close box.
    QObject::connect(dialog_, &QDialog::rejected, dialog_,
                     [this] { cancelled_ = true; });
  }
  const bool walk = work_ == Work::kWalk;
  what_->setText(walk ? tr("Reading folders...") : tr("Making the listing..."));
  Refresh();
  dialog_->adjustSize();
  if (owner_) {
    const QRect area = owner_->frameGeometry();
    dialog_->move(area.center() - dialog_->rect().center());
  }
  dialog_->show();
  if (!cursor_set_) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    cursor_set_ = true;
  }
}

void ProgressWindow::Refresh() {
  const bool walk = work_ == Work::kWalk;
  count_->setText(
      (walk ? tr("Folders read: %1") : tr("Folders listed: %1")).arg(folders_));
  const QString path = QString::fromUtf8(
      current_.data(), static_cast<qsizetype>(current_.size()));
  folder_->setText(
      QFontMetrics(folder_->font())
          .elidedText(path, Qt::ElideMiddle, folder_->minimumWidth()));
}

bool ProgressWindow::eventFilter(QObject* watched, QEvent* event) {
  if (depth_ == 0 || !IsInput(event->type())) return false;
  auto* widget = qobject_cast<QWidget*>(watched);
  // Qt offers input to the native window object first, which is no widget, and then to the widget,
  // where it is caught.
  if (!widget) return false;
  // window() yields the top-level ancestor, so the dialog's button and labels are let through too.
  if (dialog_ && widget->window() == dialog_) return false;
  // Esc stops the work also before the window shows.
  if (event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    cancelled_ = true;
  }
  return true;
}

}  // namespace tabulon::ui
