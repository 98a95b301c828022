// A print job on a QPrinter: a real printer chosen in the print dialog, or a
// PDF file, drawn through the same QPainter.
#ifndef TABULON_QT_LISTING_QT_PRINT_SURFACE_H_
#define TABULON_QT_LISTING_QT_PRINT_SURFACE_H_

#include <QPageSize>
#include <QPainter>
#include <QString>
#include <functional>
#include <memory>
#include <string_view>

#include "platform/print_surface.h"

class QPrinter;

namespace tabulon::ui {

// The paper of the user's locale: Letter where the measures are those of
// the United States, A4 elsewhere.
QPageSize LocalePaper();
// "a4" or "letter" (A4 for any other name).
QPageSize PaperNamed(std::string_view paper);

class QtPrintSurface : public PrintSurface {
 public:
  // Takes over a printer set up by the print dialog.
  explicit QtPrintSurface(std::unique_ptr<QPrinter> printer);
  // Draws on a printer that stays its owner's, such as a preview's.
  explicit QtPrintSurface(QPrinter& printer);
  // Prints into a PDF file on that paper.
  static std::unique_ptr<QtPrintSurface> ForPdf(
      const QString& path, const QPageSize& paper = QPageSize(QPageSize::A4));
  // Prints on the named printer of the system with its defaults.
  static std::unique_ptr<QtPrintSurface> ForPrinter(const QString& name);
  ~QtPrintSurface() override;

  // The printable area in device pixels and the printer's resolution.
  int GetDeviceCaps(int index) const override;
  int StartDoc(std::string_view doc_name) override;
  int StartPage() override;
  int EndPage() override;
  int EndDoc() override;
  int AbortDoc() override;
  void SetPaper(std::string_view paper) override;
  // The QPainter of the job, active between StartDoc and EndDoc.
  // Measuring draws under an empty clip, which the printer leaves out.
  bool SetMeasuring(bool measuring) override;
  // A control rendering onto the surface may skip its drawing meanwhile.
  bool Measuring() const { return measuring_; }
  std::int32_t TextHeight(const CHARFORMAT& format) override;
  void DrawText(const Rect& rc, std::string_view text, const CHARFORMAT& format,
                Align align) override;

  // Set by the listing when the cells of its lines with details do not fit
  // a column even beside a short name.
  void NoteDetailsTooWide();
  bool DetailsTooWide() const { return details_too_wide_; }
  // Called on the first such note of the job.
  void OnDetailsTooWide(std::function<void()> report) {
    report_too_wide_ = std::move(report);
  }

  QPainter& Painter() { return painter_; }
  QPrinter& Printer() { return *printer_; }

 private:
  std::unique_ptr<QPrinter> owned_;
  QPrinter* printer_;
  QPainter painter_;
  bool measuring_ = false;
  int pages_started_ = 0;
  bool page_open_ = false;
  bool details_too_wide_ = false;
  std::function<void()> report_too_wide_;
};

}  // namespace tabulon::ui

#endif  // TABULON_QT_LISTING_QT_PRINT_SURFACE_H_
