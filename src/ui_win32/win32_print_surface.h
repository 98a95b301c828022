// A printer's device context from the print dialog, as the print port.
#ifndef TABULON_UI_WIN32_WIN32_PRINT_SURFACE_H_
#define TABULON_UI_WIN32_WIN32_PRINT_SURFACE_H_

#include "platform/print_surface.h"
#include "ui_win32/windows_api.h"

namespace tabulon::win32 {

class Win32PrintSurface : public PrintSurface {
 public:
  // Takes the device context; DeleteDC when destroyed.
  explicit Win32PrintSurface(HDC dc) : dc_(dc) {}
  ~Win32PrintSurface() override;
  Win32PrintSurface(const Win32PrintSurface&) = delete;
  Win32PrintSurface& operator=(const Win32PrintSurface&) = delete;

  HDC Dc() const { return dc_; }

  int GetDeviceCaps(int index) const override;
  int StartDoc(std::string_view doc_name) override;
  int StartPage() override;
  int EndPage() override;
  int EndDoc() override;
  int AbortDoc() override;

 private:
  HDC dc_;
};

}  // namespace tabulon::win32

#endif  // TABULON_UI_WIN32_WIN32_PRINT_SURFACE_H_
