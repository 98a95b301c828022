#include "ui_win32/win32_dialogs.h"

#include <algorithm>
#include <memory>
#include <string>

#include "app/commands.h"
#include "ui_win32/options_window.h"
#include "ui_win32/resource_ids.h"
#include "ui_win32/wide_text.h"
#include "ui_win32/win32_print_surface.h"

namespace tabulon::win32 {
namespace {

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

// The documents folder, where the first save of a run opens.
std::wstring DocumentsFolder() {
  wchar_t path[MAX_PATH] = {};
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

constexpr NodeMenuPicture kNodeMenuPictures[] = {
    {kCmdListFolder, 4},
    {kCmdUnListFolder, 5},
    {kCmdListSubFolders, 6},
    {kCmdUnListSubFolders, 7},
};

}  // namespace

bool Win32Dialogs::ChooseFont(LOGFONT& font, COLORREF& color) {
  LOGFONTW native = ToNative(font);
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
  // Only the device context and the Selection choice are used.
  if (setup.hDevMode) GlobalFree(setup.hDevMode);
  if (setup.hDevNames) GlobalFree(setup.hDevNames);
  if (!setup.hDC) return std::nullopt;
  PrintChoice choice;
  choice.surface = std::make_unique<Win32PrintSurface>(setup.hDC);
  choice.selection = (setup.Flags & PD_SELECTION) != 0;
  return choice;
}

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
  POINT at{};
  GetCursorPos(&at);
  const UINT chosen = static_cast<UINT>(
      TrackPopupMenu(popup, TPM_RETURNCMD | TPM_LEFTALIGN | TPM_RIGHTBUTTON,
                     at.x, at.y, 0, owner_, nullptr));
  DestroyMenu(resource);
  // 0 is both "nothing chosen" and the number of Print, which this menu
  // does not hold.
  if (chosen == 0) return std::nullopt;
  return chosen;
}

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
