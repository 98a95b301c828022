// The common dialogs, message boxes, dialog templates and the node menu,
// owned by the main window.
#ifndef TABULON_UI_WIN32_WIN32_DIALOGS_H_
#define TABULON_UI_WIN32_WIN32_DIALOGS_H_

#include <functional>
#include <optional>

#include "platform/dialogs.h"
#include "ui_win32/windows_api.h"

namespace tabulon::win32 {

class Win32Dialogs : public Dialogs {
 public:
  // Stores the array's address, not its bitmaps, so the array must stay alive for as long as this
  // object may read it.
  Win32Dialogs(HWND owner, HINSTANCE instance, const HBITMAP* menu_bitmaps)
      : owner_(owner), instance_(instance), menu_bitmaps_(menu_bitmaps) {}

  bool ChooseFont(LOGFONT& font, COLORREF& color) override;
  std::optional<std::string> GetSaveFileName(SaveFileRequest& request) override;
  std::optional<PrintChoice> PrintDlg() override;
  bool PageSetupDlg(PageSetup& setup, std::string_view default_title) override;
  void PrintPreview(const std::function<void(PrintSurface&)>& paint,
                    const PreviewOffers& offers) override;
  bool AskYesNo(std::string_view caption, std::string_view text) override;
  void ShowError(std::string_view caption, std::string_view text) override;
  std::intptr_t DialogBox(int resource_id, DialogProcedure& procedure) override;
  std::optional<std::uint32_t> TrackNodeMenu() override;
  void PostCommand(std::uint32_t command) override;
  void ShowHelp() override;
  void ShowAbout() override;

  // Where the node menu opens when not at the pointer: on the screen, or
  // nothing for the pointer.
  void SetMenuAnchor(std::function<std::optional<POINT>()> anchor) {
    menu_anchor_ = std::move(anchor);
  }
  // The text of the node menu's last item, which makes a catalog of the
  // node's folder; null for none.
  void SetCatalogItem(std::function<const wchar_t*()> item) {
    catalog_item_ = std::move(item);
  }

 private:
  HWND owner_;
  HINSTANCE instance_;
  // The menu pictures, 3000 first.
  const HBITMAP* menu_bitmaps_;
  std::function<std::optional<POINT>()> menu_anchor_;
  std::function<const wchar_t*()> catalog_item_;
};

}  // namespace tabulon::win32

#endif  // TABULON_UI_WIN32_WIN32_DIALOGS_H_
