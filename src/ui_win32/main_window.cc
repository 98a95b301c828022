#include "ui_win32/main_window.h"

#include <array>
#include <memory>
#include <utility>

#include "app/app_settings.h"
#include "app/commands.h"
#include "app/tree_interaction.h"
#include "app/window_layout.h"
#include "catalog/catalog_sources.h"
#include "catalog/catalogs_file.h"
#include "listing/volume_reading.h"
#include "platform/native_file_system.h"
#include "platform/win32/win32_key_store.h"
#include "settings/settings_store.h"
#include "state/app.h"
#include "tree/open_folders.h"
#include "ui_win32/resource_ids.h"
#include "ui_win32/wide_text.h"
#include "ui_win32/win32_catalogs.h"
#include "ui_win32/win32_dialogs.h"
#include "ui_win32/win32_find_window.h"
#include "ui_win32/win32_progress.h"
#include "ui_win32/win32_rich_text.h"
#include "ui_win32/win32_tree_view.h"
#include "ui_win32/windows_api.h"

// After the Win32 headers, which it needs.
#include <dbt.h>

namespace tabulon::win32 {
namespace {

constexpr wchar_t kClassName[] = L"QZL";
constexpr wchar_t kTitle[] = L"Tabulon";
// WS_OVERLAPPEDWINDOW | WS_VISIBLE
constexpr DWORD kWindowStyle = 0x10CF0000;
constexpr int kMenuBitmapCount = 12;
// Posted once the window shows: open the folders of the command line.
constexpr UINT kOpenFoldersMessage = WM_APP + 1;
// The timer that tries again to follow the drives while something held the
// tree's nodes.
constexpr UINT_PTR kFollowDrivesTimer = 1;
constexpr UINT kFollowDrivesRetry = 250;  // ms
// Virtual keys beside those of the ports.
constexpr WPARAM kKeyTab = 0x09;
constexpr WPARAM kKeyF4 = 0x73;
constexpr WPARAM kKeyF6 = 0x75;
constexpr WPARAM kKeyF10 = 0x79;
constexpr WPARAM kKeyMenu = 0x5D;  // VK_APPS

struct MenuPicture {
  int popup;  // position in the main menu
  UINT command;
  int bitmap;  // offset from IDB_MENU_FIRST
};

// The order in which the pictures are put on the main menu's items.
constexpr MenuPicture kMenuPictures[] = {
    {1, kCmdFolderFont, 1},
    {1, kCmdItemFont, 1},
    {2, kCmdAbout, 0},
    {0, kCmdPrint, 2},
    {0, kCmdSaveAs, 3},
    {2, kCmdHelp, 8},
    {1, kCmdOptions, 9},
    // Beyond the original menu.
    {0, kCmdPrintPreview, 10},
    {0, kCmdPageSetup, 11},
    // The Options picture, as the Qt window's Details item has it.
    {1, kCmdDetails, 9},
    // The Options picture, as the Qt window's Find item has it.
    {0, IDM_FIND, 9},
};

// Everything the window owns from WM_CREATE to WM_DESTROY.
struct MainWindow {
  HINSTANCE instance = nullptr;
  HWND window = nullptr;
  std::array<HBITMAP, kMenuBitmapCount> menu_bitmaps{};
  HIMAGELIST images = nullptr;
  // The pane that had the keyboard when the window was last deactivated.
  HWND focused_pane = nullptr;
  SplitterState splitter;
  FileSystem* file_system = nullptr;
  KeyStore* key_store = nullptr;
  HACCEL accelerators = nullptr;
  std::vector<std::string> folders;  // of the command line
  std::unique_ptr<Win32Progress> progress;
  std::unique_ptr<Win32TreeView> tree;
  std::unique_ptr<Win32RichText> listing;
  std::unique_ptr<Win32Dialogs> dialogs;
  // Before app: its file system, the disks and the catalogs.
  std::unique_ptr<CatalogSources> sources;
  std::unique_ptr<App> app;
  std::unique_ptr<Win32Catalogs> catalogs;
  std::unique_ptr<Win32FindWindow> find;
  // %APPDATA%\Velmont\settings.ini, read at the start and kept at the end.
  std::unique_ptr<SettingsSession> settings;
  bool closing = false;
  // Commands and tree handlers running, and menus open: the drives are
  // followed after them, so no node is deleted under them.
  int running = 0;
  int menus = 0;
};

MainWindow* state = nullptr;

void MovePanes(const PaneRects& rects) {
  MoveWindow(state->tree->Handle(), rects.tree_x, 0, rects.tree_width,
             rects.height, TRUE);
  MoveWindow(state->listing->Handle(), rects.listing_x, 0, rects.listing_width,
             rects.height, TRUE);
}

void OnCreate(HWND window) {
  state->window = window;
  HMENU menu = GetMenu(window);
  for (int i = 0; i < kMenuBitmapCount; ++i) {
    state->menu_bitmaps[static_cast<std::size_t>(i)] =
        LoadBitmapW(state->instance, MAKEINTRESOURCEW(IDB_MENU_FIRST + i));
  }
  // By command within each pop-up: the pop-ups' own identifier is 0, the
  // number of Print too.
  for (const MenuPicture& picture : kMenuPictures) {
    HBITMAP bitmap =
        state->menu_bitmaps[static_cast<std::size_t>(picture.bitmap)];
    SetMenuItemBitmaps(GetSubMenu(menu, picture.popup), picture.command,
                       MF_BYCOMMAND, bitmap, bitmap);
  }

  RECT client{};
  GetClientRect(window, &client);
  state->splitter = SplitterState{};
  const PaneRects rects =
      LayoutPanes(state->splitter, client.right, client.bottom);

  state->images = ImageList_Create(16, 16, ILC_COLOR16, 9, 10);
  HBITMAP strip =
      LoadBitmapW(state->instance, MAKEINTRESOURCEW(IDB_TREE_STRIP));
  ImageList_Add(state->images, strip, nullptr);
  DeleteObject(strip);

  state->tree = std::make_unique<Win32TreeView>(
      window, state->instance,
      RECT{rects.tree_x, 0, rects.tree_x + rects.tree_width, rects.height},
      state->images);
  state->listing = std::make_unique<Win32RichText>(
      window, state->instance,
      RECT{rects.listing_x, 0, rects.listing_x + rects.listing_width,
           rects.height});
  state->dialogs = std::make_unique<Win32Dialogs>(window, state->instance,
                                                  state->menu_bitmaps.data());
  state->sources = std::make_unique<CatalogSources>(*state->file_system);
  state->app =
      std::make_unique<App>(*state->tree, *state->listing, *state->sources,
                            *state->key_store, *state->dialogs);
  state->catalogs =
      std::make_unique<Win32Catalogs>(window, state->instance, *state->app,
                                      *state->sources, *state->file_system);
  state->find =
      std::make_unique<Win32FindWindow>(window, state->instance, *state->app,
                                        [] { return state->catalogs->file(); });
  state->dialogs->SetCatalogItem(
      [] { return state->catalogs->NodeMenuItem(); });
  state->progress = std::make_unique<Win32Progress>(window, state->instance);
  state->progress->HoldDrawing(state->tree->Handle());
  state->app->progress = state->progress.get();
  state->dialogs->SetMenuAnchor([] { return state->tree->MenuAnchor(); });
  // Folders dropped from Explorer, on either pane.
  DragAcceptFiles(window, TRUE);
  state->tree->SetNotificationSink([](const TreeNotification& note) {
    ++state->running;
    HandleTreeNotification(*state->app, note);
    --state->running;
  });
  state->tree->SetDriveLabels([](const std::string& root) {
    return ReadVolumeLabel(*state->file_system, root);
  });

  SetFocus(state->tree->Handle());
  StartUp(*state->app);
  state->settings =
      std::make_unique<SettingsSession>(SettingsPath(SettingsFolder()));
  std::string told;
  for (const std::string& message : state->settings->Load(*state->app)) {
    told += (told.empty() ? "" : "\n") + message;
  }
  if (!told.empty()) state->dialogs->ShowError("Tabulon", told);
  state->catalogs->Open(DefaultCatalogsFile());
  if (!state->folders.empty()) {
    PostMessageW(window, kOpenFoldersMessage, 0, 0);
  }
}

bool MayClose() {
  if (!state->listing->HasUnsavedEdits()) return true;
  switch (MessageBoxW(state->window, L"Save changes to the listing?", kTitle,
                      MB_YESNOCANCEL)) {
    case IDNO:
      return true;
    case IDYES:
      DispatchCommand(*state->app, kCmdSaveAs);
      // Saved only when the save went through: cancelled or failed, the
      // edits are still unsaved and the window stays.
      return !state->listing->HasUnsavedEdits();
    default:
      return false;
  }
}

// The keys the panes do not take themselves: the node menu from the
// keyboard, and Tab or F6 from one pane to the other. Tab in the listing is
// a tab of the text; Ctrl+Tab and Shift+Tab leave it.
bool HandlePaneKey(const MSG& message) {
  if (!state || !state->tree) return false;
  const bool down =
      message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN;
  const bool up = message.message == WM_KEYUP || message.message == WM_SYSKEYUP;
  if (!down && !up) return false;
  HWND tree = state->tree->Handle();
  HWND listing = state->listing->Handle();
  if (message.hwnd != tree && message.hwnd != listing) return false;
  const WPARAM key = message.wParam;
  // Alt+F4 in a pane closes the window, not the pane.
  if (key == kKeyF4 && message.message == WM_SYSKEYDOWN) {
    PostMessageW(state->window, WM_SYSCOMMAND, SC_CLOSE, 0);
    return true;
  }
  const bool shift = GetKeyState(VK_SHIFT) < 0;
  const bool control = GetKeyState(VK_CONTROL) < 0;
  if (message.hwnd == tree &&
      (key == kKeyMenu || (key == kKeyF10 && shift && !control))) {
    if (down) state->tree->OpenKeyboardMenu();
    return true;
  }
  const bool tab_leaves =
      key == kKeyTab && (message.hwnd == tree || shift || control);
  if (tab_leaves || key == kKeyF6) {
    if (down) SetFocus(message.hwnd == tree ? listing : tree);
    return true;
  }
  return false;
}

// Follows the drives now, or once nothing holds the tree's nodes.
void FollowDrivesWhenFree() {
  if (!state->app || state->closing) return;
  if (state->running > 0 || state->menus > 0 || state->progress->Busy() ||
      !IsWindowEnabled(state->window)) {
    SetTimer(state->window, kFollowDrivesTimer, kFollowDrivesRetry, nullptr);
    return;
  }
  KillTimer(state->window, kFollowDrivesTimer);
  ++state->running;
  FollowDriveChanges(*state->app);
  --state->running;
}

// The View menu's check marks, as the tree's state has them.
void CheckViewItems(HMENU menu) {
  const TreeState& tree = state->app->tree_state;
  CheckMenuItem(menu, kCmdAllDrives,
                MF_BYCOMMAND | (tree.AllDrives ? MF_CHECKED : MF_UNCHECKED));
  CheckMenuItem(
      menu, kCmdVolumeDetails,
      MF_BYCOMMAND | (tree.VolumeDetails ? MF_CHECKED : MF_UNCHECKED));
}

// The commands of this window alone, which the command layer leaves.
bool RunWindowCommand(std::uint32_t command) {
  switch (command) {
    case kCmdCatalogFolder:
      state->catalogs->CatalogCurrentNode();
      return true;
    case kCmdCatalogsFile:
      state->catalogs->ChooseFile();
      return true;
    case IDM_FIND:
      state->find->Show();
      return true;
    default:
      return false;
  }
}

void OnDestroy() {
  KillTimer(state->window, kFollowDrivesTimer);
  // Its search stopped, while the logic it opens folders in is there.
  state->find.reset();
  state->tree->SetNotificationSink({});
  state->app->progress = &Progress::None();
  for (HBITMAP bitmap : state->menu_bitmaps) DeleteObject(bitmap);
  ImageList_Destroy(state->images);
  PostQuitMessage(0);
}

LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wparam,
                                LPARAM lparam) {
  switch (message) {
    case WM_CREATE:
      OnCreate(window);
      return 0;
    case WM_SIZE:
      if (state->tree) {
        MovePanes(LayoutPanes(state->splitter, LOWORD(lparam), HIWORD(lparam)));
      }
      return 0;
    case WM_LBUTTONDOWN:
      state->splitter.Dragging = 1;
      SetCapture(window);
      return 0;
    case WM_MOUSEMOVE: {
      if (state->splitter.Dragging != 1) return 0;
      RECT client{};
      GetClientRect(window, &client);
      if (auto rects = MoveSplitter(
              state->splitter, static_cast<std::uint32_t>(lparam) & 0xFFFFu,
              client.right, client.bottom)) {
        MovePanes(*rects);
      }
      return 0;
    }
    case WM_LBUTTONUP:
      ReleaseCapture();
      state->splitter.Dragging = 0;
      return 0;
    case WM_COMMAND:
      if (!state->app) return 0;
      // The whole word: a pane's notification has a code in the high word;
      // an accelerator's is 1, and its command is the low word.
      ++state->running;
      if (lparam == 0 && HIWORD(wparam) <= 1 &&
          RunWindowCommand(LOWORD(wparam))) {
        --state->running;
        return 0;
      }
      if (HIWORD(wparam) == 1 && lparam == 0) {
        const WORD key = LOWORD(wparam);
        DispatchCommand(*state->app, key == IDA_PRINT
                                         ? static_cast<std::uint32_t>(kCmdPrint)
                                         : key);
      } else {
        DispatchCommand(*state->app, static_cast<std::uint32_t>(wparam));
      }
      --state->running;
      return 0;
    case WM_DEVICECHANGE: {
      // A volume came or went (a disc, a stick, a network drive mapped):
      // the drive letters are read again.
      const auto* header = reinterpret_cast<const DEV_BROADCAST_HDR*>(lparam);
      if ((wparam == DBT_DEVICEARRIVAL || wparam == DBT_DEVICEREMOVECOMPLETE) &&
          header && header->dbch_devicetype == DBT_DEVTYP_VOLUME) {
        FollowDrivesWhenFree();
      }
      return TRUE;
    }
    case WM_TIMER:
      if (wparam == kFollowDrivesTimer) FollowDrivesWhenFree();
      return 0;
    case WM_ENTERMENULOOP:
      ++state->menus;
      return 0;
    case WM_EXITMENULOOP:
      if (state->menus > 0) --state->menus;
      return 0;
    case WM_INITMENUPOPUP:
      if (state->app) CheckViewItems(reinterpret_cast<HMENU>(wparam));
      return 0;
    case kOpenFoldersMessage:
      OpenFolders(*state->app, std::exchange(state->folders, {}));
      return 0;
    case WM_DROPFILES: {
      auto* drop = reinterpret_cast<HDROP>(wparam);
      const std::vector<std::string> folders = DroppedFolders(drop);
      DragFinish(drop);
      if (!folders.empty() && !state->progress->Busy()) {
        OpenFolders(*state->app, folders);
      }
      return 0;
    }
    case WM_CLOSE:
      // During a walk the walk stops at its next folder and the window
      // closes then: the walk's rebuild replaces any hand edits anyway.
      if (state->progress && state->progress->Busy()) {
        state->progress->RequestQuit();
        return 0;
      }
      if (state->closing || MayClose()) {
        state->closing = true;
        if (std::optional<std::string> error =
                state->settings->Save(*state->app)) {
          state->dialogs->ShowError(
              "Tabulon", "The settings could not be kept: " + *error);
        }
        DestroyWindow(window);
      }
      return 0;
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lparam);
      if (state->tree && header->hwndFrom == state->tree->Handle()) {
        return state->tree->OnNotify(*header);
      }
      return 0;
    }
    case WM_ACTIVATE:
      // The keyboard goes back to the pane that had it when a dialog or
      // another program closes, not to the bare frame.
      if (LOWORD(wparam) == WA_INACTIVE) {
        HWND focus = GetFocus();
        if (focus && IsChild(window, focus)) state->focused_pane = focus;
      }
      return DefWindowProcW(window, message, wparam, lparam);
    case WM_SETFOCUS:
      if (state->tree) {
        // A rebuild replaces the listing control.
        if (!IsWindow(state->focused_pane)) state->focused_pane = nullptr;
        SetFocus(state->focused_pane ? state->focused_pane
                                     : state->tree->Handle());
      }
      return 0;
    case WM_SETCURSOR:
      // The wait cursor stays over the panes while work runs.
      if (state->progress && state->progress->Window()) {
        SetCursor(LoadCursorW(nullptr, MAKEINTRESOURCEW(32514)));
        return TRUE;
      }
      return DefWindowProcW(window, message, wparam, lparam);
    case WM_DESTROY:
      OnDestroy();
      return 0;
    default:
      return DefWindowProcW(window, message, wparam, lparam);
  }
}

}  // namespace

std::vector<std::string> DroppedFolders(HDROP drop) {
  std::vector<std::string> folders;
  const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
  for (UINT i = 0; i < count; ++i) {
    std::wstring path(DragQueryFileW(drop, i, nullptr, 0) + 1, L'\0');
    path.resize(
        DragQueryFileW(drop, i, path.data(), static_cast<UINT>(path.size())));
    if (path.empty()) continue;
    const DWORD attributes = GetFileAttributesW(path.c_str());
    // Files and anything else count for nothing.
    if (attributes == INVALID_FILE_ATTRIBUTES ||
        !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
      continue;
    }
    const std::string narrow = Narrow(path);
    std::string resolved = ResolveFolder(narrow);
    folders.push_back(resolved.empty() ? narrow : resolved);
  }
  return folders;
}

HWND OpenMainWindow(HINSTANCE instance, FileSystem& file_system,
                    KeyStore& key_store, std::vector<std::string> folders) {
  static MainWindow window;
  window = MainWindow{};
  window.instance = instance;
  window.file_system = &file_system;
  window.key_store = &key_store;
  window.folders = std::move(folders);
  window.accelerators =
      LoadAcceleratorsW(instance, MAKEINTRESOURCEW(IDR_ACCELERATORS));
  state = &window;

  const WindowGeometry geometry = ComputeWindowGeometry(
      static_cast<std::uint32_t>(GetSystemMetrics(SM_CXSCREEN)),
      static_cast<std::uint32_t>(GetSystemMetrics(SM_CYSCREEN)));
  HICON icon = LoadIconW(instance, MAKEINTRESOURCEW(IDI_PROGRAM));
  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof window_class;
  window_class.lpfnWndProc = MainWindowProc;
  window_class.hInstance = instance;
  window_class.hIcon = icon;
  window_class.hIconSm = icon;
  // IDC_SIZEWE: the panes cover all but the gap, where this cursor shows.
  window_class.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32644));
  window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_MENU + 1);
  window_class.lpszMenuName = MAKEINTRESOURCEW(IDR_MAIN_MENU);
  window_class.lpszClassName = kClassName;
  WNDCLASSEXW known{};
  known.cbSize = sizeof known;
  if (!GetClassInfoExW(instance, kClassName, &known) &&
      !RegisterClassExW(&window_class)) {
    return nullptr;
  }

  return CreateWindowExW(
      WS_EX_CLIENTEDGE, kClassName, kTitle, kWindowStyle,
      static_cast<int>(geometry.x), static_cast<int>(geometry.y),
      static_cast<int>(geometry.width), static_cast<int>(geometry.height),
      nullptr, nullptr, instance, nullptr);
}

App& MainWindowApp() { return *state->app; }

int RunMessages(HWND window) {
  MSG message{};
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (HandlePaneKey(message)) continue;
    if (state && state->find && state->find->TakeMessage(message)) continue;
    if (state && state->accelerators && IsWindowEnabled(window) &&
        TranslateAcceleratorW(window, state->accelerators, &message)) {
      continue;
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  // The panes are gone with the window; the logic's objects go after them.
  if (state) {
    state->catalogs.reset();
    state->app.reset();
    state->sources.reset();
    state->progress.reset();
  }
  return static_cast<int>(message.wParam);
}

void Settle(HWND window) {
  MSG message{};
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  RedrawWindow(window, nullptr, nullptr,
               RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_ERASENOW);
}

}  // namespace tabulon::win32
