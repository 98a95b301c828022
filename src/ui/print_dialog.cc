#include "ui/platform_dialogs.h"

namespace tabulon::ui {

std::optional<PrintChoice> RunPrintDialog(QWidget*) { return std::nullopt; }

}  // namespace tabulon::ui
