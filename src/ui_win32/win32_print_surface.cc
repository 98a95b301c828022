#include "ui_win32/win32_print_surface.h"

#include <algorithm>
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

void Win32PrintSurface::KeepDevMode(const DEVMODEW& mode) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(&mode);
  devmode_.assign(bytes, bytes + mode.dmSize + mode.dmDriverExtra);
}

void Win32PrintSurface::SetPaper(std::string_view paper) {
  if (devmode_.size() < sizeof(DEVMODEW)) return;
  auto* mode = reinterpret_cast<DEVMODEW*>(devmode_.data());
  mode->dmPaperSize = paper == "letter" ? DMPAPER_LETTER : DMPAPER_A4;
  // A length or width of its own would take the named size's place.
  mode->dmFields = (mode->dmFields | DM_PAPERSIZE) &
                   ~static_cast<DWORD>(DM_PAPERLENGTH | DM_PAPERWIDTH);
  ResetDCW(dc_, mode);
}

int Win32PrintSurface::StartPage() { return ::StartPage(dc_); }
int Win32PrintSurface::EndPage() { return ::EndPage(dc_); }
int Win32PrintSurface::EndDoc() { return ::EndDoc(dc_); }
int Win32PrintSurface::AbortDoc() { return ::AbortDoc(dc_); }

HFONT FontForFormat(HDC dc, const CHARFORMAT& format) {
  // Heights are in twips, 1440 to the inch: 200 twips at 600 dpi give 83 pixels.
  const int height =
      MulDiv(format.yHeight, ::GetDeviceCaps(dc, LOGPIXELSY), 1440);
  // A negative height asks for the character height without internal leading. The minimum of 1
  // matters because 0 would select a default size.
  return CreateFontW(-std::max(1, height), 0, 0, 0,
                     (format.dwEffects & CFE_BOLD) ? 700 : 400,  // FW_BOLD
                     (format.dwEffects & CFE_ITALIC) != 0,
                     (format.dwEffects & CFE_UNDERLINE) != 0,
                     (format.dwEffects & CFE_STRIKEOUT) != 0, format.bCharSet,
                     OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                     format.bPitchAndFamily, Widen(format.szFaceName).c_str());
}

std::int32_t Win32PrintSurface::TextHeight(const CHARFORMAT& format) {
  HDC dc = Dc();
  HFONT font = FontForFormat(dc, format);
  HGDIOBJ old = SelectObject(dc, font);
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  SelectObject(dc, old);
  DeleteObject(font);
  // Back to twips: 100 pixels at 600 dpi are 240.
  return MulDiv(metrics.tmHeight, 1440, ::GetDeviceCaps(dc, LOGPIXELSY));
}

void Win32PrintSurface::DrawText(const Rect& rc, std::string_view text,
                                 const CHARFORMAT& format, Align align) {
  // TextHeight still answers while measuring; only the drawing is skipped.
  if (measuring_) return;
  HDC dc = Dc();
  const int dpi_x = ::GetDeviceCaps(dc, LOGPIXELSX);
  const int dpi_y = ::GetDeviceCaps(dc, LOGPIXELSY);
  RECT box{MulDiv(rc.left, dpi_x, 1440), MulDiv(rc.top, dpi_y, 1440),
           MulDiv(rc.right, dpi_x, 1440), MulDiv(rc.bottom, dpi_y, 1440)};
  HFONT font = FontForFormat(dc, format);
  HGDIOBJ old = SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, format.crTextColor);
  UINT flags = DT_SINGLELINE | DT_NOPREFIX | DT_TOP | DT_END_ELLIPSIS;
  flags |= align == Align::kCenter  ? DT_CENTER
           : align == Align::kRight ? DT_RIGHT
                                    : DT_LEFT;
  std::wstring wide = Widen(text);
  DrawTextW(dc, wide.c_str(), static_cast<int>(wide.size()), &box, flags);
  SelectObject(dc, old);
  DeleteObject(font);
}

MetafilePrintSurface::~MetafilePrintSurface() {
  // Closes a page left open while the base class still holds the reference context.
  EndPage();
  for (HENHMETAFILE page : kept_) DeleteEnhMetaFile(page);
}

int MetafilePrintSurface::StartDoc(std::string_view) {
  pages_ = 0;
  // Handles obtained earlier through Pages() become invalid here.
  for (HENHMETAFILE page : kept_) DeleteEnhMetaFile(page);
  kept_.clear();
  return 1;
}

int MetafilePrintSurface::StartPage() {
  // A page still open is finished first, or its context would be lost when page_ is overwritten.
  EndPage();
  const std::wstring path =
      folder_.empty()
          ? std::wstring()
          : folder_ + L"\\page-" + std::to_wstring(pages_ + 1) + L".emf";
  ++pages_;
  // The frame is the reference device's page, in hundredths of a millimetre.
  HDC reference = Win32PrintSurface::Dc();
  RECT frame{0, 0, ::GetDeviceCaps(reference, HORZSIZE) * 100,
             ::GetDeviceCaps(reference, VERTSIZE) * 100};
  page_ = CreateEnhMetaFileW(reference, path.empty() ? nullptr : path.c_str(),
                             &frame, L"Tabulon\0\0");
  return page_ ? 1 : 0;
}

int MetafilePrintSurface::EndPage() {
  if (!page_) return 0;
  HENHMETAFILE metafile = CloseEnhMetaFile(page_);
  // Cleared even if closing failed, so Dc() stops returning the closed context and a second
  // EndPage returns 0.
  page_ = nullptr;
  if (!metafile) return 0;
  if (folder_.empty()) {
    kept_.push_back(metafile);
  } else {
    // Frees only the handle; the file on disk remains.
    DeleteEnhMetaFile(metafile);
  }
  return 1;
}

int MetafilePrintSurface::EndDoc() { return 1; }

int MetafilePrintSurface::AbortDoc() {
  EndPage();
  return 1;
}

}  // namespace tabulon::win32
