/*
 * Runs no dialog: returns 0 at once, leaving the procedure uncalled.
 */
#include "ui/platform_dialogs.h"

namespace tabulon::ui {

std::intptr_t RunDialogResource(QWidget*, int, DialogProcedure&) { return 0; }

}  // namespace tabulon::ui
