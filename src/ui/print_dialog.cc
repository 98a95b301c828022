#include <QLineEdit>
#include <QPageRanges>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <algorithm>
#include <memory>
#include <utility>

#include "qt_listing/qt_print_surface.h"
#include "ui/platform_dialogs.h"

namespace tabulon::ui {
namespace {

// Qt's box for the output file is narrow and shows only the end of a long
// path: it grows to show the whole path, up to half the screen's width.
void WidenOutputFileBox(QPrintDialog& dialog) {
  auto* box = dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
  if (box == nullptr) return;
  const auto fit = [box] {
    int limit = 800;
    if (const QScreen* screen = box->screen()) {
      limit = screen->availableGeometry().width() / 2;
    }
    // Room for the frame and the text margins on both sides.
    const int wanted = box->fontMetrics().horizontalAdvance(box->text()) +
                       box->fontMetrics().averageCharWidth() * 2 + 12;
    box->setMinimumWidth(std::min(wanted, limit));
    // A path the dialog puts in shows from its start; one being typed keeps
    // the cursor where the typing is.
    if (!box->isModified()) box->setCursorPosition(0);
  };
  QObject::connect(box, &QLineEdit::textChanged, box, fit);
  fit();
}

}  // namespace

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
  WidenOutputFileBox(dialog);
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
