#include "ui/platform_dialogs.h"

namespace tabulon::ui {

std::optional<std::string> RunSaveDialog(QWidget*, const SaveFileRequest&) {
  return std::nullopt;
}

}  // namespace tabulon::ui
