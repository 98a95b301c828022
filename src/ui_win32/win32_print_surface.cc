#include "ui_win32/win32_print_surface.h"

#include <string>

#include "ui_win32/wide_text.h"

namespace tabulon::win32 {

Win32PrintSurface::~Win32PrintSurface() { DeleteDC(dc_); }

int Win32PrintSurface::GetDeviceCaps(int index) const {
  return ::GetDeviceCaps(dc_, index);
}

int Win32PrintSurface::StartDoc(std::string_view doc_name) {
  const std::wstring name = Widen(doc_name);
  DOCINFOW info{};
  info.cbSize = sizeof info;
  info.lpszDocName = name.c_str();
  return ::StartDocW(dc_, &info);
}

int Win32PrintSurface::StartPage() { return ::StartPage(dc_); }
int Win32PrintSurface::EndPage() { return ::EndPage(dc_); }
int Win32PrintSurface::EndDoc() { return ::EndDoc(dc_); }
int Win32PrintSurface::AbortDoc() { return ::AbortDoc(dc_); }

MetafilePrintSurface::~MetafilePrintSurface() { EndPage(); }

int MetafilePrintSurface::StartDoc(std::string_view) {
  pages_ = 0;
  return 1;
}

int MetafilePrintSurface::StartPage() {
  EndPage();
  const std::wstring path =
      folder_ + L"\\page-" + std::to_wstring(++pages_) + L".emf";
  // The frame is the reference device's page, in hundredths of a millimetre.
  HDC reference = Win32PrintSurface::Dc();
  RECT frame{0, 0, ::GetDeviceCaps(reference, HORZSIZE) * 100,
             ::GetDeviceCaps(reference, VERTSIZE) * 100};
  page_ = CreateEnhMetaFileW(reference, path.c_str(), &frame, L"Tabulon\0\0");
  return page_ ? 1 : 0;
}

int MetafilePrintSurface::EndPage() {
  if (!page_) return 0;
  HENHMETAFILE metafile = CloseEnhMetaFile(page_);
  page_ = nullptr;
  if (!metafile) return 0;
  DeleteEnhMetaFile(metafile);
  return 1;
}

int MetafilePrintSurface::EndDoc() { return 1; }

int MetafilePrintSurface::AbortDoc() {
  EndPage();
  return 1;
}

}  // namespace tabulon::win32
