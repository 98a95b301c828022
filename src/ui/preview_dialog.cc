#include <QPageRanges>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include "qt_listing/qt_print_surface.h"
#include "ui/platform_dialogs.h"

namespace tabulon::ui {

void RunPreviewDialog(QWidget* owner,
                      const std::function<void(PrintSurface&)>& paint) {
  // A printer of its own, like Print's: no choice carries over.
  QPrinter printer(QPrinter::HighResolution);
  QPrintPreviewDialog dialog(&printer, owner);
  dialog.setObjectName(QStringLiteral("printPreview"));
  dialog.setWindowTitle(QStringLiteral("Print Preview"));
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
