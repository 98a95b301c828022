// The Qt forms of the platform dialogs, one file each.
#ifndef TABULON_UI_PLATFORM_DIALOGS_H_
#define TABULON_UI_PLATFORM_DIALOGS_H_

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/dialogs.h"

class QWidget;

namespace tabulon::ui {

// options_dialog_window.cc: the Options dialog (resource 1001).
std::intptr_t RunDialogResource(QWidget* owner, int resource_id,
                                DialogProcedure& procedure);

// details_dialog_window.cc: dialog 1002, the Details dialog.
std::intptr_t RunDetailsDialogWindow(QWidget* owner,
                                     DialogProcedure& procedure);

// font_dialog.cc
bool RunFontDialog(QWidget* owner, LOGFONT& font, COLORREF& color);

// save_dialog.cc
std::optional<std::string> RunSaveDialog(QWidget* owner,
                                         SaveFileRequest& request);

// print_dialog.cc
std::optional<PrintChoice> RunPrintDialog(QWidget* owner);

// page_setup_dialog.cc
bool RunPageSetupDialog(QWidget* owner, PageSetup& setup,
                        std::string_view default_title);

// preview_dialog.cc
// When the details do not fit a column, a bar above the pages says so and
// offers landscape or `offers`' fewer columns.
void RunPreviewDialog(QWidget* owner,
                      const std::function<void(PrintSurface&)>& paint,
                      const PreviewOffers& offers);

}  // namespace tabulon::ui

#endif  // TABULON_UI_PLATFORM_DIALOGS_H_
