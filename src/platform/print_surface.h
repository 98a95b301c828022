// A printer's device context for one job.
#ifndef TABULON_PLATFORM_PRINT_SURFACE_H_
#define TABULON_PLATFORM_PRINT_SURFACE_H_

#include <cstdint>
#include <string_view>

#include "platform/rich_text.h"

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
  // Prints on the named paper ("a4", "letter") from the next document on;
  // a surface that cannot choose keeps its own.
  virtual void SetPaper(std::string_view paper) { (void)paper; }
  // While measuring, what is rendered onto the surface is laid out as on
  // the page but nothing of it reaches the page, so that a layout can be
  // planned before it is drawn. False where the surface cannot do that.
  virtual bool SetMeasuring(bool measuring) {
    (void)measuring;
    return false;
  }
  // The height in twips of a line of text in `format`, and one such line
  // drawn inside `rc` (twips), cut where it is too long; 0 and nothing where
  // the surface draws no text of its own.
  virtual std::int32_t TextHeight(const CHARFORMAT& format) {
    (void)format;
    return 0;
  }
  enum class Align { kLeft, kCenter, kRight };
  virtual void DrawText(const Rect& rc, std::string_view text,
                        const CHARFORMAT& format, Align align) {
    (void)rc;
    (void)text;
    (void)format;
    (void)align;
  }
};

}  // namespace tabulon

#endif  // TABULON_PLATFORM_PRINT_SURFACE_H_
