#include "ui/platform_dialogs.h"

namespace tabulon::ui {

bool RunFontDialog(QWidget*, LOGFONT&, COLORREF&) { return false; }

}  // namespace tabulon::ui
