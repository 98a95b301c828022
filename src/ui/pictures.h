// The pictures compiled into the program: the tree's node pictures, the
// menu pictures and the program icon.
#ifndef TABULON_UI_PICTURES_H_
#define TABULON_UI_PICTURES_H_

#include <QIcon>
#include <QString>

namespace tabulon::ui {

// The menu pictures by resource number.
enum MenuPictureId : int {
  kNoPicture = 0,
  kPictureAbout = 3000,  // the program's emblem
  kPictureFont = 3001,
  kPicturePrint = 3002,
  kPictureSaveAs = 3003,
  kPictureListFolder = 3004,
  kPictureUnListFolder = 3005,
  kPictureListSubFolders = 3006,
  kPictureUnListSubFolders = 3007,
  kPictureHelp = 3008,
  kPictureOptions = 3009,
  kPicturePrintPreview = 3010,
  kPicturePageSetup = 3011,
};

// Makes the pictures compiled into this library available; the library is
// static, so nothing else would keep them in the program.
void LoadPictures();

QIcon MenuPicture(MenuPictureId picture);

// The file of a tree node's picture, by its NodeImage.
QString NodePicturePath(int image);

// The program's icon in all its sizes.
QIcon ProgramIcon();

}  // namespace tabulon::ui

#endif  // TABULON_UI_PICTURES_H_
