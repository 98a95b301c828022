// Draws every picture Tabulon shows and writes them as PNG files.
//
//   draw_pictures <resources-dir>               writes tree/, menu/, icon/
//   draw_pictures --check <resources-dir>       compares those files with a
//                                               fresh drawing and the .qrc
//   draw_pictures --sheet <resources-dir> <png> contact sheet of those files
//
// Each picture is drawn in its own small grid (16 units for the tree, 13 for
// the menus) at 1x and 2x. At 1x, slants and curves are placed pixel by pixel
// because smoothing would smear them at that size; at 2x they are drawn
// smooth. Straight edges sit on whole units at both sizes, so they stay crisp.

#include <QColor>
#include <QConicalGradient>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QTransform>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

// One palette for all pictures so they look like one set.
const QColor kInk(0x2b, 0x2b, 0x2b);
const QColor kFolderEdge(0x9a, 0x6a, 0x0c);
const QColor kFolderBack(0xe9, 0xb0, 0x2a);
const QColor kFolderLight(0xff, 0xe6, 0x8a);
const QColor kFolderFront(0xf8, 0xc8, 0x3c);
const QColor kFolderShine(0xff, 0xf6, 0xc8);
const QColor kMetalEdge(0x4b, 0x52, 0x5c);
const QColor kMetalTop(0xee, 0xf0, 0xf3);
const QColor kMetalFront(0xc3, 0xc8, 0xcf);
const QColor kMetalDark(0x98, 0x9f, 0xa9);
const QColor kLed(0x2e, 0xc2, 0x4a);
const QColor kCheck(0xd9, 0x1c, 0x1c);
const QColor kCheckEdge(0x8c, 0x0c, 0x0c);
const QColor kHalo(0xff, 0xff, 0xff);
const QColor kScreenTop(0x6c, 0xb4, 0xf4);
const QColor kScreenBottom(0x1d, 0x5e, 0xc4);
const QColor kCase(0xe4, 0xe0, 0xd4);
const QColor kCaseDark(0xb9, 0xb3, 0xa3);

using Draw = std::function<void(QPainter&, double scale)>;

QPainterPath Polygon(std::initializer_list<QPointF> points) {
  QPainterPath path;
  path.addPolygon(QPolygonF(QList<QPointF>(points)));
  path.closeSubpath();
  return path;
}

QPen Pen(const QColor& color, double width) {
  return QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// Square corners for boxes; sharp slanted corners are cut off rather than
// left to spike out.
QPen SharpPen(const QColor& color, double width) {
  QPen pen(color, width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
  pen.setMiterLimit(1.5);
  return pen;
}

QLinearGradient Vertical(double top, double bottom, const QColor& a,
                         const QColor& b) {
  QLinearGradient g(0, top, 0, bottom);
  g.setColorAt(0, a);
  g.setColorAt(1, b);
  return g;
}

// Fills and outlines a path whose corners sit on unit centres, so a one-unit
// outline covers whole pixels.
void Shape(QPainter& p, const QPainterPath& path, const QBrush& fill,
           const QColor& edge) {
  p.setPen(SharpPen(edge, 1));
  p.setBrush(fill);
  p.drawPath(path);
}

void Fill(QPainter& p, const QRectF& r, const QBrush& brush) {
  p.fillRect(r, brush);
}

// ---------------------------------------------------------------------------
// Pixel grids for the 1x pictures: one character per pixel, '.' is empty.

using Grid = std::vector<std::string>;

QColor Ink(char c) {
  switch (c) {
    case 'R':
      return kCheck;
    case 'r':
      return kCheckEdge;
    case 'W':
      return kHalo;
    case 'K':
      return QColor(0, 0, 0);
    case 'Y':
      return QColor(0xff, 0xd3, 0x1f);
    case 'y':
      return QColor(0x8a, 0x5a, 0x00);
    case 'P':
      return QColor(0xfb, 0xf6, 0xe4);
    case 'p':
      return QColor(0xb8, 0xad, 0x8c);
    case 'B':
      return QColor(0x2f, 0x74, 0xdd);
    case 'L':
      return QColor(0x8c, 0xc4, 0xff);
    case 'b':
      return QColor(0x0c, 0x24, 0x5e);
    case 'G':
      return QColor(0x4c, 0xc8, 0x64);
    case 'g':
      return QColor(0x1e, 0x8a, 0x38);
    case 'k':
      return kMetalEdge;
    case 'e':
      return kMetalFront;
    case 'E':
      return QColor(0xb0, 0xb7, 0xc0);
    case 'd':
      return kMetalDark;
    case 'q':
      return QColor(0xdf, 0xe3, 0xe8);
    case 'l':
      return kLed;
    case 'S':
      return QColor(0xd0, 0xd6, 0xde);
    case 'Q':
      return QColor(0xf6, 0xf8, 0xfb);
    case 'C':
      return QColor(0xbc, 0xe2, 0xff);
    case 'M':
      return QColor(0xf4, 0xcc, 0xec);
    case 'h':
      return QColor(0xa4, 0xad, 0xb9);
    case 'u':
      return QColor(0xfb, 0xf0, 0xc0);
    case 'w':
      return QColor(0xff, 0xff, 0xff);
    default:
      return QColor(Qt::transparent);
  }
}

bool Set(const Grid& g, int x, int y) {
  return y >= 0 && y < int(g.size()) && x >= 0 && x < int(g[y].size()) &&
         g[y][x] != '.';
}

void Pixels(QPainter& p, int x0, int y0, const Grid& g) {
  for (int y = 0; y < int(g.size()); ++y) {
    for (int x = 0; x < int(g[y].size()); ++x) {
      if (Set(g, x, y)) p.fillRect(QRect(x0 + x, y0 + y, 1, 1), Ink(g[y][x]));
    }
  }
}

// Paints `ink` on the empty pixels that touch the set pixels of `g` along
// an edge (and at the corners too when `corners`).
void Ring(QPainter& p, int x0, int y0, const Grid& g, const QColor& ink,
          bool corners) {
  for (int y = -1; y <= int(g.size()); ++y) {
    for (int x = -1; x <= int(g[0].size()); ++x) {
      if (Set(g, x, y)) continue;
      bool near = Set(g, x - 1, y) || Set(g, x + 1, y) || Set(g, x, y - 1) ||
                  Set(g, x, y + 1);
      if (corners) {
        near = near || Set(g, x - 1, y - 1) || Set(g, x + 1, y - 1) ||
               Set(g, x - 1, y + 1) || Set(g, x + 1, y + 1);
      }
      if (near) p.fillRect(QRect(x0 + x, y0 + y, 1, 1), ink);
    }
  }
}

// ---------------------------------------------------------------------------
// Check marks. Every one has the same shape: a short arm and a long arm at
// right angles, drawn at 1x as a column of pixels per step.

// A check stroke at 2x: a dark rim for a firm edge and red on top, with an
// optional light halo so it reads on yellow, grey or white alike.
void CheckStroke(QPainter& p, const QPolygonF& stroke, double width,
                 bool halo) {
  p.setBrush(Qt::NoBrush);
  if (halo) {
    p.setPen(Pen(kHalo, width + 1.5));
    p.drawPolyline(stroke);
  }
  p.setPen(Pen(kCheckEdge, width + 0.5));
  p.drawPolyline(stroke);
  p.setPen(Pen(kCheck, width));
  p.drawPolyline(stroke);
}

// ---------------------------------------------------------------------------
// Tree pictures, 16 units square; every picture stands on row 13.

// The check mark every listed node carries, lower right.
void TreeCheck(QPainter& p, double s) {
  if (s == 1) {
    const Grid check = {
        "........R",  //
        ".......RR",  //
        "......RR.",  //
        ".....RR..",  //
        "R...RR...",  //
        "RR.RR....",  //
        ".RRR.....",  //
        "..R......",  //
    };
    Ring(p, 6, 5, check, kHalo, false);
    Pixels(p, 6, 5, check);
    return;
  }
  CheckStroke(p, QPolygonF({{6.6, 10.1}, {8.5, 12.0}, {14.4, 6.1}}), 1.45,
              true);
}

void FolderBack(QPainter& p) {
  // Tab and back panel in one outline.
  Shape(p,
        Polygon({{1.5, 13.5},
                 {1.5, 3.5},
                 {2.5, 2.5},
                 {6.5, 2.5},
                 {7.5, 3.5},
                 {14.5, 3.5},
                 {14.5, 13.5}}),
        kFolderBack, kFolderEdge);
  Fill(p, QRectF(2, 3, 5, 1), kFolderLight);
}

void ClosedFolder(QPainter& p, double) {
  FolderBack(p);
  Shape(p, Polygon({{1.5, 5.5}, {14.5, 5.5}, {14.5, 13.5}, {1.5, 13.5}}),
        Vertical(6, 13, kFolderLight, kFolderFront), kFolderEdge);
  Fill(p, QRectF(2, 6, 12, 1), kFolderShine);
}

void OpenFolder(QPainter& p, double) {
  FolderBack(p);
  // A sheet of paper inside the open folder.
  Shape(p, Polygon({{3.5, 13.5}, {3.5, 4.5}, {12.5, 4.5}, {12.5, 13.5}}),
        QColor(0xff, 0xff, 0xff), QColor(0x9a, 0x9a, 0x9a));
  // The front flap swings forward and down.
  Shape(p, Polygon({{1.5, 13.5}, {4.5, 7.5}, {15.5, 7.5}, {12.5, 13.5}}),
        Vertical(7.5, 13.5, kFolderLight, kFolderFront), kFolderEdge);
  p.setPen(SharpPen(kFolderShine, 1));
  p.drawLine(QPointF(5.5, 8.5), QPointF(14, 8.5));
}

// A drive box seen from a little above and to the left: top face, front
// face and a darker right side, `depth` units deep, standing on row 13.
// The faces are filled first and the edges drawn over them, so no slanted
// corner of a face pokes out of the outline.
void DriveBox(QPainter& p, double top, double depth) {
  const double front = top + depth;
  const double right = 14.5 - depth;
  const double low = 13.5 - depth;
  p.setPen(Qt::NoPen);
  p.setBrush(Vertical(front, 13.5, kMetalFront, Ink('E')));
  p.drawRect(QRectF(1.5, front, right - 1.5, 13.5 - front));
  p.setBrush(Vertical(top, front, kMetalTop, Ink('q')));
  p.drawPath(
      Polygon({{1.5, front}, {1.5 + depth, top}, {14.5, top}, {right, front}}));
  p.setBrush(kMetalDark);
  p.drawPath(
      Polygon({{right, front}, {14.5, top}, {14.5, low}, {right, 13.5}}));
  p.setPen(QPen(kMetalEdge, 1, Qt::SolidLine, Qt::FlatCap));
  p.drawLine(QPointF(1.5, front), QPointF(right, front));
  p.drawLine(QPointF(right, front), QPointF(14.5, top));
  p.drawLine(QPointF(right, front), QPointF(right, 13.5));
  p.setPen(SharpPen(kMetalEdge, 1));
  p.setBrush(Qt::NoBrush);
  p.drawPath(Polygon({{1.5, front},
                      {1.5 + depth, top},
                      {14.5, top},
                      {14.5, low},
                      {right, 13.5},
                      {1.5, 13.5}}));
}

void HardDisk(QPainter& p, double s) {
  if (s == 1) {
    return Pixels(p, 0, 5,
                  {
                      "....kkkkkkkkkkk.",  //
                      "...kQQQQQQQQQkk.",  //
                      "..kqqqqqqqqqkdk.",  //
                      ".kkkkkkkkkkkddk.",  //
                      ".kSSSSSSSSSkddk.",  //
                      ".keeeeeeeeekddk.",  //
                      ".kekkkkkellkdk..",  //
                      ".kEEEEEEEEEkk...",  //
                      ".kkkkkkkkkkk....",  //
                  });
  }
  DriveBox(p, 5.5, 3);
  Fill(p, QRectF(2, 9, 9, 1), QColor(0xe4, 0xe7, 0xeb));
  Fill(p, QRectF(3, 11, 5, 1), kMetalEdge);
  Fill(p, QRectF(9, 11, 2, 1), kLed);
}

void Disc(QPainter& p, const QPointF& c, double r) {
  QConicalGradient sheen(c, 35);
  sheen.setColorAt(0.00, QColor(0xf4, 0xf6, 0xfa));
  sheen.setColorAt(0.12, QColor(0xf9, 0xd9, 0xf2));
  sheen.setColorAt(0.22, QColor(0xc2, 0xe4, 0xff));
  sheen.setColorAt(0.35, QColor(0xe8, 0xec, 0xf2));
  sheen.setColorAt(0.50, QColor(0xb9, 0xc2, 0xce));
  sheen.setColorAt(0.62, QColor(0xd6, 0xf6, 0xd8));
  sheen.setColorAt(0.72, QColor(0xfb, 0xf0, 0xc0));
  sheen.setColorAt(0.85, QColor(0xe8, 0xec, 0xf2));
  sheen.setColorAt(1.00, QColor(0xf4, 0xf6, 0xfa));
  p.setPen(Pen(kMetalEdge, 1));
  p.setBrush(sheen);
  p.drawEllipse(c, r, r);
  p.setPen(Pen(Ink('h'), 1));
  p.setBrush(QColor(0xff, 0xff, 0xff));
  p.drawEllipse(c, r * 0.3, r * 0.3);
}

// A catalog: a disc kept on record, its index card standing in front.
void Catalog(QPainter& p, double s) {
  (void)s;
  Disc(p, QPointF(9.5, 6.5), 5.5);
  Shape(p, Polygon({{1.5, 7.5}, {9.5, 7.5}, {9.5, 13.5}, {1.5, 13.5}}),
        QColor(0xff, 0xff, 0xff), kMetalEdge);
  Fill(p, QRectF(3, 9, 5, 1), kScreenBottom);
  Fill(p, QRectF(3, 11, 4, 1), kMetalDark);
}

// A CD-ROM drive: a low drive box with a disc standing in front of it.
void CdDrive(QPainter& p, double s) {
  if (s == 1) {
    Pixels(p, 0, 8,
           {
               "...kkkkkkkkkkkk.",  //
               "..kQQQQQQQQQQkk.",  //
               ".kkkkkkkkkkkkdk.",  //
               ".keeeeeeeeeekdk.",  //
               ".kekkkkkkellkk..",  //
               ".kkkkkkkkkkkk...",  //
           });
    return Pixels(p, 0, 0,
                  {
                      "...kkkkk...",  //
                      ".kkQQQQSkk.",  //
                      ".kQQCCQSSk.",  //
                      "kQQCCQQSSMk",  //
                      "kQCCQhQSMMk",  //
                      "kQQQhwhSMMk",  //
                      "kSSQQhQSSuk",  //
                      "kSSSQQSSuuk",  //
                      ".kSSSSSuuk.",  //
                      ".kkSSSSSkk.",  //
                      "...kkkkk...",  //
                  });
  }
  DriveBox(p, 8.5, 2);
  Fill(p, QRectF(3, 12, 6, 1), kMetalEdge);
  Fill(p, QRectF(10, 12, 2, 1), kLed);
  Disc(p, QPointF(5.5, 5.5), 5.0);
}

// A memory stick lying on its side, the plug to the right: what stands for
// every removable drive, external discs and card readers too.
void MemoryStick(QPainter& p, double) {
  // The plug: a metal sleeve with its two contact windows.
  Shape(p, Polygon({{10.5, 6.5}, {14.5, 6.5}, {14.5, 11.5}, {10.5, 11.5}}),
        Vertical(6.5, 11.5, kMetalTop, kMetalFront), kMetalEdge);
  Fill(p, QRectF(12, 8, 1, 1), kMetalEdge);
  Fill(p, QRectF(12, 10, 1, 1), kMetalEdge);
  // The body, rounded at the far end, with its light.
  QPainterPath body;
  body.addRoundedRect(QRectF(1.5, 5.5, 9, 7), 2, 2);
  Shape(p, body, Vertical(5.5, 12.5, QColor(0x5a, 0x9c, 0xe8), kScreenBottom),
        QColor(0x12, 0x3c, 0x80));
  Fill(p, QRectF(3, 7, 5, 1), QColor(0xa8, 0xd0, 0xff));
  Fill(p, QRectF(3, 10, 1, 1), kLed);
}

// A drive box raised on a network cable: a share on another machine.
void NetworkDrive(QPainter& p, double) {
  p.save();
  p.translate(0, -3);
  DriveBox(p, 5.5, 3);
  Fill(p, QRectF(3, 11, 5, 1), kMetalEdge);
  Fill(p, QRectF(9, 11, 2, 1), kLed);
  p.restore();
  // The cable down from the box and along the bottom.
  Fill(p, QRectF(6, 11, 2, 3), kMetalEdge);
  Fill(p, QRectF(1, 14, 14, 1), kInk);
  Fill(p, QRectF(5, 13, 4, 1), kMetalDark);
}

// A memory module: a green board, black chips and gold contacts.
void RamDrive(QPainter& p, double) {
  Shape(p, Polygon({{0.5, 4.5}, {15.5, 4.5}, {15.5, 11.5}, {0.5, 11.5}}),
        Vertical(4.5, 11.5, QColor(0x3f, 0xa8, 0x5a), QColor(0x1e, 0x6e, 0x34)),
        QColor(0x11, 0x48, 0x20));
  for (double x : {2.0, 6.0, 10.0}) {
    Fill(p, QRectF(x, 6, 3, 3), QColor(0x22, 0x22, 0x26));
    Fill(p, QRectF(x, 6, 3, 1), QColor(0x55, 0x55, 0x5c));
  }
  for (int x = 2; x < 15; x += 2) {
    Fill(p, QRectF(x, 12, 1, 2), QColor(0xd8, 0xa8, 0x28));
  }
}

void Computer(QPainter& p, double) {
  // Monitor.
  Shape(p, Polygon({{2.5, 1.5}, {13.5, 1.5}, {13.5, 10.5}, {2.5, 10.5}}),
        Vertical(1.5, 10.5, kCase, kCaseDark), kInk);
  Shape(p, Polygon({{4.5, 3.5}, {11.5, 3.5}, {11.5, 8.5}, {4.5, 8.5}}),
        Vertical(3.5, 8.5, kScreenTop, kScreenBottom),
        QColor(0x3a, 0x3a, 0x3a));
  Fill(p, QRectF(5, 4, 3, 1), QColor(0xc8, 0xe6, 0xff));
  // Neck and desktop case.
  Fill(p, QRectF(6, 11, 4, 1), kCaseDark);
  Shape(p, Polygon({{1.5, 11.5}, {14.5, 11.5}, {14.5, 13.5}, {1.5, 13.5}}),
        Vertical(11.5, 13.5, kCase, kCaseDark), kInk);
  Fill(p, QRectF(9, 12, 3, 1), QColor(0x7b, 0x76, 0x6a));
  Fill(p, QRectF(3, 12, 1, 1), kLed);
}

// ---------------------------------------------------------------------------
// Menu pictures, 13 units square.

void LetterT(QPainter& p, double) {
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 0, 0));
  QPainterPath t;
  t.setFillRule(Qt::WindingFill);
  t.addRect(1, 1, 11, 2);  // cross bar
  t.addRect(1, 3, 1, 1);   // left serif
  t.addRect(11, 3, 1, 1);  // right serif
  t.addRect(5, 3, 3, 8);   // stem
  t.addRect(3, 11, 7, 1);  // foot
  p.drawPath(t);
}

void Printer(QPainter& p, double) {
  const QColor paper_edge(0x70, 0x70, 0x70);
  // Paper waiting at the back.
  Shape(p, Polygon({{3.5, 0.5}, {9.5, 0.5}, {9.5, 5.5}, {3.5, 5.5}}),
        QColor(0xff, 0xff, 0xff), paper_edge);
  // Body.
  Shape(p, Polygon({{0.5, 4.5}, {12.5, 4.5}, {12.5, 10.5}, {0.5, 10.5}}),
        Vertical(4.5, 10.5, kMetalFront, kMetalDark), kMetalEdge);
  Fill(p, QRectF(1, 5, 11, 1), kMetalTop);
  Fill(p, QRectF(10, 6, 1, 1), kLed);
  // Printed page coming out at the front.
  Shape(p, Polygon({{2.5, 8.5}, {10.5, 8.5}, {10.5, 12.5}, {2.5, 12.5}}),
        QColor(0xff, 0xff, 0xff), paper_edge);
  Fill(p, QRectF(4, 10, 5, 1), QColor(0x5a, 0x7d, 0xc8));
}

// A page of text under a magnifying glass.
void PreviewPage(QPainter& p, double) {
  const QColor paper_edge(0x70, 0x70, 0x70);
  const QColor text(0x9a, 0xb0, 0xd8);
  Shape(p, Polygon({{0.5, 0.5}, {8.5, 0.5}, {8.5, 11.5}, {0.5, 11.5}}),
        QColor(0xff, 0xff, 0xff), paper_edge);
  for (int y : {2, 4, 6, 8}) Fill(p, QRectF(2, y, 5, 1), text);
  // The glass: a pale lens in a dark rim, the handle down to the right.
  p.setPen(Pen(QColor(0x3a, 0x2a, 0x1a), 2));
  p.drawLine(QPointF(9.6, 9.6), QPointF(11.8, 11.8));
  p.setPen(SharpPen(kMetalEdge, 1));
  p.setBrush(QColor(0xbc, 0xe2, 0xff, 0xd0));
  p.drawEllipse(QPointF(7.5, 7.5), 3, 3);
  Fill(p, QRectF(6, 6, 1, 1), QColor(0xff, 0xff, 0xff));
}

// A page in two columns under its heading.
void PageColumns(QPainter& p, double) {
  const QColor paper_edge(0x70, 0x70, 0x70);
  const QColor text(0x9a, 0xb0, 0xd8);
  Shape(p, Polygon({{1.5, 0.5}, {11.5, 0.5}, {11.5, 12.5}, {1.5, 12.5}}),
        QColor(0xff, 0xff, 0xff), paper_edge);
  Fill(p, QRectF(3, 2, 7, 1), QColor(0x33, 0x3d, 0x4f));
  for (int y : {4, 6, 8, 10}) {
    Fill(p, QRectF(3, y, 3, 1), text);
    Fill(p, QRectF(7, y, 3, 1), text);
  }
}

void Floppy(QPainter& p, double) {
  const QColor body(0x2c, 0x4f, 0x9a);
  const QColor edge(0x13, 0x23, 0x4a);
  Shape(p,
        Polygon(
            {{0.5, 0.5}, {11.5, 0.5}, {12.5, 1.5}, {12.5, 12.5}, {0.5, 12.5}}),
        Vertical(0.5, 12.5, QColor(0x45, 0x6e, 0xc0), body), edge);
  // Metal shutter with its window.
  Fill(p, QRectF(3, 1, 7, 4), QColor(0xd5, 0xda, 0xe1));
  Fill(p, QRectF(7, 2, 2, 2), kMetalEdge);
  // Label.
  Fill(p, QRectF(2, 7, 9, 5), QColor(0xff, 0xff, 0xff));
  Fill(p, QRectF(3, 8, 7, 1), QColor(0x9a, 0xb0, 0xd8));
  Fill(p, QRectF(3, 10, 7, 1), QColor(0x9a, 0xb0, 0xd8));
}

// A bold check, three pixels tall in every column.
const Grid kMenuCheck = {
    ".............",  //
    "............R",  //
    "...........RR",  //
    "..........RRR",  //
    ".........RRR.",  //
    "R.......RRR..",  //
    "RR.....RRR...",  //
    "RRR...RRR....",  //
    ".RRR.RRR.....",  //
    "..RRRRR......",  //
    "...RRR.......",  //
    "....R........",  //
    ".............",  //
};

// Three small checks stepping down and right, like nested folders.
Grid MenuChecksGrid() {
  const Grid small = {
      ".....RR",  //
      "R...RR.",  //
      "RR.RR..",  //
      ".RRR...",  //
      "..R....",  //
  };
  Grid g(13, std::string(13, '.'));
  for (int i = 0; i < 3; ++i) {
    for (int y = 0; y < int(small.size()); ++y) {
      for (int x = 0; x < int(small[y].size()); ++x) {
        if (Set(small, x, y)) g[i * 4 + y][i * 3 + x] = small[y][x];
      }
    }
  }
  return g;
}

const Grid kCross = {
    ".............",  //
    ".............",  //
    "..K.......K..",  //
    "...K.....K...",  //
    "....K...K....",  //
    ".....K.K.....",  //
    "......K......",  //
    ".....K.K.....",  //
    "....K...K....",  //
    "...K.....K...",  //
    "..K.......K..",  //
    ".............",  //
    ".............",  //
};

void MenuCheck(QPainter& p, double s) {
  if (s == 1) return Pixels(p, 0, 0, kMenuCheck);
  CheckStroke(p, QPolygonF({{1.3, 7.2}, {4.5, 10.3}, {11.8, 3.0}}), 2.0, false);
}

void MenuChecksSmooth(QPainter& p) {
  for (int i = 0; i < 3; ++i) {
    const double x = i * 3, y = i * 4;
    CheckStroke(
        p,
        QPolygonF({{x + 0.7, y + 2.0}, {x + 2.5, y + 3.9}, {x + 6.2, y + 0.6}}),
        1.35, false);
  }
}

// The black X laid over a check.
void CrossOut(QPainter& p, double s) {
  if (s == 1) return Pixels(p, 0, 0, kCross);
  p.setPen(Pen(QColor(0, 0, 0), 1.1));
  p.drawLine(QPointF(2.5, 2.5), QPointF(10.5, 10.5));
  p.drawLine(QPointF(10.5, 2.5), QPointF(2.5, 10.5));
}

void MenuUncheck(QPainter& p, double s) {
  MenuCheck(p, s);
  CrossOut(p, s);
}

void MenuChecks(QPainter& p, double s) {
  if (s == 1) return Pixels(p, 0, 0, MenuChecksGrid());
  MenuChecksSmooth(p);
}

void MenuUnchecks(QPainter& p, double s) {
  MenuChecks(p, s);
  CrossOut(p, s);
}

void QuestionMark(QPainter& p, double s) {
  if (s == 1) {
    return Pixels(p, 0, 0,
                  {
                      "...yyyyyyy...",  //
                      "..yYYYYYYYy..",  //
                      ".yYYyyyyyYYy.",  //
                      ".yYYy...yYYy.",  //
                      ".yyyy..yYYy..",  //
                      "......yYYy...",  //
                      ".....yYYy....",  //
                      ".....yyyy....",  //
                      ".............",  //
                      ".....yyyy....",  //
                      ".....yYYy....",  //
                      ".....yYYy....",  //
                      ".....yyyy....",  //
                  });
  }
  QPainterPath hook;
  hook.moveTo(2.9, 3.2);
  hook.cubicTo(3.2, 0.9, 9.8, 0.9, 9.9, 3.3);
  hook.cubicTo(9.9, 5.0, 6.9, 5.4, 6.9, 7.2);
  const QColor edge = Ink('y');
  const QColor fill = Ink('Y');
  p.setBrush(Qt::NoBrush);
  p.setPen(Pen(edge, 3.4));
  p.drawPath(hook);
  p.setPen(Qt::NoPen);
  p.setBrush(edge);
  p.drawRoundedRect(QRectF(5, 9, 4, 4), 1, 1);
  p.setPen(Pen(fill, 1.6));
  p.setBrush(Qt::NoBrush);
  p.drawPath(hook);
  p.setPen(Qt::NoPen);
  p.setBrush(fill);
  p.drawRoundedRect(QRectF(6, 10, 2, 2), 0.4, 0.4);
}

void SmallWindow(QPainter& p, double) {
  const QColor edge(0x33, 0x3d, 0x4f);
  const QColor text(0xb8, 0xc2, 0xd2);
  Shape(p, Polygon({{0.5, 1.5}, {12.5, 1.5}, {12.5, 11.5}, {0.5, 11.5}}),
        QColor(0xff, 0xff, 0xff), edge);
  Fill(p, QRectF(1, 2, 11, 2),
       Vertical(2, 4, QColor(0x4a, 0x8c, 0xea), QColor(0x1c, 0x52, 0xb8)));
  Fill(p, QRectF(10, 2.5, 1, 1), QColor(0xff, 0xff, 0xff));
  Fill(p, QRectF(2, 5, 5, 1), text);
  Fill(p, QRectF(2, 7, 7, 1), text);
  Fill(p, QRectF(2, 9, 4, 1), text);
}

// ---------------------------------------------------------------------------
// The emblem: a red ornamental cross around a blue oval crossed by a green
// bar, on a pale background. The two smallest sizes are placed by hand; the
// rest are drawn for their size, with more ornament where there is room.

const Grid kEmblemMenu = {
    "PPPrrrrrrrPPP",  //
    "PPPrRRRRRrPPP",  //
    "PPPPrRRRrPPPP",  //
    "rrPPPbbbPPPrr",  //
    "rRrPbLBBbPrRr",  //
    "rRRrbLBBbrRRr",  //
    "rRGGGGGGGGGRr",  //
    "rRgggggggggRr",  //
    "rRRrbBBBbrRRr",  //
    "rRrPbBBBbPrRr",  //
    "rrPPPbbbPPPrr",  //
    "PPPPrRRRrPPPP",  //
    "PPPrRRRRRrPPP",  //
    "PPPrrrrrrrPPP",  //
};

const Grid kEmblemIcon16 = {
    ".pppppppppppppp.",  //
    "pPPPrrrrrrrrPPPp",  //
    "pPPPrRRRRRRrPPPp",  //
    "pPPPPrRRRRrPPPPp",  //
    "prrPPPbbbbPPPrrp",  //
    "prRrPbLLBBbPrRrp",  //
    "prRRrbLBBBbrRRrp",  //
    "prRGGGGGGGGGGRrp",  //
    "prRggggggggggRrp",  //
    "prRRrbBBBBbrRRrp",  //
    "prRrPbBBBBbPrRrp",  //
    "prrPPPbbbbPPPrrp",  //
    "pPPPPrRRRRrPPPPp",  //
    "pPPPrRRRRRRrPPPp",  //
    "pPPPrrrrrrrrPPPp",  //
    ".pppppppppppppp.",  //
};

// One arm pointing up from the origin: flared sides, the tip cut straight
// or notched.
// One arm pointing up from the origin: sides flared in a curve (or straight,
// where a curve would only blur), the tip cut straight or notched.
QPainterPath Arm(double reach, double tip, double waist, double notch,
                 bool curved) {
  QPainterPath a;
  a.moveTo(-waist, 0);
  // A gentle inward curve: enough to flare, not so much that arms go thin.
  const double bend = 0.7 * waist + 0.3 * tip;
  if (curved) {
    a.quadTo(-bend, -reach * 0.55, -tip, -reach);
  } else {
    a.lineTo(-tip, -reach);
  }
  if (notch > 0) a.lineTo(0, -reach + notch);
  a.lineTo(tip, -reach);
  if (curved) {
    a.quadTo(bend, -reach * 0.55, waist, 0);
  } else {
    a.lineTo(waist, 0);
  }
  a.closeSubpath();
  return a;
}

// The emblem's shapes, the same for the pixels and for the scalable icon.
struct EmblemShapes {
  bool tile, large;
  double side, line;
  QPointF c;
  QRectF box;  // the tile's
  double r;    // its corners' radius
  QPainterPath cross;
  double reach;   // of the longer arm, for the red's gradient
  double rx, ry;  // the oval's radii
  QRectF bar;
  double round;  // the bar's corners' radius
};

EmblemShapes MakeEmblem(double w, double h, bool tile) {
  EmblemShapes e;
  e.tile = tile;
  e.side = std::min(w, h);
  const double side = e.side;
  e.c = QPointF(w / 2, h / 2);
  e.large = side >= 48;
  e.line = e.large ? side / 64 : 1.0;
  const double line = e.line;
  const double m = e.large ? side / 32 : 0;
  e.r = side / 7;
  e.box =
      QRectF(m + line / 2, m + line / 2, w - 2 * m - line, h - 2 * m - line);
  // Cross. The arms flare from a waist under the oval to broad tips.
  // In a menu the arms reach the bitmap's edges; on the tile they keep clear
  // of its rim.
  const double reach_v = tile ? 0.42 * side : h / 2 - line / 2;
  const double reach_h = tile ? 0.42 * side : w / 2 - line / 2;
  const double tip_v = tile ? 0.21 * side : 0.23 * w;
  const double tip_h = tile ? 0.21 * side : 0.25 * h;
  const double waist = (tile ? 0.085 : 0.1) * side;
  const double notch = e.large ? 0.09 * side : 0;
  for (int arm = 0; arm < 4; ++arm) {
    QTransform t;
    t.translate(e.c.x(), e.c.y());
    t.rotate(arm * 90);
    e.cross = e.cross.united(
        t.map(arm % 2 == 0 ? Arm(reach_v, tip_v, waist, notch, e.large)
                           : Arm(reach_h, tip_h, waist, notch, e.large)));
  }
  e.reach = std::max(reach_v, reach_h);
  e.rx = tile ? 0.17 * side : 0.19 * w;
  e.ry = tile ? 0.245 * side : 0.29 * h;
  const double bw = tile ? 0.3 * side : 0.35 * w;
  const double bh = tile ? 0.07 * side : 0.075 * h;
  e.bar = QRectF(e.c.x() - bw, e.c.y() - bh, 2 * bw, 2 * bh);
  e.round = e.large ? bh * 0.5 : 0;
  return e;
}

// The colours of the emblem's parts, for both forms.
const QColor kTileTop(0xff, 0xfc, 0xf0), kTileFoot(0xf0, 0xe6, 0xc8);
const QColor kShadow(0x60, 0x40, 0x10, 60);
const QColor kRedMiddle(0xf2, 0x4a, 0x40), kRedRim(0xbc, 0x12, 0x18);
const QColor kGold(0xf4, 0xc4, 0x4c);
const QColor kBlueRim(0x12, 0x3c, 0x98);
const QColor kBarEdge(0x0f, 0x55, 0x22), kBarTop(0x74, 0xdc, 0x84),
    kBarFoot(0x1a, 0x8c, 0x36);

void Emblem(QPainter& p, double w, double h, bool tile) {
  const EmblemShapes e = MakeEmblem(w, h, tile);
  const double line = e.line;
  const QPointF c = e.c;
  // Pale ground: the whole bitmap in a menu, a rounded tile for the icon.
  if (tile) {
    p.setPen(SharpPen(Ink('p'), line));
    p.setBrush(Vertical(0, h, kTileTop, kTileFoot));
    p.drawRoundedRect(e.box, e.r, e.r);
  } else {
    p.fillRect(QRectF(0, 0, w, h), Ink('P'));
  }
  if (e.large) {
    // A soft shadow lifts the cross off the tile.
    p.save();
    p.translate(0, e.side / 64);
    p.setPen(Qt::NoPen);
    p.setBrush(kShadow);
    p.drawPath(e.cross);
    p.restore();
  }
  QRadialGradient red(c, e.reach);
  red.setColorAt(0, kRedMiddle);
  red.setColorAt(1, kRedRim);
  p.setPen(Pen(Ink('r'), line));
  p.setBrush(red);
  p.drawPath(e.cross);
  if (e.large) {
    // Gold inlay just inside the rim: a wide gold stroke and a narrower
    // dark one, both clipped to the cross.
    p.save();
    p.setClipPath(e.cross);
    p.setBrush(Qt::NoBrush);
    p.setPen(Pen(kGold, line * 5));
    p.drawPath(e.cross);
    p.setPen(Pen(Ink('r'), line * 2.4));
    p.drawPath(e.cross);
    p.restore();
  }

  // Oval.
  const double rx = e.rx, ry = e.ry;
  QRadialGradient blue(c - QPointF(rx * 0.35, ry * 0.45), ry * 1.3);
  blue.setColorAt(0, Ink('L'));
  blue.setColorAt(0.45, Ink('B'));
  blue.setColorAt(1, kBlueRim);
  p.setPen(Pen(Ink('b'), line));
  p.setBrush(blue);
  p.drawEllipse(c, rx, ry);
  if (e.large) {
    const QPointF at = c - QPointF(rx * 0.25, ry * 0.55);
    QRadialGradient shine(at, rx * 0.6);
    shine.setColorAt(0, QColor(255, 255, 255, 170));
    shine.setColorAt(1, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(shine);
    p.drawEllipse(at, rx * 0.55, ry * 0.3);
  }

  // Bar.
  const QRectF& bar = e.bar;
  const double bh = bar.height() / 2;
  p.setPen(SharpPen(kBarEdge, line));
  p.setBrush(Vertical(bar.top(), bar.bottom(), kBarTop, kBarFoot));
  p.drawRoundedRect(bar, e.round, e.round);
  if (e.large) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 90));
    p.drawRoundedRect(QRectF(bar.left() + bh * 0.6, bar.top() + line * 1.5,
                             bar.width() - bh * 1.2, bh * 0.6),
                      bh * 0.3, bh * 0.3);
  }
}

// The same emblem as a scalable icon: SVG written from the same shapes.
QString SvgColor(const QColor& color) {
  QString text = QString("#%1%2%3")
                     .arg(color.red(), 2, 16, QChar('0'))
                     .arg(color.green(), 2, 16, QChar('0'))
                     .arg(color.blue(), 2, 16, QChar('0'));
  if (color.alpha() != 255) {
    text += QString("\" stop-opacity=\"%1").arg(color.alphaF(), 0, 'g', 3);
  }
  return text;
}

QString SvgPath(const QPainterPath& path) {
  QString d;
  const auto n = [](double v) { return QString::number(v, 'f', 2); };
  for (int i = 0; i < path.elementCount(); ++i) {
    const QPainterPath::Element el = path.elementAt(i);
    if (el.isMoveTo()) {
      d += "M" + n(el.x) + " " + n(el.y);
    } else if (el.isLineTo()) {
      d += "L" + n(el.x) + " " + n(el.y);
    } else if (el.isCurveTo()) {
      const QPainterPath::Element a = path.elementAt(i + 1);
      const QPainterPath::Element b = path.elementAt(i + 2);
      d += "C" + n(el.x) + " " + n(el.y) + " " + n(a.x) + " " + n(a.y) + " " +
           n(b.x) + " " + n(b.y);
      i += 2;
    }
  }
  return d + "Z";
}

QString EmblemSvg(double size) {
  const EmblemShapes e = MakeEmblem(size, size, true);
  const auto n = [](double v) { return QString::number(v, 'f', 2); };
  const auto stop = [](double at, const QColor& color) {
    const QString colour = SvgColor(color);
    return QString("<stop offset=\"%1\" stop-color=\"%2\"/>")
        .arg(at)
        .arg(colour);
  };
  const QPointF shine_at = e.c - QPointF(e.rx * 0.25, e.ry * 0.55);
  const QPointF blue_at = e.c - QPointF(e.rx * 0.35, e.ry * 0.45);
  const double bh = e.bar.height() / 2;
  const QString cross = SvgPath(e.cross);
  QString svg;
  svg += QString(
             "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" "
             "height=\"%1\" viewBox=\"0 0 %1 %1\">\n")
             .arg(size);
  svg += "<defs>\n";
  svg += QString(
             "<linearGradient id=\"tile\" x1=\"0\" y1=\"0\" x2=\"0\" "
             "y2=\"%1\" gradientUnits=\"userSpaceOnUse\">%2%3"
             "</linearGradient>\n")
             .arg(size)
             .arg(stop(0, kTileTop), stop(1, kTileFoot));
  svg += QString(
             "<radialGradient id=\"red\" cx=\"%1\" cy=\"%2\" r=\"%3\" "
             "gradientUnits=\"userSpaceOnUse\">%4%5</radialGradient>\n")
             .arg(n(e.c.x()), n(e.c.y()), n(e.reach))
             .arg(stop(0, kRedMiddle), stop(1, kRedRim));
  svg += QString(
             "<radialGradient id=\"blue\" cx=\"%1\" cy=\"%2\" r=\"%3\" "
             "gradientUnits=\"userSpaceOnUse\">%4%5%6</radialGradient>\n")
             .arg(n(blue_at.x()), n(blue_at.y()), n(e.ry * 1.3))
             .arg(stop(0, Ink('L')), stop(0.45, Ink('B')), stop(1, kBlueRim));
  svg += QString(
             "<radialGradient id=\"shine\" cx=\"%1\" cy=\"%2\" r=\"%3\" "
             "gradientUnits=\"userSpaceOnUse\">%4%5</radialGradient>\n")
             .arg(n(shine_at.x()), n(shine_at.y()), n(e.rx * 0.6))
             .arg(stop(0, QColor(255, 255, 255, 170)),
                  stop(1, QColor(255, 255, 255, 0)));
  svg += QString(
             "<linearGradient id=\"bar\" x1=\"0\" y1=\"%1\" x2=\"0\" "
             "y2=\"%2\" gradientUnits=\"userSpaceOnUse\">%3%4"
             "</linearGradient>\n")
             .arg(n(e.bar.top()), n(e.bar.bottom()))
             .arg(stop(0, kBarTop), stop(1, kBarFoot));
  svg += "<clipPath id=\"inside\"><path d=\"" + cross + "\"/></clipPath>\n";
  svg += "</defs>\n";
  const auto colour = [](const QColor& c) {
    return SvgColor(QColor(c.red(), c.green(), c.blue()));
  };
  svg += QString(
             "<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" "
             "rx=\"%5\" fill=\"url(#tile)\" stroke=\"%6\" "
             "stroke-width=\"%7\"/>\n")
             .arg(n(e.box.x()), n(e.box.y()), n(e.box.width()),
                  n(e.box.height()), n(e.r), colour(Ink('p')), n(e.line));
  svg += QString(
             "<path d=\"%1\" transform=\"translate(0 %2)\" fill=\"%3\" "
             "fill-opacity=\"%4\"/>\n")
             .arg(cross, n(e.side / 64), colour(kShadow))
             .arg(kShadow.alphaF(), 0, 'g', 3);
  const QString round = "stroke-linejoin=\"round\" stroke-linecap=\"round\"";
  svg += QString(
             "<path d=\"%1\" fill=\"url(#red)\" stroke=\"%2\" "
             "stroke-width=\"%3\" %4/>\n")
             .arg(cross, colour(Ink('r')), n(e.line), round);
  svg += QString(
             "<g clip-path=\"url(#inside)\" fill=\"none\" %1>"
             "<path d=\"%2\" stroke=\"%3\" stroke-width=\"%4\"/>"
             "<path d=\"%2\" stroke=\"%5\" stroke-width=\"%6\"/></g>\n")
             .arg(round, cross, colour(kGold), n(e.line * 5), colour(Ink('r')),
                  n(e.line * 2.4));
  svg += QString(
             "<ellipse cx=\"%1\" cy=\"%2\" rx=\"%3\" ry=\"%4\" "
             "fill=\"url(#blue)\" stroke=\"%5\" stroke-width=\"%6\"/>\n")
             .arg(n(e.c.x()), n(e.c.y()), n(e.rx), n(e.ry), colour(Ink('b')),
                  n(e.line));
  svg +=
      QString(
          "<ellipse cx=\"%1\" cy=\"%2\" rx=\"%3\" ry=\"%4\" "
          "fill=\"url(#shine)\"/>\n")
          .arg(n(shine_at.x()), n(shine_at.y()), n(e.rx * 0.55), n(e.ry * 0.3));
  svg += QString(
             "<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" "
             "rx=\"%5\" fill=\"url(#bar)\" stroke=\"%6\" "
             "stroke-width=\"%7\"/>\n")
             .arg(n(e.bar.x()), n(e.bar.y()), n(e.bar.width()),
                  n(e.bar.height()), n(e.round), colour(kBarEdge), n(e.line));
  svg += QString(
             "<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" "
             "rx=\"%5\" fill=\"#ffffff\" fill-opacity=\"%6\"/>\n")
             .arg(n(e.bar.left() + bh * 0.6), n(e.bar.top() + e.line * 1.5),
                  n(e.bar.width() - bh * 1.2), n(bh * 0.6), n(bh * 0.3))
             .arg(90 / 255.0, 0, 'g', 3);
  svg += "</svg>\n";
  return svg;
}

// ---------------------------------------------------------------------------

QImage Paint(int w, int h, double scale, const Draw& draw) {
  QImage img(int(w * scale), int(h * scale), QImage::Format_ARGB32);
  img.fill(Qt::transparent);
  QPainter p(&img);
  // At 1x, unsmoothed edges land on whole pixels; above it, smoothing wins.
  p.setRenderHint(QPainter::Antialiasing, scale > 1);
  p.scale(scale, scale);
  draw(p, scale);
  p.end();
  return img;
}

bool Save(QImage img, const QString& path) {
  QDir().mkpath(QFileInfo(path).path());
  // 96 dpi, written out so the files do not depend on the machine's screen.
  img.setDotsPerMeterX(3780);
  img.setDotsPerMeterY(3780);
  if (!img.save(path, "PNG")) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
  }
  return true;
}

struct Picture {
  QString path;  // without ".png"
  int w, h;
  Draw draw;
};

std::vector<Picture> Pictures() {
  auto with_check = [](Draw base) {
    return [base](QPainter& p, double s) {
      base(p, s);
      TreeCheck(p, s);
    };
  };
  auto emblem = [](QPainter& p, double s) {
    if (s == 1) return Pixels(p, 0, 0, kEmblemMenu);
    p.save();
    p.scale(1 / s, 1 / s);
    Emblem(p, 13 * s, 14 * s, false);
    p.restore();
  };
  return {
      {"tree/node_0", 16, 16, ClosedFolder},
      {"tree/node_1", 16, 16, OpenFolder},
      {"tree/node_2", 16, 16, HardDisk},
      {"tree/node_3", 16, 16, Computer},
      {"tree/node_4", 16, 16, with_check(ClosedFolder)},
      {"tree/node_5", 16, 16, with_check(OpenFolder)},
      {"tree/node_6", 16, 16, CdDrive},
      {"tree/node_7", 16, 16, with_check(HardDisk)},
      {"tree/node_8", 16, 16, with_check(CdDrive)},
      {"tree/node_9", 16, 16, Catalog},
      {"tree/node_10", 16, 16, with_check(Catalog)},
      {"tree/node_11", 16, 16, MemoryStick},
      {"tree/node_12", 16, 16, NetworkDrive},
      {"tree/node_13", 16, 16, RamDrive},
      {"tree/node_14", 16, 16, with_check(MemoryStick)},
      {"tree/node_15", 16, 16, with_check(NetworkDrive)},
      {"tree/node_16", 16, 16, with_check(RamDrive)},
      {"menu/bitmap_3000", 13, 14, emblem},
      {"menu/bitmap_3001", 13, 13, LetterT},
      {"menu/bitmap_3002", 13, 13, Printer},
      {"menu/bitmap_3003", 13, 13, Floppy},
      {"menu/bitmap_3004", 13, 13, MenuCheck},
      {"menu/bitmap_3005", 13, 13, MenuUncheck},
      {"menu/bitmap_3006", 13, 13, MenuChecks},
      {"menu/bitmap_3007", 13, 13, MenuUnchecks},
      {"menu/bitmap_3008", 13, 13, QuestionMark},
      {"menu/bitmap_3009", 13, 13, SmallWindow},
      {"menu/bitmap_3010", 13, 13, PreviewPage},
      {"menu/bitmap_3011", 13, 13, PageColumns},
  };
}

QImage Icon(int size) {
  QImage img(size, size, QImage::Format_ARGB32);
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  if (size == 16) {
    Pixels(p, 0, 0, kEmblemIcon16);
  } else {
    Emblem(p, size, size, true);
  }
  p.end();
  return img;
}

// Every file the program ships, by its path under resources/.
std::vector<std::pair<QString, QImage>> Render() {
  std::vector<std::pair<QString, QImage>> out;
  for (const Picture& pic : Pictures()) {
    out.emplace_back(pic.path + ".png", Paint(pic.w, pic.h, 1, pic.draw));
    out.emplace_back(pic.path + "@2x.png", Paint(pic.w, pic.h, 2, pic.draw));
  }
  out.emplace_back("icon/tabulon.png", Icon(32));
  for (int size : {16, 48, 64, 128, 256}) {
    out.emplace_back(QString("icon/tabulon_%1.png").arg(size), Icon(size));
  }
  return out;
}

constexpr char kScalableIcon[] = "icon/tabulon.svg";

int WritePictures(const QString& dir) {
  bool ok = true;
  for (const auto& [path, img] : Render()) ok &= Save(img, dir + "/" + path);
  QFile svg(dir + "/" + kScalableIcon);
  ok &= svg.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
        svg.write(EmblemSvg(256).toUtf8()) >= 0;
  return ok ? 0 : 1;
}

// Compares the committed files with a fresh drawing, pixel for pixel, and
// the resource file's list with the set of pictures, so neither can drift
// from this program unnoticed.
int CheckPictures(const QString& dir) {
  int passed = 0, failed = 0;
  auto report = [&](bool ok, const QString& what) {
    ok ? ++passed : ++failed;
    if (!ok) std::printf("FAIL %s\n", qPrintable(what));
  };
  QSet<QString> listed;
  QFile qrc(dir + "/resources.qrc");
  if (qrc.open(QIODevice::ReadOnly)) {
    const QString text = QString::fromUtf8(qrc.readAll());
    static const QRegularExpression file_entry("<file>([^<]+)</file>");
    for (auto it = file_entry.globalMatch(text); it.hasNext();) {
      listed.insert(it.next().captured(1).trimmed());
    }
  }
  for (const auto& [path, drawn] : Render()) {
    const bool in_qrc = listed.remove(path);
    const QImage want = drawn.convertToFormat(QImage::Format_ARGB32);
    QImage file(dir + "/" + path);
    if (file.isNull()) {
      report(false, path + ": missing or unreadable");
      continue;
    }
    file = file.convertToFormat(QImage::Format_ARGB32);
    if (file.size() != want.size()) {
      report(false, QString("%1: %2x%3, drawn %4x%5")
                        .arg(path)
                        .arg(file.width())
                        .arg(file.height())
                        .arg(want.width())
                        .arg(want.height()));
      continue;
    }
    int differ = 0;
    for (int y = 0; y < want.height(); ++y) {
      for (int x = 0; x < want.width(); ++x) {
        differ += file.pixel(x, y) != want.pixel(x, y);
      }
    }
    if (differ > 0) {
      report(false, QString("%1: %2 pixels differ from the drawing; run "
                            "resources/draw/make-pictures")
                        .arg(path)
                        .arg(differ));
      continue;
    }
    report(in_qrc, path + ": not listed in resources.qrc");
  }
  for (const QString& path : listed) {
    report(false, "resources.qrc lists " + path + ", which is not drawn here");
  }
  // Installed for desktops only, so in no resource list.
  QFile svg(dir + "/" + kScalableIcon);
  report(
      svg.open(QIODevice::ReadOnly) && svg.readAll() == EmblemSvg(256).toUtf8(),
      QString(kScalableIcon) + ": differs from the drawing");
  std::printf("pictures: %d passed, %d failed\n", passed, failed);
  return failed == 0 ? 0 : 1;
}

// ---------------------------------------------------------------------------
// Contact sheet: reads the written files back, so it shows what ships.

QImage Load(const QString& path) {
  QImage img(path);
  if (img.isNull()) std::fprintf(stderr, "missing %s\n", qPrintable(path));
  // Qt marks "@2x" files as high-DPI; the sheet wants their real pixels.
  img.setDevicePixelRatio(1);
  return img.convertToFormat(QImage::Format_ARGB32);
}

void Checker(QPainter& p, const QRect& r, const QColor& bg) {
  p.fillRect(r, bg);
}

void Magnified(QPainter& p, const QImage& img, QPoint at, int factor,
               const QColor& bg) {
  const QRect r(at, img.size() * factor);
  Checker(p, r, bg);
  p.drawImage(r, img.scaled(img.size() * factor, Qt::IgnoreAspectRatio,
                            Qt::FastTransformation));
}

int WriteSheet(const QString& dir, const QString& out) {
  const QColor white(0xff, 0xff, 0xff), grey(0x80, 0x80, 0x80);
  struct Row {
    QString name;
    QImage one, two;
  };
  std::vector<Row> rows;
  for (const Picture& pic : Pictures()) {
    rows.push_back({pic.path, Load(dir + "/" + pic.path + ".png"),
                    Load(dir + "/" + pic.path + "@2x.png")});
  }
  const int row_h = 8 * 16 + 12;
  const int width = 1500;
  const int tree_h = 560;
  QImage sheet(width, 40 + int(rows.size()) * row_h / 2 + tree_h + 700,
               QImage::Format_ARGB32);
  sheet.fill(QColor(0xe8, 0xe8, 0xe8));
  QPainter p(&sheet);
  QFont font("DejaVu Sans", 9);
  p.setFont(font);

  // Two columns of pictures.
  for (size_t i = 0; i < rows.size(); ++i) {
    const Row& row = rows[i];
    const int x0 = (i % 2) * (width / 2) + 10;
    const int y0 = 30 + int(i / 2) * row_h;
    p.setPen(Qt::black);
    p.drawText(x0, y0 - 4, row.name);
    int x = x0;
    for (const QColor& bg : {white, grey}) {
      Checker(p, QRect(x, y0, 40, 40), bg);
      p.drawImage(x + 4, y0 + 4, row.one);
      Checker(p, QRect(x, y0 + 44, 40, 40), bg);
      p.drawImage(x + 4, y0 + 48, row.two);
      x += 46;
    }
    Magnified(p, row.one, QPoint(x, y0), 8, white);
    x += row.one.width() * 8 + 6;
    Magnified(p, row.two, QPoint(x, y0), 4, grey);
    x += row.two.width() * 4 + 6;
    Magnified(p, row.one, QPoint(x, y0), 8, grey);
  }

  // A tree as the program shows it, at 1x and 2x, on white and grey.
  int y = 40 + int((rows.size() + 1) / 2) * row_h;
  struct Line {
    int depth;
    int image;
    const char* text;
  };
  const std::vector<Line> tree = {{0, 3, "My Computer"},
                                  {1, 2, "/"},
                                  {2, 0, "bin"},
                                  {2, 4, "home"},
                                  {3, 5, "music (selected)"},
                                  {3, 1, "docs (selected)"},
                                  {2, 0, "usr"},
                                  {1, 7, "/data/"},
                                  {1, 6, "/media/cdrom/"},
                                  {1, 8, "/media/dvd/"}};
  std::vector<QImage> ones, twos;
  for (int i = 0; i < 9; ++i) {
    ones.push_back(Load(dir + QString("/tree/node_%1.png").arg(i)));
    twos.push_back(Load(dir + QString("/tree/node_%1@2x.png").arg(i)));
  }
  int x = 10;
  for (int scale : {1, 2}) {
    for (const QColor& bg : {white, grey}) {
      const int line_h = 18 * scale;
      const int col_w = scale == 1 ? 200 : 420;
      p.fillRect(x, y, col_w, int(tree.size()) * line_h + 8, bg);
      QFont f("DejaVu Sans", 9 * scale);
      f.setPixelSize(12 * scale);
      p.setFont(f);
      for (size_t i = 0; i < tree.size(); ++i) {
        const Line& l = tree[i];
        const int ly = y + 4 + int(i) * line_h;
        const int lx = x + 4 + l.depth * 19 * scale;
        const QImage& img = scale == 1 ? ones[l.image] : twos[l.image];
        p.drawImage(lx, ly + (line_h - img.height()) / 2, img);
        p.setPen(bg == grey ? white : QColor(0, 0, 0));
        p.drawText(QRect(lx + 19 * scale, ly, col_w, line_h),
                   Qt::AlignVCenter | Qt::AlignLeft, l.text);
      }
      x += col_w + 10;
    }
  }
  p.setFont(font);

  // A menu as the program shows it.
  y += 10 * 18 * 2 + 30;
  const std::vector<std::pair<int, const char*>> menu = {
      {3003, "Save As"},
      {3002, "Print"},
      {3010, "Print Preview"},
      {3011, "Page Setup..."},
      {3001, "Item Font"},
      {3009, "Options..."},
      {3008, "Help"},
      {3000, "About"},
      {3004, "List Folder"},
      {3005, "UnList Folder"},
      {3006, "List Sub-Folders"},
      {3007, "UnList Sub-Folders"}};
  x = 10;
  for (int scale : {1, 2}) {
    const int line_h = 20 * scale;
    const int col_w = 170 * scale;
    p.fillRect(x, y, col_w, int(menu.size()) * line_h,
               QColor(0xf4, 0xf4, 0xf4));
    QFont f("DejaVu Sans");
    f.setPixelSize(12 * scale);
    p.setFont(f);
    for (size_t i = 0; i < menu.size(); ++i) {
      const QString base = dir + QString("/menu/bitmap_%1").arg(menu[i].first);
      const QImage img = Load(base + (scale == 1 ? ".png" : "@2x.png"));
      const int ly = y + int(i) * line_h;
      p.drawImage(x + 6 * scale, ly + (line_h - img.height()) / 2, img);
      p.setPen(Qt::black);
      p.drawText(QRect(x + 26 * scale, ly, col_w, line_h), Qt::AlignVCenter,
                 menu[i].second);
    }
    x += col_w + 20;
  }
  // The program icon at each size on white and grey.
  for (const QColor& bg : {white, grey}) {
    int ix = x;
    p.fillRect(ix, y, 16 + 32 + 48 + 64 + 128 + 256 + 70, 270, bg);
    ix += 10;
    for (const char* name :
         {"tabulon_16.png", "tabulon.png", "tabulon_48.png", "tabulon_64.png",
          "tabulon_128.png", "tabulon_256.png"}) {
      const QImage img = Load(dir + "/icon/" + name);
      p.drawImage(ix, y + 7, img);
      ix += img.width() + 10;
    }
    y += 280;
  }
  p.end();
  return sheet.save(out) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  QStringList args;
  for (int i = 0; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
  if (args.size() == 2 && !args[1].startsWith("--")) {
    return WritePictures(args[1]);
  }
  if (args.size() == 3 && args[1] == "--check") return CheckPictures(args[2]);
  if (args.size() == 4 && args[1] == "--sheet") {
    // Only the sheet's labels need fonts, and so an application.
    QGuiApplication app(argc, argv);
    return WriteSheet(args[2], args[3]);
  }
  std::fprintf(stderr,
               "usage: draw_pictures <resources-dir>\n"
               "       draw_pictures --check <resources-dir>\n"
               "       draw_pictures --sheet <resources-dir> <out.png>\n");
  return 2;
}
