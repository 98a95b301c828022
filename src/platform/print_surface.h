// A printer's device context for one job.
#ifndef TABULON_PLATFORM_PRINT_SURFACE_H_
#define TABULON_PLATFORM_PRINT_SURFACE_H_

#include <string_view>

namespace tabulon {

// GetDeviceCaps indices.
inline constexpr int HORZRES = 8;
inline constexpr int VERTRES = 10;
inline constexpr int LOGPIXELSX = 88;
inline constexpr int LOGPIXELSY = 90;

// Destroying the surface releases the device context (DeleteDC).
class PrintSurface {
 public:
  virtual ~PrintSurface() = default;
  virtual int GetDeviceCaps(int index) const = 0;
  virtual int StartDoc(std::string_view doc_name) = 0;
  virtual int StartPage() = 0;  // > 0 on success
  virtual int EndPage() = 0;    // > 0 on success
  virtual int EndDoc() = 0;
  virtual int AbortDoc() = 0;
  // The drawing surface of the current page, for the rich-text control
  // that renders onto it; its kind is the implementation's.
  virtual void* NativeHandle() { return nullptr; }
};

}  // namespace tabulon

#endif  // TABULON_PLATFORM_PRINT_SURFACE_H_
