// The window's catalogs: the "Catalogs" node read from the catalogs file,
// the node menu's "Catalog Drive..." / "Catalog Folder..." with its name
// dialog, and File > "Catalogs File...".
#ifndef TABULON_UI_WIN32_WIN32_CATALOGS_H_
#define TABULON_UI_WIN32_WIN32_CATALOGS_H_

#include <string>

#include "catalog/catalog_sources.h"
#include "state/app.h"
#include "ui_win32/windows_api.h"

namespace tabulon::win32 {

class Win32Catalogs {
 public:
  // `sources` is the file system `app` reads; `live` the disks under it.
  Win32Catalogs(HWND owner, HINSTANCE instance, App& app,
                CatalogSources& sources, FileSystem& live)
      : owner_(owner),
        instance_(instance),
        app_(app),
        sources_(sources),
        live_(live) {}

  // Shows the catalogs of `file`, which new catalogs go to from now on; a
  // file that cannot be read is told and the catalogs shown stay.
  void Open(const std::string& file);
  const std::string& file() const { return file_; }

  // The node menu's item for the current node; null for none.
  const wchar_t* NodeMenuItem();
  // Asks the name, walks the current node's folder with the progress
  // window and shows the new catalog.
  void CatalogCurrentNode();
  // File > "Catalogs File...": the file the tree shows and new catalogs
  // go to.
  void ChooseFile();

 private:
  HWND owner_;
  HINSTANCE instance_;
  App& app_;
  CatalogSources& sources_;
  FileSystem& live_;
  std::string file_;
};

}  // namespace tabulon::win32

#endif  // TABULON_UI_WIN32_WIN32_CATALOGS_H_
