// A printer's device context from the print dialog, as the print port.
#ifndef TABULON_UI_WIN32_WIN32_PRINT_SURFACE_H_
#define TABULON_UI_WIN32_WIN32_PRINT_SURFACE_H_

#include <string>
#include <vector>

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
  // With the printer's settings from the print dialog: the paper changed
  // on the device context (ResetDC); without them, the paper stays.
  void KeepDevMode(const DEVMODEW& mode);
  void SetPaper(std::string_view paper) override;

  bool SetMeasuring(bool measuring) override {
    measuring_ = measuring;
    return true;
  }
  bool Measuring() const { return measuring_; }
  std::int32_t TextHeight(const CHARFORMAT& format) override;
  void DrawText(const Rect& rc, std::string_view text, const CHARFORMAT& format,
                Align align) override;

 private:
  HDC dc_;
  bool measuring_ = false;
  std::vector<unsigned char> devmode_;  // a DEVMODEW and its driver's part
};

// The font of a run's format at the resolution of `dc`; the caller deletes
// it.
HFONT FontForFormat(HDC dc, const CHARFORMAT& format);

// A printer of pages as enhanced metafiles, laid out for the device of
// `reference`, whose context it takes: page-N.emf files in a folder, for a
// run without a printer such as a test, or with no folder pages kept in
// memory, for the preview.
class MetafilePrintSurface : public Win32PrintSurface {
 public:
  MetafilePrintSurface(HDC reference, std::wstring folder = {})
      : Win32PrintSurface(reference), folder_(std::move(folder)) {}
  ~MetafilePrintSurface() override;

  // The pages kept in memory, first to last.
  const std::vector<HENHMETAFILE>& Pages() const { return kept_; }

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
  std::vector<HENHMETAFILE> kept_;
};

}  // namespace tabulon::win32

#endif  // TABULON_UI_WIN32_WIN32_PRINT_SURFACE_H_
