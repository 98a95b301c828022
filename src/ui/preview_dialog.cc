#include <QAction>
#include <QBoxLayout>
#include <QCoreApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QPageLayout>
#include <QPageRanges>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QToolBar>
#include <algorithm>

#include "app/window_layout.h"
#include "qt_listing/qt_print_surface.h"
#include "ui/platform_dialogs.h"

namespace tabulon::ui {
namespace {

// The bar above the pages that says the details do not fit a column, with
// the two ways out: landscape, and fewer columns.
class TooWideBar : public QFrame {
 public:
  TooWideBar(QPrintPreviewDialog& dialog, QPrinter& printer,
             const PreviewOffers& offers)
      : QFrame(&dialog), dialog_(dialog), printer_(printer), offers_(offers) {
    setObjectName(QStringLiteral("detailsTooWide"));
    setFrameShape(QFrame::StyledPanel);
    auto* text = new QLabel(
        QCoreApplication::translate(
            "PreviewDialog",
            "The details do not fit a column, even beside a short name: the "
            "cells that would run past its edge are left out."),
        this);
    text->setObjectName(QStringLiteral("detailsTooWideText"));
    text->setWordWrap(true);
    landscape_ = new QPushButton(
        QCoreApplication::translate("PreviewDialog", "&Landscape"), this);
    landscape_->setObjectName(QStringLiteral("landscape"));
    fewer_ = new QPushButton(
        QCoreApplication::translate("PreviewDialog", "&Fewer Columns"), this);
    fewer_->setObjectName(QStringLiteral("fewerColumns"));
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(text, 1);
    layout->addWidget(landscape_);
    layout->addWidget(fewer_);
    connect(landscape_, &QPushButton::clicked, this, [this] { Landscape(); });
    connect(fewer_, &QPushButton::clicked, this, [this] {
      if (offers_.fewer_columns) offers_.fewer_columns();
      if (auto* preview = dialog_.findChild<QPrintPreviewWidget*>()) {
        preview->updatePreview();
      }
    });
    hide();
  }

  // After the pages were drawn.
  void Update(bool too_wide) {
    landscape_->setVisible(printer_.pageLayout().orientation() ==
                           QPageLayout::Portrait);
    fewer_->setVisible(offers_.columns && offers_.columns() > 1);
    setVisible(too_wide);
  }

 private:
  // Through the tool bar's own choice, so that it shows the new one.
  void Landscape() {
    // Qt's own text, in Qt's own translation.
    const char* qt_context = "QPrintPreviewDialog";
    const char* qt_text = "Landscape";
    const QString caption = QCoreApplication::translate(qt_context, qt_text);
    for (QAction* action : dialog_.findChildren<QAction*>()) {
      if (action->text() == caption && action->isCheckable()) {
        action->trigger();
        return;
      }
    }
    if (auto* preview = dialog_.findChild<QPrintPreviewWidget*>()) {
      preview->setLandscapeOrientation();
    }
  }

  QPrintPreviewDialog& dialog_;
  QPrinter& printer_;
  const PreviewOffers& offers_;
  QPushButton* landscape_ = nullptr;
  QPushButton* fewer_ = nullptr;
};

}  // namespace

void RunPreviewDialog(QWidget* owner,
                      const std::function<void(PrintSurface&)>& paint,
                      const PreviewOffers& offers) {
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
  auto* too_wide = new TooWideBar(dialog, printer, offers);
  // At the top, where a word about the pages is read first.
  if (auto* layout = qobject_cast<QBoxLayout*>(dialog.layout())) {
    layout->insertWidget(0, too_wide);
  }
  // Drawn for the preview's pages and again for printing from it, on the
  // printer the preview hands over.
  QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                   [&paint, &printer, too_wide](QPrinter* target) {
                     // As from File, Print: the pages print once and whole,
                     // whatever range or copies the print button's dialog
                     // was given.
                     target->setPrintRange(QPrinter::AllPages);
                     target->setPageRanges(QPageRanges());
                     target->setCopyCount(1);
                     QtPrintSurface surface(*target);
                     paint(surface);
                     // Printing from the preview leaves the bar as it is.
                     if (target == &printer) {
                       too_wide->Update(surface.DetailsTooWide());
                     }
                   });
  dialog.exec();
}

}  // namespace tabulon::ui
