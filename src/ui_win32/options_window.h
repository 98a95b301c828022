// Dialog templates run modally, their controls served to the procedure
// through the dialog-controls port.
#ifndef TABULON_UI_WIN32_OPTIONS_WINDOW_H_
#define TABULON_UI_WIN32_OPTIONS_WINDOW_H_

#include <cstdint>

#include "platform/dialog_procedure.h"
#include "ui_win32/windows_api.h"

namespace tabulon::win32 {

// DialogBoxParam of the template `resource_id`; the EndDialog result, or -1
// when the dialog could not be made.
std::intptr_t RunDialogTemplate(HINSTANCE instance, HWND owner, int resource_id,
                                DialogProcedure& procedure);

}  // namespace tabulon::win32

#endif  // TABULON_UI_WIN32_OPTIONS_WINDOW_H_
