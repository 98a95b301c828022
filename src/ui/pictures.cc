#include "ui/pictures.h"

#include <QApplication>
#include <QPainter>
#include <QPalette>
#include <QPixmap>

// Q_INIT_RESOURCE only works outside any namespace.
static void InitPictureResources() { Q_INIT_RESOURCE(resources); }

namespace tabulon::ui {

void LoadPictures() {
  static const bool loaded = [] {
    InitPictureResources();
    return true;
  }();
  (void)loaded;
}

QIcon MenuPicture(MenuPictureId picture) {
  LoadPictures();
  const QIcon drawn(QStringLiteral(":/menu/bitmap_%1.png").arg(picture));
  // The pictures are dark drawings made for a light menu; on a dark
  // desktop each stands on a light tile, as a bitmap with its own
  // background would, so the printer and the letter T stay visible.
  if (QApplication::palette().color(QPalette::Window).lightness() >= 128) {
    return drawn;
  }
  QIcon tiled;
  for (int size : {16, 32}) {
    QPixmap tile(size, size);
    tile.fill(Qt::transparent);
    QPainter painter(&tile);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xEE, 0xEE, 0xEE));
    painter.drawRoundedRect(QRectF(0, 0, size, size), size / 8.0, size / 8.0);
    const int inset = size / 16;
    painter.drawPixmap(inset, inset,
                       drawn.pixmap(size - 2 * inset, size - 2 * inset));
    painter.end();
    tiled.addPixmap(tile);
  }
  return tiled;
}

QString NodePicturePath(int image) {
  return QStringLiteral(":/tree/node_%1.png").arg(image);
}

QIcon ProgramIcon() {
  LoadPictures();
  QIcon icon;
  for (const char* size : {"_16", "", "_64", "_256"}) {
    icon.addFile(QStringLiteral(":/icon/tabulon%1.png").arg(size));
  }
  return icon;
}

}  // namespace tabulon::ui
