// The modal platform dialogs, message boxes and menus the logic opens.
#ifndef TABULON_PLATFORM_DIALOGS_H_
#define TABULON_PLATFORM_DIALOGS_H_

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/print_surface.h"
#include "platform/rich_text.h"

namespace tabulon {

inline constexpr std::int32_t FW_NORMAL = 400;
inline constexpr std::int32_t FW_BOLD = 700;

struct LOGFONT {
  std::int32_t lfHeight = 0;
  std::int32_t lfWidth = 0;
  std::int32_t lfEscapement = 0;
  std::int32_t lfOrientation = 0;
  std::int32_t lfWeight = 0;
  std::uint8_t lfItalic = 0;
  std::uint8_t lfUnderline = 0;
  std::uint8_t lfStrikeOut = 0;
  std::uint8_t lfCharSet = 0;
  std::uint8_t lfOutPrecision = 0;
  std::uint8_t lfClipPrecision = 0;
  std::uint8_t lfQuality = 0;
  std::uint8_t lfPitchAndFamily = 0;
  std::string lfFaceName;  // UTF-8

  friend bool operator==(const LOGFONT&, const LOGFONT&) = default;
};

struct SaveFileRequest {
  std::string initial_dir;
  // Display text and pattern, in order.
  std::vector<std::pair<std::string, std::string>> filters;
  int filter_index = 1;  // 1-based, as the platform counts
  std::string default_extension;
  std::string title;  // empty: the system's own
};

struct PrintChoice {
  std::unique_ptr<PrintSurface> surface;
  bool selection = false;  // PD_SELECTION
};

// How the pages are laid out; the defaults print the listing as it is.
struct PageSetup {
  int columns = 1;       // 1 to 3, filled top to bottom, then left to right
  bool heading = false;  // a title and the date at the top of each page
  std::string title;     // empty: the first listed folder's name
  bool page_numbers = false;  // "Page N of M" at the foot of each page
  // "a4" or "letter"; empty: the printer's own, or the locale's for a PDF.
  // The RTF names it too.
  std::string paper;

  // Laid out around the listing: columns, a heading or page numbers.
  bool Arranged() const {
    return columns != 1 || heading || !title.empty() || page_numbers;
  }

  friend bool operator==(const PageSetup&, const PageSetup&) = default;
};

// What a preview may offer when the details do not fit a column.
struct PreviewOffers {
  std::function<int()> columns;         // the columns of the pages now
  std::function<void()> fewer_columns;  // one column fewer
};

class DialogProcedure;

class Dialogs {
 public:
  virtual ~Dialogs() = default;

  // ChooseFontA: true when confirmed, and then font and colour hold the
  // choice; false leaves both as they were.
  virtual bool ChooseFont(LOGFONT& font, COLORREF& color) = 0;

  // GetSaveFileNameA: the full path chosen, or nothing when cancelled. As
  // nFilterIndex, the request's filter_index is left on the filter chosen.
  virtual std::optional<std::string> GetSaveFileName(
      SaveFileRequest& request) = 0;

  // PrintDlgA with PD_RETURNDC: nothing when cancelled or failed.
  virtual std::optional<PrintChoice> PrintDlg() = 0;

  // The page-setup dialog: true when confirmed, and then `setup` holds the
  // choice; `default_title` is what an empty title stands for.
  virtual bool PageSetupDlg(PageSetup& setup, std::string_view default_title) {
    (void)setup;
    (void)default_title;
    return false;
  }
  // Shows the pages that `paint` draws, with the platform's preview; it
  // calls `paint` again whenever the pages must be drawn anew, printing
  // from the preview included.
  virtual void PrintPreview(const std::function<void(PrintSurface&)>& paint,
                            const PreviewOffers& offers) {
    (void)paint;
    (void)offers;
  }

  // MessageBoxA with MB_YESNO and no icon: true for Yes.
  virtual bool AskYesNo(std::string_view caption, std::string_view text) = 0;
  // Reports a failure the user must know about.
  virtual void ShowError(std::string_view caption, std::string_view text) = 0;

  // Runs a dialog resource modally with its procedure; the EndDialog result.
  virtual std::intptr_t DialogBox(int resource_id,
                                  DialogProcedure& procedure) = 0;

  // Shows the node menu at the cursor; the chosen command, or nothing.
  virtual std::optional<std::uint32_t> TrackNodeMenu() = 0;
  // Queues a command to be dispatched once the present handler is done.
  virtual void PostCommand(std::uint32_t command) = 0;

  // Help and About.
  virtual void ShowHelp() = 0;
  virtual void ShowAbout() = 0;
};

}  // namespace tabulon

#endif  // TABULON_PLATFORM_DIALOGS_H_
