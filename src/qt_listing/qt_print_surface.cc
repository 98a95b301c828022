#include "qt_listing/qt_print_surface.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLocale>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>
#include <cmath>
#include <utility>

#include "qt_listing/qt_conversions.h"

namespace tabulon::ui {

QtPrintSurface::QtPrintSurface(std::unique_ptr<QPrinter> printer)
    : owned_(std::move(printer)), printer_(owned_.get()) {}

QtPrintSurface::QtPrintSurface(QPrinter& printer) : printer_(&printer) {}

QPageSize LocalePaper() {
  return QPageSize(QLocale::system().measurementSystem() ==
                           QLocale::ImperialUSSystem
                       ? QPageSize::Letter
                       : QPageSize::A4);
}

QPageSize PaperNamed(std::string_view paper) {
  return QPageSize(paper == "letter" ? QPageSize::Letter : QPageSize::A4);
}

void QtPrintSurface::SetPaper(std::string_view paper) {
  if (painter_.isActive()) return;
  printer_->setPageSize(PaperNamed(paper));
}

std::unique_ptr<QtPrintSurface> QtPrintSurface::ForPdf(const QString& path,
                                                       const QPageSize& paper) {
  auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  printer->setOutputFormat(QPrinter::PdfFormat);
  printer->setOutputFileName(path);
  printer->setPageSize(paper);
  return std::make_unique<QtPrintSurface>(std::move(printer));
}

std::unique_ptr<QtPrintSurface> QtPrintSurface::ForPrinter(
    const QString& name) {
  QPrinterInfo info = QPrinterInfo::printerInfo(name);
  if (info.isNull()) return nullptr;
  auto printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
  return std::make_unique<QtPrintSurface>(std::move(printer));
}

QtPrintSurface::~QtPrintSurface() {
  if (painter_.isActive()) painter_.end();
}

int QtPrintSurface::GetDeviceCaps(int index) const {
  const int dpi = printer_->resolution();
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
  return painter_.begin(printer_) ? 1 : 0;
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
  if (!painter_.isActive() || !page_open_) return 0;
  page_open_ = false;
  return printer_->printerState() == QPrinter::Error ? 0 : 1;
}

bool QtPrintSurface::SetMeasuring(bool measuring) {
  if (measuring == measuring_ || !painter_.isActive()) return true;
  measuring_ = measuring;
  if (measuring) {
    painter_.save();
    painter_.setClipRect(QRectF(), Qt::ReplaceClip);
  } else {
    painter_.restore();
  }
  return true;
}

namespace {

QFont FontOf(const CHARFORMAT& format) {
  QFont font(QString::fromStdString(format.szFaceName));
  font.setPointSizeF(format.yHeight > 0 ? format.yHeight / 20.0 : 10.0);
  font.setBold(format.dwEffects & CFE_BOLD);
  font.setItalic(format.dwEffects & CFE_ITALIC);
  font.setUnderline(format.dwEffects & CFE_UNDERLINE);
  font.setStrikeOut(format.dwEffects & CFE_STRIKEOUT);
  // No ligatures in the PDF's text, as in the listing's.
  font.setStyleStrategy(QFont::PreferNoShaping);
  return font;
}

}  // namespace

std::int32_t QtPrintSurface::TextHeight(const CHARFORMAT& format) {
  const int dpi = printer_->resolution();
  if (dpi <= 0) return 0;
  const QFontMetricsF metrics(FontOf(format), printer_);
  return static_cast<std::int32_t>(std::ceil(metrics.height() * 1440 / dpi));
}

void QtPrintSurface::DrawText(const Rect& rc, std::string_view text,
                              const CHARFORMAT& format, Align align) {
  const int dpi = printer_->resolution();
  if (!painter_.isActive() || measuring_ || dpi <= 0) return;
  const auto pixels = [dpi](std::int32_t twips) {
    return static_cast<double>(twips) * dpi / 1440.0;
  };
  const QRectF box(pixels(rc.left), pixels(rc.top),
                   pixels(rc.right) - pixels(rc.left),
                   pixels(rc.bottom) - pixels(rc.top));
  const QFont font(FontOf(format), printer_);
  const QString line =
      QFontMetricsF(font, printer_)
          .elidedText(FromUtf8(text), Qt::ElideRight, box.width());
  const Qt::Alignment horizontal = align == Align::kLeft     ? Qt::AlignLeft
                                   : align == Align::kCenter ? Qt::AlignHCenter
                                                             : Qt::AlignRight;
  painter_.save();
  painter_.setFont(font);
  painter_.setPen(FromColorRef(format.crTextColor));
  painter_.setClipRect(box, Qt::IntersectClip);
  painter_.drawText(
      box, static_cast<int>(horizontal | Qt::AlignVCenter) | Qt::TextSingleLine,
      line);
  painter_.restore();
}

void QtPrintSurface::NoteDetailsTooWide() {
  if (details_too_wide_) return;
  details_too_wide_ = true;
  if (report_too_wide_) report_too_wide_();
}

int QtPrintSurface::EndDoc() {
  page_open_ = false;
  if (!painter_.isActive()) return 0;
  return painter_.end() ? 1 : 0;
}

int QtPrintSurface::AbortDoc() {
  page_open_ = false;
  bool aborted = printer_->abort();
  // Where the driver cannot cancel, the pages already drawn go out as they
  // are: pages sent are not recalled.
  if (painter_.isActive()) painter_.end();
  return aborted ? 1 : 0;
}

}  // namespace tabulon::ui
