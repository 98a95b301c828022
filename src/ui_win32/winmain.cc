// Tabulon for Windows: the command line, then the main window.
#include <memory>
#include <string>
#include <vector>

#include "app/program_arguments.h"
#include "platform/native_file_system.h"
#include "platform/win32/win32_key_store.h"
#include "tree/open_folders.h"
#include "ui_win32/main_window.h"
#include "ui_win32/wide_text.h"
#include "ui_win32/windows_api.h"

namespace {

// The arguments after the program's name, as UTF-8.
std::vector<std::string> Arguments() {
  std::vector<std::string> arguments;
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!wide) return arguments;
  for (int i = 1; i < count; ++i) {
    arguments.push_back(tabulon::win32::Narrow(wide[i]));
  }
  LocalFree(wide);
  return arguments;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  using namespace tabulon;
  using namespace tabulon::win32;
  // A window program has no console: help, version and errors in a box.
  const ProgramArguments arguments = ParseProgramArguments(Arguments());
  if (arguments.help || arguments.version || !arguments.error.empty()) {
    const std::string text =
        !arguments.error.empty() ? arguments.error + "\n\n" + ProgramHelpText()
        : arguments.help
            ? ProgramHelpText()
            : std::string(kWindowProgramName) + " " + TABULON_VERSION;
    MessageBoxW(nullptr, Widen(text).c_str(), L"Tabulon",
                arguments.error.empty() ? MB_OK : MB_OK | MB_ICONWARNING);
    return arguments.error.empty() ? 0 : 64;
  }
  // Made absolute before the tree enters any folder.
  std::vector<std::string> folders;
  for (const std::string& folder : arguments.folders) {
    std::string resolved = ResolveFolder(folder);
    folders.push_back(resolved.empty() ? folder : resolved);
  }

  HINSTANCE instance = GetModuleHandleW(nullptr);
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_TREEVIEW_CLASSES};
  InitCommonControlsEx(&controls);
  HMODULE rich_edit = LoadLibraryW(L"riched20.dll");
  // Without the listing control the window cannot work.
  if (!rich_edit) return 1;

  std::unique_ptr<FileSystem> file_system = MakeNativeFileSystem();
  Win32KeyStore key_store;
  HWND window =
      OpenMainWindow(instance, *file_system, key_store, std::move(folders));
  const int exit_code = window ? RunMessages(window) : 1;
  FreeLibrary(rich_edit);
  return exit_code;
}
