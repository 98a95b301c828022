// The lines of a listing fitted to a printed column: the cells after a name
// keep their widths at tab stops within the column, the name takes what is
// left and is shortened with "..." where it is longer; wrapped folder
// headers hang.
#ifndef TABULON_QT_LISTING_PRINT_FIT_H_
#define TABULON_QT_LISTING_PRINT_FIT_H_

#include <QList>
#include <QTextOption>
#include <vector>

class QPaintDevice;
class QTextDocument;

namespace tabulon::ui {

class LineStore;

struct DetailFit {
  bool any = false;       // the range has lines with cells after the name
  double name_width = 0;  // what a name may take, in device pixels
  QList<QTextOption::Tab> tabs;  // in the units of the block formats
  // Even a short name leaves no room for the cells: those that would run
  // past the column's edge are left out.
  bool too_wide = false;
  int cells_shown = 0;  // of those after the name
};

// Measures the cells of the lines in [start, end) of `source` with the
// fonts of `device` and lays them out within `width` device pixels.
DetailFit FitDetails(const QTextDocument& source, int start, int end,
                     const QPaintDevice& device, double width);

// The same for lines kept in a store, with the fonts of `like`.
DetailFit FitDetails(const LineStore& store, const QTextDocument& like,
                     int start, int end, const QPaintDevice& device,
                     double width);

// Sets the tab stops of `fit` on the copy's lines with cells, keeps each of
// them on one line and shortens the names that are too long; hangs the
// lines of wrapped headers. The numbers of the blocks whose text changed.
std::vector<int> ApplyFit(QTextDocument& copy, const DetailFit& fit,
                          const QPaintDevice& device);

}  // namespace tabulon::ui

#endif  // TABULON_QT_LISTING_PRINT_FIT_H_
