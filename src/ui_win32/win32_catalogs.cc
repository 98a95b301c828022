#include "ui_win32/win32_catalogs.h"

#include <optional>

#include "app/commands.h"
#include "app/window_catalogs.h"
#include "platform/volume_facts.h"
#include "tree/folder_tree.h"
#include "ui_win32/resource_ids.h"
#include "ui_win32/wide_text.h"

namespace tabulon::win32 {
namespace {

constexpr char kProgram[] = "Tabulon";

struct NameChoice {
  std::wstring title;
  std::wstring name;
  bool details = false;
};

INT_PTR CALLBACK NameDialogProc(HWND dialog, UINT message, WPARAM wparam,
                                LPARAM lparam) {
  if (message == WM_INITDIALOG) {
    SetWindowLongPtrW(dialog, DWLP_USER, lparam);
    auto* choice = reinterpret_cast<NameChoice*>(lparam);
    SetWindowTextW(dialog, choice->title.c_str());
    SetDlgItemTextW(dialog, IDC_CATALOG_NAME, choice->name.c_str());
    SendDlgItemMessageW(dialog, IDC_CATALOG_NAME, EM_SETSEL, 0, -1);
    SetFocus(GetDlgItem(dialog, IDC_CATALOG_NAME));
    return FALSE;
  }
  if (message != WM_COMMAND) return FALSE;
  auto* choice =
      reinterpret_cast<NameChoice*>(GetWindowLongPtrW(dialog, DWLP_USER));
  switch (LOWORD(wparam)) {
    case IDOK: {
      HWND edit = GetDlgItem(dialog, IDC_CATALOG_NAME);
      std::wstring name(
          static_cast<std::size_t>(GetWindowTextLengthW(edit)) + 1, L'\0');
      name.resize(static_cast<std::size_t>(
          GetWindowTextW(edit, name.data(), static_cast<int>(name.size()))));
      choice->name = name;
      choice->details = IsDlgButtonChecked(dialog, IDC_CATALOG_DETAILS) == 1;
      EndDialog(dialog, IDOK);
      return TRUE;
    }
    case IDCANCEL:
      EndDialog(dialog, IDCANCEL);
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace

void Win32Catalogs::Open(const std::string& file) {
  file_ = file;
  try {
    OpenWindowCatalogs(app_, sources_, file);
  } catch (const CatalogError& error) {
    app_.dialogs.ShowError(kProgram, error.what());
  }
}

const wchar_t* Win32Catalogs::NodeMenuItem() {
  switch (CatalogItemOf(app_, app_.tree_state.CurrentNode)) {
    case CatalogItem::kDrive:
      return L"Catalo&g Drive...";
    case CatalogItem::kFolder:
      return L"Catalo&g Folder...";
    case CatalogItem::kNone:
      break;
  }
  return nullptr;
}

void Win32Catalogs::CatalogCurrentNode() {
  const TreeItem node = app_.tree_state.CurrentNode;
  const CatalogItem item = CatalogItemOf(app_, node);
  if (item == CatalogItem::kNone) return;
  const std::string folder = FolderPathOf(app_, node);
  CatalogInfo info;
  info.volume = ReadVolumeFacts(folder);
  NameChoice choice;
  choice.title =
      item == CatalogItem::kDrive ? L"Catalog Drive" : L"Catalog Folder";
  choice.name =
      Widen(OfferedCatalogName(info.volume.label, folder, live_.Separator()));
  if (DialogBoxParamW(instance_, MAKEINTRESOURCEW(IDD_CATALOG_NAME), owner_,
                      NameDialogProc,
                      reinterpret_cast<LPARAM>(&choice)) != IDOK) {
    return;
  }
  info.name = Narrow(choice.name);
  info.details =
      choice.details ? CatalogDetails::kTiming : CatalogDetails::kStatus;
  if (!FitsAsCatalogName(info.name)) {
    app_.dialogs.ShowError(
        kProgram, "A catalog's name must be text without control characters.");
    return;
  }
  try {
    if (CatalogNodeFolder(app_, sources_, live_, file_, node, info) ==
        CatalogOutcome::kNameTaken) {
      app_.dialogs.ShowError(
          kProgram, "There is a catalog named '" + info.name + "' already.");
    }
  } catch (const CatalogError& error) {
    app_.dialogs.ShowError(kProgram, error.what());
  }
}

void Win32Catalogs::ChooseFile() {
  SaveFileRequest request;
  request.title = "Catalogs File";
  request.filters = {{"Catalogs (*.db)", "*.db"}, {"All files (*.*)", "*.*"}};
  request.default_extension = "db";
  const std::size_t slash = file_.find_last_of("\\/");
  if (slash != std::string::npos) request.initial_dir = file_.substr(0, slash);
  if (std::optional<std::string> chosen =
          app_.dialogs.GetSaveFileName(request)) {
    Open(*chosen);
  }
}

}  // namespace tabulon::win32
