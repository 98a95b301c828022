// The platform dialogs, message boxes and node menu, in Qt.
#ifndef TABULON_UI_QT_DIALOGS_H_
#define TABULON_UI_QT_DIALOGS_H_

#include <QPoint>
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "platform/dialogs.h"

class QMenu;

namespace tabulon::ui {

// The frame of a dialog under a window manager: a caption and a close box,
// no minimize, maximize or system menu.
inline constexpr Qt::WindowFlags kDialogFrame =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
    Qt::WindowCloseButtonHint;
// A tool window's small caption with a close box.
inline constexpr Qt::WindowFlags kToolFrame =
    Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
    Qt::WindowCloseButtonHint;

class QtDialogs : public Dialogs {
 public:
  using CommandSink = std::function<void(std::uint32_t)>;

  // The dialogs are owned by `owner`; posted commands go to `sink` once
  // the present event is handled, unless `owner` is gone by then.
  explicit QtDialogs(QWidget* owner, CommandSink sink = {});

  // Where the node menu opens when the keyboard asked for it; the pointer's
  // place otherwise.
  using MenuAnchor = std::function<std::optional<QPoint>()>;
  void SetMenuAnchor(MenuAnchor anchor) { anchor_ = std::move(anchor); }
  // The node menu's last items for the current node (making a catalog of
  // it, comparing): their texts (in the "NodeMenu" context) and commands.
  struct ExtraItem {
    const char* text;
    std::uint32_t command;
  };
  using ExtraItems = std::function<std::vector<ExtraItem>()>;
  void SetExtraItems(ExtraItems items) { extra_items_ = std::move(items); }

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

  // The node menu as TrackNodeMenu shows it; the caller owns it.
  static QMenu* BuildNodeMenu(QWidget* parent,
                              const std::vector<ExtraItem>& extra = {});

 private:
  QPointer<QWidget> owner_;
  CommandSink sink_;
  MenuAnchor anchor_;
  ExtraItems extra_items_;
};

inline constexpr char kProgramName[] = "Tabulon";

}  // namespace tabulon::ui

#endif  // TABULON_UI_QT_DIALOGS_H_
