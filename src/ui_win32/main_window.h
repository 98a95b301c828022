// The main window of class "QZL": the tree pane and the listing pane either
// side of the splitter gap, wired to the logic.
#ifndef TABULON_UI_WIN32_MAIN_WINDOW_H_
#define TABULON_UI_WIN32_MAIN_WINDOW_H_

#include <string>
#include <vector>

#include "platform/file_system.h"
#include "platform/key_store.h"
#include "ui_win32/windows_api.h"

namespace tabulon {
struct App;
}

namespace tabulon::win32 {

// Opens the one main window over these ports, which outlive it; null when
// it cannot. Once it shows, `folders` (absolute paths) are opened and
// listed as the command line names them.
HWND OpenMainWindow(HINSTANCE instance, FileSystem& file_system,
                    KeyStore& key_store, std::vector<std::string> folders = {});

// The logic of the open main window.
App& MainWindowApp();

// Runs the program's messages until the main window is gone; the exit code.
int RunMessages(HWND window);

// Runs what is queued without waiting, then draws every window now.
void Settle(HWND window);

// The folders among dropped paths (HDROP), made absolute.
std::vector<std::string> DroppedFolders(HDROP drop);

}  // namespace tabulon::win32

#endif  // TABULON_UI_WIN32_MAIN_WINDOW_H_
