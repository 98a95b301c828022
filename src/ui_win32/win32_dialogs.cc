#include "ui_win32/win32_dialogs.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/commands.h"
#include "ui_win32/options_window.h"
#include "ui_win32/resource_ids.h"
#include "ui_win32/wide_text.h"
#include "ui_win32/win32_print_surface.h"

namespace tabulon::win32 {
namespace {

// Cuts the name to LF_FACESIZE - 1 units, 31 of 32. Since wstring::copy writes no null, filling
// the whole array with nulls first is what ends the name.
void CopyFace(const std::string& face, wchar_t (&out)[LF_FACESIZE]) {
  std::wstring wide = Widen(face);
  wide.resize(std::min<std::size_t>(wide.size(), LF_FACESIZE - 1));
  std::fill(std::begin(out), std::end(out), L'\0');
  wide.copy(out, wide.size());
}

LOGFONTW ToNative(const LOGFONT& font) {
  LOGFONTW native{};
  native.lfHeight = font.lfHeight;
  native.lfWidth = font.lfWidth;
  native.lfEscapement = font.lfEscapement;
  native.lfOrientation = font.lfOrientation;
  native.lfWeight = font.lfWeight;
  native.lfItalic = font.lfItalic;
  native.lfUnderline = font.lfUnderline;
  native.lfStrikeOut = font.lfStrikeOut;
  native.lfCharSet = font.lfCharSet;
  native.lfOutPrecision = font.lfOutPrecision;
  native.lfClipPrecision = font.lfClipPrecision;
  native.lfQuality = font.lfQuality;
  native.lfPitchAndFamily = font.lfPitchAndFamily;
  CopyFace(font.lfFaceName, native.lfFaceName);
  return native;
}

// The reverse of ToNative. The face name is read up to its first null, so the padding CopyFace
// leaves does not come back.
LOGFONT FromNative(const LOGFONTW& native) {
  LOGFONT font;
  font.lfHeight = native.lfHeight;
  font.lfWidth = native.lfWidth;
  font.lfEscapement = native.lfEscapement;
  font.lfOrientation = native.lfOrientation;
  font.lfWeight = native.lfWeight;
  font.lfItalic = native.lfItalic;
  font.lfUnderline = native.lfUnderline;
  font.lfStrikeOut = native.lfStrikeOut;
  font.lfCharSet = native.lfCharSet;
  font.lfOutPrecision = native.lfOutPrecision;
  font.lfClipPrecision = native.lfClipPrecision;
  font.lfQuality = native.lfQuality;
  font.lfPitchAndFamily = native.lfPitchAndFamily;
  font.lfFaceName = Narrow(native.lfFaceName);
  return font;
}

int CALLBACK FontFound(const LOGFONTW*, const TEXTMETRICW*, DWORD,
                       LPARAM found) {
  *reinterpret_cast<bool*>(found) = true;
  return 0;
}

// The face the system draws for `font`: the font's own where it is
// installed, else the one that stands in for it ("MS Sans Serif" is missing
// under Wine), so that the font dialog opens on what the listing shows
// rather than on the first face of its list.
void UseInstalledFace(HWND window, LOGFONTW& font) {
  HDC dc = GetDC(window);
  if (!dc) return;
  LOGFONTW query{};
  query.lfCharSet = DEFAULT_CHARSET;
  std::copy(std::begin(font.lfFaceName), std::end(font.lfFaceName),
            query.lfFaceName);
  bool installed = false;
  EnumFontFamiliesExW(dc, &query, FontFound,
                      reinterpret_cast<LPARAM>(&installed), 0);
  if (!installed) {
    HFONT handle = CreateFontIndirectW(&font);
    HGDIOBJ old = SelectObject(dc, handle);
    wchar_t face[LF_FACESIZE] = {};
    if (GetTextFaceW(dc, LF_FACESIZE, face) > 0) {
      std::copy(std::begin(face), std::end(face), font.lfFaceName);
    }
    SelectObject(dc, old);
    DeleteObject(handle);
  }
  ReleaseDC(window, dc);
}

// The documents folder, where the first save of a run opens.
std::wstring DocumentsFolder() {
  wchar_t path[MAX_PATH] = {};
  // S_FALSE, the answer where the folder does not exist, counts as failure too. GetSaveFileName
  // turns the empty result into a null initial folder, leaving the choice to the system.
  if (SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT,
                       path) != S_OK) {
    return {};
  }
  return path;
}

struct NodeMenuPicture {
  UINT command;
  int bitmap;  // offset from IDB_MENU_FIRST
};

// These are the bitmaps that the main menu's own table does not use; both sets come from the one
// array the main window loads.
constexpr NodeMenuPicture kNodeMenuPictures[] = {
    {kCmdListFolder, 4},
    {kCmdUnListFolder, 5},
    {kCmdListSubFolders, 6},
    {kCmdUnListSubFolders, 7},
};

// The state a dialog procedure keeps with its window: the WM_INITDIALOG
// parameter, stored then and read back for every later message.
template <typename State>
State* DialogState(HWND dialog, UINT message, LPARAM lparam) {
  // Messages such as WM_SETFONT arrive before WM_INITDIALOG. DWLP_USER is still zero then, so the
  // result is null and the procedures must test for it.
  if (message == WM_INITDIALOG) {
    SetWindowLongPtrW(dialog, DWLP_USER, lparam);
    return reinterpret_cast<State*>(lparam);
  }
  return reinterpret_cast<State*>(GetWindowLongPtrW(dialog, DWLP_USER));
}

// The page-setup dialog's state while it is open.
struct PageSetupState {
  // Points at the working copy in PageSetupDlg, not at the caller's setup.
  PageSetup* setup;
  std::wstring default_title;
};

INT_PTR CALLBACK PageSetupProc(HWND dialog, UINT message, WPARAM wparam,
                               LPARAM lparam) {
  auto* state = DialogState<PageSetupState>(dialog, message, lparam);
  if (!state) return FALSE;
  switch (message) {
    case WM_INITDIALOG: {
      for (const wchar_t* columns : {L"1", L"2", L"3"}) {
        SendDlgItemMessageW(dialog, IDC_COLUMNS, CB_ADDSTRING, 0,
                            reinterpret_cast<LPARAM>(columns));
      }
      SendDlgItemMessageW(dialog, IDC_COLUMNS, CB_SETCURSEL,
                          std::clamp(state->setup->columns, 1, 3) - 1, 0);
      CheckDlgButton(dialog, IDC_HEADING, state->setup->heading ? 1 : 0);
      CheckDlgButton(dialog, IDC_PAGE_NUMBERS,
                     state->setup->page_numbers ? 1 : 0);
      SetDlgItemTextW(dialog, IDC_TITLE, Widen(state->setup->title).c_str());
      SetDlgItemTextW(dialog, IDC_TITLE_DEFAULT,
                      (L"Empty: " + state->default_title).c_str());
      for (const wchar_t* paper : {L"The printer's own", L"A4", L"Letter"}) {
        SendDlgItemMessageW(dialog, IDC_PAPER, CB_ADDSTRING, 0,
                            reinterpret_cast<LPARAM>(paper));
      }
      SendDlgItemMessageW(dialog, IDC_PAPER, CB_SETCURSEL,
                          state->setup->paper == "a4"       ? 1
                          : state->setup->paper == "letter" ? 2
                                                            : 0,
                          0);
      return TRUE;
    }
    case WM_COMMAND:
      if (LOWORD(wparam) == IDOK) {
        PageSetup& setup = *state->setup;
        setup.columns = static_cast<int>(SendDlgItemMessageW(
                            dialog, IDC_COLUMNS, CB_GETCURSEL, 0, 0)) +
                        1;
        setup.heading = IsDlgButtonChecked(dialog, IDC_HEADING) != 0;
        setup.page_numbers = IsDlgButtonChecked(dialog, IDC_PAGE_NUMBERS) != 0;
        HWND title = GetDlgItem(dialog, IDC_TITLE);
        std::wstring text(
            static_cast<std::size_t>(GetWindowTextLengthW(title)) + 1, L'\0');
        text.resize(static_cast<std::size_t>(
            GetWindowTextW(title, text.data(), static_cast<int>(text.size()))));
        setup.title = Narrow(text);
        const LRESULT paper =
            SendDlgItemMessageW(dialog, IDC_PAPER, CB_GETCURSEL, 0, 0);
        setup.paper = paper == 1 ? "a4" : paper == 2 ? "letter" : "";
        ::EndDialog(dialog, IDOK);
        return TRUE;
      }
      if (LOWORD(wparam) == IDCANCEL) {
        ::EndDialog(dialog, IDCANCEL);
        return TRUE;
      }
      return FALSE;
    default:
      return FALSE;
  }
}

// The preview's state while it is open: the pages and the one shown.
struct PreviewState {
  // Borrowed from the print surface in PrintPreview, which outlives the dialog.
  const std::vector<HENHMETAFILE>* pages;
  // Counts from 0 and stays below the number of pages, except that it is 0 when there are none.
  std::size_t shown = 0;
};

// Brings the label, the buttons and the picture in line with the page shown; call it after every
// change of that index. With index 1 of 3 pages the label reads "Page 2 of 3" and both buttons
// work; with no pages both are disabled.
void ShowPreviewPage(HWND dialog, PreviewState& state) {
  const std::size_t count = state.pages->size();
  const std::wstring text = count == 0
                                ? std::wstring(L"No pages")
                                : L"Page " + std::to_wstring(state.shown + 1) +
                                      L" of " + std::to_wstring(count);
  SetDlgItemTextW(dialog, IDC_PAGE_OF, text.c_str());
  EnableWindow(GetDlgItem(dialog, IDC_PREVIOUS), state.shown > 0);
  // Written as an addition because count - 1 would wrap round to a huge number when there are no
  // pages.
  EnableWindow(GetDlgItem(dialog, IDC_NEXT), state.shown + 1 < count);
  // The repaint reaches DrawPreviewPage through WM_DRAWITEM.
  InvalidateRect(GetDlgItem(dialog, IDC_PAGE_VIEW), nullptr, TRUE);
}

// The page fitted into the view, white on grey, its proportions kept.
void DrawPreviewPage(const DRAWITEMSTRUCT& item, const PreviewState& state) {
  HDC dc = item.hDC;
  RECT view = item.rcItem;
  FillRect(dc, &view, GetSysColorBrush(COLOR_APPWORKSPACE));
  // With no pages, only the grey background is drawn.
  if (state.shown >= state.pages->size()) return;
  HENHMETAFILE page = (*state.pages)[state.shown];
  ENHMETAHEADER header{};
  GetEnhMetaFileHeader(page, sizeof header, &header);
  // The frame is in hundredths of a millimetre, but only its proportions matter here. Taking right
  // and bottom as the size relies on a frame that starts at 0,0. The lower limit of 1 keeps the
  // divisors below from being zero.
  const LONG page_w = std::max<LONG>(1, header.rclFrame.right);
  const LONG page_h = std::max<LONG>(1, header.rclFrame.bottom);
  // Leaves a margin of at least 4 pixels on each side of the sheet.
  const LONG room_w = view.right - view.left - 8;
  const LONG room_h = view.bottom - view.top - 8;
  // Tries the full width first and falls back to the full height if the page is then too tall. For
  // a page of 21000 by 29700 in a room of 400 by 500, the height comes to 566, so it is set to 500
  // and the width becomes 354.
  LONG w = room_w;
  LONG h = MulDiv(w, page_h, page_w);
  if (h > room_h) {
    h = room_h;
    w = MulDiv(h, page_w, page_h);
  }
  // Centres the sheet by halving what is left over: a sheet 354 wide in a view 408 wide starts 27
  // pixels in.
  RECT sheet{view.left + (view.right - view.left - w) / 2,
             view.top + (view.bottom - view.top - h) / 2, 0, 0};
  sheet.right = sheet.left + w;
  sheet.bottom = sheet.top + h;
  // The stock brush, like the system colour brush above, belongs to Windows and must not be
  // deleted.
  FillRect(dc, &sheet, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  PlayEnhMetaFile(dc, page, &sheet);
}

INT_PTR CALLBACK PreviewProc(HWND dialog, UINT message, WPARAM wparam,
                             LPARAM lparam) {
  auto* state = DialogState<PreviewState>(dialog, message, lparam);
  if (!state) return FALSE;
  switch (message) {
    case WM_INITDIALOG:
      ShowPreviewPage(dialog, *state);
      return TRUE;
    case WM_DRAWITEM:
      // The control's identifier is not checked, so any owner-drawn control added to this template
      // would be painted with the page too.
      DrawPreviewPage(*reinterpret_cast<const DRAWITEMSTRUCT*>(lparam), *state);
      return TRUE;
    case WM_COMMAND:
      switch (LOWORD(wparam)) {
        case IDC_PREVIOUS:
          // The limits are checked here as well as through the disabled buttons, since going below
          // 0 would wrap the unsigned index.
          if (state->shown > 0) --state->shown;
          ShowPreviewPage(dialog, *state);
          return TRUE;
        case IDC_NEXT:
          if (state->shown + 1 < state->pages->size()) ++state->shown;
          ShowPreviewPage(dialog, *state);
          return TRUE;
        // The command itself becomes the dialog's result, by which PrintPreview tells printing
        // from closing.
        case IDC_PRINT:
        case IDCANCEL:
          ::EndDialog(dialog, LOWORD(wparam));
          return TRUE;
        default:
          return FALSE;
      }
    default:
      return FALSE;
  }
}

// The default printer's device context, or the screen's where there is no
// printer: the preview lays the pages out for it.
HDC PreviewReference() {
  // PD_RETURNDEFAULT answers without showing a dialog, and requires hDevMode and hDevNames to be
  // null on entry, which the zeroed structure ensures.
  PRINTDLGW setup{};
  setup.lStructSize = sizeof setup;
  setup.Flags = PD_RETURNDEFAULT | PD_RETURNDC;
  if (PrintDlgW(&setup) && setup.hDC) {
    // PrintDlgW allocates these two blocks for its caller to free; the device context stays valid
    // without them.
    if (setup.hDevMode) GlobalFree(setup.hDevMode);
    if (setup.hDevNames) GlobalFree(setup.hDevNames);
    return setup.hDC;
  }
  return CreateDCW(L"DISPLAY", nullptr, nullptr, nullptr);
}

}  // namespace

bool Win32Dialogs::PageSetupDlg(PageSetup& setup,
                                std::string_view default_title) {
  PageSetupState state{&setup,
                       default_title.empty()
                           ? std::wstring(L"the first listed folder's name")
                           : Widen(default_title)};
  // The dialog writes to this copy, so the caller's setup changes only once the result is known to
  // be IDOK. A dialog that could not be made counts as a cancel.
  PageSetup chosen = setup;
  state.setup = &chosen;
  if (DialogBoxParamW(instance_, MAKEINTRESOURCEW(IDD_PAGE_SETUP), owner_,
                      PageSetupProc,
                      reinterpret_cast<LPARAM>(&state)) != IDOK) {
    return false;
  }
  setup = chosen;
  return true;
}

void Win32Dialogs::PrintPreview(const std::function<void(PrintSurface&)>& paint,
                                const PreviewOffers& offers) {
  // The rich edit control lays out the details itself and reports no fit.
  (void)offers;
  MetafilePrintSurface surface(PreviewReference());
  paint(surface);
  PreviewState state{&surface.Pages()};
  const INT_PTR result =
      DialogBoxParamW(instance_, MAKEINTRESOURCEW(IDD_PREVIEW), owner_,
                      PreviewProc, reinterpret_cast<LPARAM>(&state));
  if (result != IDC_PRINT) return;
  // Printing from the preview is a print of its own, on the chosen printer.
  if (std::optional<PrintChoice> choice = PrintDlg()) {
    if (choice->surface) paint(*choice->surface);
  }
}

bool Win32Dialogs::ChooseFont(LOGFONT& font, COLORREF& color) {
  LOGFONTW native = ToNative(font);
  UseInstalledFace(owner_, native);
  CHOOSEFONTW setup{};
  setup.lStructSize = sizeof setup;
  setup.hwndOwner = owner_;
  setup.lpLogFont = &native;
  setup.rgbColors = color;
  setup.Flags = CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT | CF_EFFECTS;
  if (!ChooseFontW(&setup)) return false;
  font = FromNative(native);
  color = setup.rgbColors;
  return true;
}

std::optional<std::string> Win32Dialogs::GetSaveFileName(
    SaveFileRequest& request) {
  // Pairs of texts, each ended by a null, and a null after the last pair.
  std::wstring filter;
  for (const auto& [text, pattern] : request.filters) {
    filter += Widen(text);
    filter.push_back(L'\0');
    filter += Widen(pattern);
    filter.push_back(L'\0');
  }
  filter.push_back(L'\0');
  std::wstring initial = request.initial_dir.empty()
                             ? DocumentsFolder()
                             : Widen(request.initial_dir);
  const std::wstring extension = Widen(request.default_extension);
  wchar_t file[MAX_PATH] = {};

  OPENFILENAMEW setup{};
  setup.lStructSize = sizeof setup;
  setup.hwndOwner = owner_;
  setup.hInstance = instance_;
  setup.lpstrFilter = filter.c_str();
  setup.nFilterIndex = static_cast<DWORD>(request.filter_index);
  setup.lpstrFile = file;
  setup.nMaxFile = MAX_PATH;
  setup.lpstrInitialDir = initial.empty() ? nullptr : initial.c_str();
  // Without OFN_FILEMUSTEXIST, which in a save dialog would refuse every
  // new name; an existing file is still replaced without a question.
  setup.Flags = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST;
  setup.lpstrDefExt = extension.c_str();
  const std::wstring title = Widen(request.title);
  setup.lpstrTitle = title.empty() ? nullptr : title.c_str();
  if (!GetSaveFileNameW(&setup)) return std::nullopt;
  // The filter the user left chosen decides the format.
  request.filter_index = static_cast<int>(setup.nFilterIndex);
  return Narrow(file);
}

std::optional<PrintChoice> Win32Dialogs::PrintDlg() {
  // Pages as metafiles in this folder, for a machine without a printer.
  wchar_t folder[MAX_PATH] = {};
  if (GetEnvironmentVariableW(L"TABULON_PRINT_TO_METAFILES", folder, MAX_PATH) >
      0) {
    PrintChoice choice;
    choice.surface = std::make_unique<MetafilePrintSurface>(
        CreateDCW(L"DISPLAY", nullptr, nullptr, nullptr), folder);
    return choice;
  }
  PRINTDLGW setup{};
  setup.lStructSize = sizeof setup;
  setup.hwndOwner = owner_;
  setup.hInstance = instance_;
  setup.Flags = PD_RETURNDC | PD_COLLATE;
  setup.nFromPage = 1;
  setup.nToPage = 1;
  setup.nMinPage = 0;
  setup.nMaxPage = 0xFFFF;
  setup.nCopies = 1;
  if (!PrintDlgW(&setup)) return std::nullopt;
  // The device context and the Selection choice are used, and the
  // printer's settings where Page Setup chose a paper.
  std::unique_ptr<Win32PrintSurface> surface;
  if (setup.hDC) surface = std::make_unique<Win32PrintSurface>(setup.hDC);
  if (setup.hDevMode) {
    if (const auto* mode =
            static_cast<const DEVMODEW*>(GlobalLock(setup.hDevMode))) {
      if (surface) surface->KeepDevMode(*mode);
      GlobalUnlock(setup.hDevMode);
    }
    GlobalFree(setup.hDevMode);
  }
  if (setup.hDevNames) GlobalFree(setup.hDevNames);
  if (!surface) return std::nullopt;
  PrintChoice choice;
  choice.surface = std::move(surface);
  choice.selection = (setup.Flags & PD_SELECTION) != 0;
  return choice;
}

// Owned by the active window rather than the main one: when a dialog asks the question, that
// dialog is the one blocked until it is answered. Anything but Yes, a failed call included, counts
// as no.
bool Win32Dialogs::AskYesNo(std::string_view caption, std::string_view text) {
  return MessageBoxW(GetActiveWindow(), Widen(text).c_str(),
                     Widen(caption).c_str(), MB_YESNO) == IDYES;
}

void Win32Dialogs::ShowError(std::string_view caption, std::string_view text) {
  MessageBoxW(owner_, Widen(text).c_str(), Widen(caption).c_str(),
              MB_OK | MB_ICONWARNING);
}

std::intptr_t Win32Dialogs::DialogBox(int resource_id,
                                      DialogProcedure& procedure) {
  return RunDialogTemplate(instance_, owner_, resource_id, procedure);
}

std::optional<std::uint32_t> Win32Dialogs::TrackNodeMenu() {
  HMENU resource = LoadMenuW(instance_, MAKEINTRESOURCEW(IDR_NODE_MENU));
  if (!resource) return std::nullopt;
  HMENU popup = GetSubMenu(resource, 0);
  for (const NodeMenuPicture& picture : kNodeMenuPictures) {
    HBITMAP bitmap = menu_bitmaps_[picture.bitmap];
    SetMenuItemBitmaps(popup, picture.command, MF_BYCOMMAND, bitmap, bitmap);
  }
  // After the menu's own items, which keep their places and letters.
  if (const wchar_t* item = catalog_item_ ? catalog_item_() : nullptr) {
    AppendMenuW(popup, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(popup, MF_STRING, kCmdCatalogFolder, item);
  }
  POINT at{};
  std::optional<POINT> anchor = menu_anchor_ ? menu_anchor_() : std::nullopt;
  if (anchor) {
    at = *anchor;
  } else {
    GetCursorPos(&at);
  }
  const UINT chosen = static_cast<UINT>(
      TrackPopupMenu(popup, TPM_RETURNCMD | TPM_LEFTALIGN | TPM_RIGHTBUTTON,
                     at.x, at.y, 0, owner_, nullptr));
  DestroyMenu(resource);
  // The window under the menu is drawn again before the command runs, which
  // may take a while.
  RedrawWindow(owner_, nullptr, nullptr,
               RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_ERASENOW);
  // 0 is both "nothing chosen" and the number of Print, which this menu
  // does not hold.
  if (chosen == 0) return std::nullopt;
  return chosen;
}

// Queued rather than sent: the main window dispatches the command only after the current handler
// has returned to the message loop.
void Win32Dialogs::PostCommand(std::uint32_t command) {
  PostMessageW(owner_, WM_COMMAND, command, 0);
}

void Win32Dialogs::ShowHelp() {
  MessageBoxW(
      owner_,
      L"Click a drive or folder in the tree to open it; click it again to "
      L"close it.\n\n"
      L"Right-click a folder and choose List Folder to add it to the "
      L"listing, or List Sub-Folders to add every folder below it. The "
      L"UnList commands take them out again.\n\n"
      L"The listing on the right shows, for each listed folder, its name and "
      L"the files that match the pattern chosen under View, Options. Item "
      L"Font and Folder Font set how the two kinds of line look.\n\n"
      L"You can edit the listing by hand, save it with File, Save As or "
      L"print it with File, Print. Any change of marks, fonts or options "
      L"rebuilds the listing and discards hand edits.",
      L"Tabulon Help", MB_OK);
}

// MessageBoxIndirectW is used because a plain message box cannot show the program's own icon;
// MB_USERICON loads it from the module in hInstance.
void Win32Dialogs::ShowAbout() {
  MSGBOXPARAMSW box{};
  box.cbSize = sizeof box;
  box.hwndOwner = owner_;
  box.hInstance = instance_;
  const std::wstring text = L"Tabulon\nVersion " + Widen(TABULON_VERSION) +
                            L"\n\nPrintable listings of folders.";
  box.lpszText = text.c_str();
  box.lpszCaption = L"About Tabulon";
  box.dwStyle = MB_OK | MB_USERICON;
  box.lpszIcon = MAKEINTRESOURCEW(IDI_PROGRAM);
  MessageBoxIndirectW(&box);
}

}  // namespace tabulon::win32
