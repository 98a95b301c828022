// Tabulon for Windows: the main window of class "QZL" with the tree pane and
// the listing pane either side of the splitter gap, wired to the logic.
#include <array>
#include <memory>

#include "app/commands.h"
#include "app/tree_interaction.h"
#include "app/window_layout.h"
#include "platform/native_file_system.h"
#include "platform/win32/win32_key_store.h"
#include "state/app.h"
#include "ui_win32/resource_ids.h"
#include "ui_win32/win32_dialogs.h"
#include "ui_win32/win32_rich_text.h"
#include "ui_win32/win32_tree_view.h"
#include "ui_win32/windows_api.h"

namespace tabulon::win32 {
namespace {

constexpr wchar_t kClassName[] = L"QZL";
constexpr wchar_t kTitle[] = L"Tabulon";
// WS_OVERLAPPEDWINDOW | WS_VISIBLE
constexpr DWORD kWindowStyle = 0x10CF0000;
constexpr int kMenuBitmapCount = 12;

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
  std::unique_ptr<FileSystem> file_system;
  std::unique_ptr<Win32KeyStore> key_store;
  std::unique_ptr<Win32TreeView> tree;
  std::unique_ptr<Win32RichText> listing;
  std::unique_ptr<Win32Dialogs> dialogs;
  std::unique_ptr<App> app;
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
  state->app =
      std::make_unique<App>(*state->tree, *state->listing, *state->file_system,
                            *state->key_store, *state->dialogs);
  state->tree->SetNotificationSink([](const TreeNotification& note) {
    HandleTreeNotification(*state->app, note);
  });

  SetFocus(state->tree->Handle());
  StartUp(*state->app);
}

void OnDestroy() {
  state->tree->SetNotificationSink({});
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
      // The whole word: a pane's notification has a code in the high word.
      DispatchCommand(*state->app, static_cast<std::uint32_t>(wparam));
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
        SetFocus(state->focused_pane ? state->focused_pane
                                     : state->tree->Handle());
      }
      return 0;
    case WM_DESTROY:
      OnDestroy();
      return 0;
    default:
      return DefWindowProcW(window, message, wparam, lparam);
  }
}

UINT RunMainWindow(HINSTANCE instance) {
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
  if (!RegisterClassExW(&window_class)) return 1;

  HWND window = CreateWindowExW(
      WS_EX_CLIENTEDGE, kClassName, kTitle, kWindowStyle,
      static_cast<int>(geometry.x), static_cast<int>(geometry.y),
      static_cast<int>(geometry.width), static_cast<int>(geometry.height),
      nullptr, nullptr, instance, nullptr);
  if (!window) return 1;

  MSG message{};
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return static_cast<UINT>(message.wParam);
}

}  // namespace
}  // namespace tabulon::win32

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  using namespace tabulon::win32;
  HINSTANCE instance = GetModuleHandleW(nullptr);
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_TREEVIEW_CLASSES};
  InitCommonControlsEx(&controls);
  HMODULE rich_edit = LoadLibraryW(L"riched20.dll");
  // Without the listing control the window cannot work.
  if (!rich_edit) return 1;

  MainWindow window;
  window.instance = instance;
  window.file_system = tabulon::MakeNativeFileSystem();
  window.key_store = std::make_unique<tabulon::Win32KeyStore>();
  state = &window;
  const UINT exit_code = RunMainWindow(instance);
  // The panes are gone with the window; the logic's objects go after them.
  window.app.reset();
  state = nullptr;
  FreeLibrary(rich_edit);
  return static_cast<int>(exit_code);
}
