#include "ui/pictures.h"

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
  return QIcon(QStringLiteral(":/menu/bitmap_%1.png").arg(picture));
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
