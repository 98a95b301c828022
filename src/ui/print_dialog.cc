#include <QPageRanges>
#include <QPrintDialog>
#include <QPrinter>
#include <memory>
#include <utility>

#include "ui/platform_dialogs.h"
#include "ui/qt_print_surface.h"

namespace tabulon::ui {

std::optional<PrintChoice> RunPrintDialog(QWidget* owner) {
  // A new printer every time: no choice carries over to the next job.
  auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  QPrintDialog dialog(printer.get(), owner);
  dialog.setOptions(QAbstractPrintDialog::PrintSelection |
                    QAbstractPrintDialog::PrintPageRange |
                    QAbstractPrintDialog::PrintToFile |
                    QAbstractPrintDialog::PrintCollateCopies |
                    QAbstractPrintDialog::PrintShowPageSize);
  dialog.setPrintRange(QAbstractPrintDialog::AllPages);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;

  PrintChoice choice;
  choice.selection = dialog.printRange() == QAbstractPrintDialog::Selection;
  // The chosen text prints once and whole: a page range or copies entered
  // in the dialog must not reach the driver either.
  printer->setPrintRange(QPrinter::AllPages);
  printer->setPageRanges(QPageRanges());
  printer->setCopyCount(1);
  choice.surface = std::make_unique<QtPrintSurface>(std::move(printer));
  return choice;
}

}  // namespace tabulon::ui
