#include <QCoreApplication>
#include <QGuiApplication>
#include <QLayout>
#include <QPageRanges>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScreen>
#include <QToolBar>
#include <algorithm>

#include "app/window_layout.h"
#include "qt_listing/qt_print_surface.h"
#include "ui/platform_dialogs.h"

namespace tabulon::ui {

void RunPreviewDialog(QWidget* owner,
                      const std::function<void(PrintSurface&)>& paint) {
  // A printer of its own, like Print's: no choice carries over.
  QPrinter printer(QPrinter::HighResolution);
  QPrintPreviewDialog dialog(&printer, owner);
  dialog.setObjectName(QStringLiteral("printPreview"));
  dialog.setWindowTitle(
      QCoreApplication::translate("PreviewDialog", "Print Preview"));
  // The main window's size and place on the same screen: Qt's own size
  // leaves the print and page setup buttons out of the tool bar on a small
  // screen and a small page on a large one.
  QScreen* screen =
      owner != nullptr ? owner->screen() : QGuiApplication::primaryScreen();
  if (screen != nullptr) {
    const QRect area = screen->geometry();
    const WindowGeometry geometry =
        ComputeWindowGeometry(static_cast<std::uint32_t>(area.width()),
                              static_cast<std::uint32_t>(area.height()));
    QRect frame(area.x() + static_cast<int>(geometry.x),
                area.y() + static_cast<int>(geometry.y),
                static_cast<int>(geometry.width),
                static_cast<int>(geometry.height));
    // Wider where the screen has room for the whole tool bar.
    if (const auto* bar = dialog.findChild<QToolBar*>()) {
      const QMargins margins = dialog.layout() != nullptr
                                   ? dialog.layout()->contentsMargins()
                                   : QMargins();
      const int whole =
          bar->sizeHint().width() + margins.left() + margins.right();
      if (whole > frame.width()) {
        frame.setWidth(std::min(whole, area.width()));
        frame.moveLeft(area.x() + (area.width() - frame.width()) / 2);
      }
    }
    dialog.setGeometry(frame);
  }
  // Drawn for the preview's pages and again for printing from it, on the
  // printer the preview hands over.
  QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                   [&paint](QPrinter* target) {
                     // As from File, Print: the pages print once and whole,
                     // whatever range or copies the print button's dialog
                     // was given.
                     target->setPrintRange(QPrinter::AllPages);
                     target->setPageRanges(QPageRanges());
                     target->setCopyCount(1);
                     QtPrintSurface surface(*target);
                     paint(surface);
                   });
  dialog.exec();
}

}  // namespace tabulon::ui
