// A printer's device context from the print dialog, as the print port.
#ifndef TABULON_UI_WIN32_WIN32_PRINT_SURFACE_H_
#define TABULON_UI_WIN32_WIN32_PRINT_SURFACE_H_

#include <string>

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

  // Where the current page is drawn.
  virtual HDC Dc() const { return dc_; }
  // The device the text is laid out for.
  HDC TargetDc() const { return dc_; }

  int GetDeviceCaps(int index) const override;
  int StartDoc(std::string_view doc_name) override;
  int StartPage() override;
  int EndPage() override;
  int EndDoc() override;
  int AbortDoc() override;

 private:
  HDC dc_;
};

// A printer of pages as files: each page an enhanced metafile, page-N.emf
// in a folder, laid out for the device of `reference`, whose context it
// takes. For a run without a printer, such as a test.
class MetafilePrintSurface : public Win32PrintSurface {
 public:
  MetafilePrintSurface(HDC reference, std::wstring folder)
      : Win32PrintSurface(reference), folder_(std::move(folder)) {}
  ~MetafilePrintSurface() override;

  HDC Dc() const override { return page_ ? page_ : Win32PrintSurface::Dc(); }

  int StartDoc(std::string_view doc_name) override;
  int StartPage() override;
  int EndPage() override;
  int EndDoc() override;
  int AbortDoc() override;

 private:
  std::wstring folder_;
  HDC page_ = nullptr;
  int pages_ = 0;
};

}  // namespace tabulon::win32

#endif  // TABULON_UI_WIN32_WIN32_PRINT_SURFACE_H_
