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

}  // namespace tabulon::win32
