#include "ui/qt_print_surface.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>
#include <utility>

namespace tabulon::ui {

QtPrintSurface::QtPrintSurface(std::unique_ptr<QPrinter> printer)
    : printer_(std::move(printer)) {}

std::unique_ptr<QtPrintSurface> QtPrintSurface::ForPdf(const QString& path) {
  auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  printer->setOutputFormat(QPrinter::PdfFormat);
  printer->setOutputFileName(path);
  printer->setPageSize(QPageSize(QPageSize::A4));
  return std::make_unique<QtPrintSurface>(std::move(printer));
}

std::unique_ptr<QtPrintSurface> QtPrintSurface::ForPrinter(
    const QString& name) {
  QPrinterInfo info = QPrinterInfo::printerInfo(name);
  // An unknown printer name gives null, which the caller must check for.
  if (info.isNull()) return nullptr;
  auto printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
  return std::make_unique<QtPrintSurface>(std::move(printer));
}

QtPrintSurface::~QtPrintSurface() {
  // The body runs before the members are destroyed, so the painter is closed while an owned
  // printer still exists.
  if (painter_.isActive()) painter_.end();
}

int QtPrintSurface::GetDeviceCaps(int index) const {
  const int dpi = printer_->resolution();
  // The area inside the margins, not the whole sheet: 7.5 inches at 600 dpi gives a HORZRES of
  // 4500.
  const QRect area = printer_->pageLayout().paintRectPixels(dpi);
  switch (index) {
    case HORZRES:
      return area.width();
    case VERTRES:
      return area.height();
    case LOGPIXELSX:
    case LOGPIXELSY:
      return dpi;
    default:
      return 0;
  }
}

int QtPrintSurface::StartDoc(std::string_view doc_name) {
  // The name must be set before the job begins to reach the queue.
  printer_->setDocName(QString::fromUtf8(
      doc_name.data(), static_cast<qsizetype>(doc_name.size())));
  if (painter_.isActive()) return 0;
  return painter_.begin(printer_.get()) ? 1 : 0;
}

int QtPrintSurface::StartPage() {
  if (!painter_.isActive() || page_open_) return 0;
  // Beginning the painter opened the first page; later ones need newPage.
  if (pages_started_ > 0 && !printer_->newPage()) return 0;
  ++pages_started_;
  page_open_ = true;
  return 1;
}

int QtPrintSurface::EndPage() {
  // Nothing is ejected here; the sheet changes when the next StartPage calls newPage, so the last
  // page leaves no blank one behind it.
  if (!painter_.isActive() || !page_open_) return 0;
  page_open_ = false;
  return printer_->printerState() == QPrinter::Error ? 0 : 1;
}

int QtPrintSurface::EndDoc() {
  page_open_ = false;
  if (!painter_.isActive()) return 0;
  return painter_.end() ? 1 : 0;
}

int QtPrintSurface::AbortDoc() {
  page_open_ = false;
  // Abort must come before the painter ends, since ending it completes the job. The result tells
  // whether the abort itself succeeded.
  bool aborted = printer_->abort();
  // Where the driver cannot cancel, the pages already drawn go out as they
  // are: pages sent are not recalled.
  if (painter_.isActive()) painter_.end();
  return aborted ? 1 : 0;
}

}  // namespace tabulon::ui
