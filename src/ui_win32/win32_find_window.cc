#include "ui_win32/win32_find_window.h"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <memory>
#include <system_error>

#include "app/window_catalogs.h"
#include "platform/sqlite/sqlite_catalog_store.h"
#include "text/letter_case.h"
#include "text/local_time.h"
#include "tree/open_folders.h"
#include "ui_win32/resource_ids.h"
#include "ui_win32/wide_text.h"

namespace tabulon::win32 {
namespace {

// The worker has found more; it has ended.
constexpr UINT kFoundMessage = WM_APP + 20;
constexpr UINT kDoneMessage = WM_APP + 21;

enum Column { kCatalog, kFolder, kName, kSize, kDate, kColumns };

constexpr const wchar_t* kColumnTitles[kColumns] = {
    L"Catalog or Drive", L"Folder", L"Name", L"Size", L"Date"};
constexpr int kColumnWidths[kColumns] = {105, 185, 150, 60, 115};

std::filesystem::path PathOf(const std::string& utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

bool Exists(const std::string& file) {
  std::error_code error;
  return std::filesystem::exists(PathOf(file), error);
}

// The folder a result opens: its own, for a folder.
std::string FolderOf(const FoundItem& item) {
  if (!item.is_folder) return item.folder;
  const char separator = item.folder.empty() ? '\\' : item.folder.back();
  return item.folder + item.name + separator;
}

std::string SizeText(std::uint64_t size) {
  // Groups of three, as the listing's sizes.
  std::string digits = std::to_string(size);
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) {
    digits.insert(static_cast<std::size_t>(at), ",");
  }
  return digits;
}

std::string DateText(std::int64_t modified_ns) {
  std::tm local{};
  if (!LocalTime(static_cast<std::time_t>(modified_ns / 1000000000), local)) {
    return "";
  }
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
  return text;
}

std::string CellText(const FoundItem& item, int column) {
  switch (column) {
    case kCatalog:
      return item.catalog;
    case kFolder:
      return item.folder;
    case kName:
      return item.is_folder ? item.name + "\\" : item.name;
    case kSize:
      return item.size ? SizeText(*item.size) : "";
    case kDate:
      return item.size ? DateText(item.modified_ns) : "";
    default:
      return "";
  }
}

std::wstring ControlText(HWND control) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(control)) + 1,
                    L'\0');
  text.resize(static_cast<std::size_t>(
      GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
  return text;
}

// The text of a row of a list of one column.
std::wstring RowText(HWND list, int row) {
  wchar_t text[512] = {};
  LVITEMW item{};
  item.pszText = text;
  item.cchTextMax = 511;
  SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row),
               reinterpret_cast<LPARAM>(&item));
  return text;
}

}  // namespace

Win32FindWindow::Win32FindWindow(HWND owner, HINSTANCE instance, App& app,
                                 std::function<std::string()> catalogs_file)
    : owner_(owner),
      instance_(instance),
      app_(app),
      catalogs_file_(std::move(catalogs_file)) {}

Win32FindWindow::~Win32FindWindow() {
  cancel_ = true;
  if (worker_.joinable()) worker_.join();
  if (window_ != nullptr) {
    SetWindowLongPtrW(window_, DWLP_USER, 0);
    DestroyWindow(window_);
  }
}

void Win32FindWindow::Show() {
  if (window_ == nullptr) Create();
  if (window_ == nullptr) return;
  FillCatalogs();
  ShowWindow(window_, SW_SHOW);
  SetForegroundWindow(window_);
  HWND pattern = GetDlgItem(window_, IDC_FIND_PATTERN);
  SetFocus(pattern);
  SendMessageW(pattern, EM_SETSEL, 0, -1);
}

bool Win32FindWindow::TakeMessage(MSG& message) {
  return window_ != nullptr && IsDialogMessageW(window_, &message);
}

void Win32FindWindow::Create() {
  window_ = CreateDialogParamW(instance_, MAKEINTRESOURCEW(IDD_FIND), owner_,
                               &Win32FindWindow::Procedure,
                               reinterpret_cast<LPARAM>(this));
  if (window_ == nullptr) return;
  results_ = GetDlgItem(window_, IDC_FIND_RESULTS);
  catalogs_ = GetDlgItem(window_, IDC_FIND_CATALOGS);
  ListView_SetExtendedListViewStyle(results_,
                                    LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
  for (int column = 0; column < kColumns; ++column) {
    LVCOLUMNW entry{};
    entry.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
    entry.fmt = column == kSize ? LVCFMT_RIGHT : LVCFMT_LEFT;
    entry.cx = kColumnWidths[column];
    entry.pszText = const_cast<wchar_t*>(kColumnTitles[column]);
    SendMessageW(results_, LVM_INSERTCOLUMNW, static_cast<WPARAM>(column),
                 reinterpret_cast<LPARAM>(&entry));
  }
  ListView_SetExtendedListViewStyle(catalogs_, LVS_EX_CHECKBOXES);
  LVCOLUMNW only{};
  only.mask = LVCF_WIDTH;
  only.cx = 200;
  SendMessageW(catalogs_, LVM_INSERTCOLUMNW, 0,
               reinterpret_cast<LPARAM>(&only));
  HWND kinds = GetDlgItem(window_, IDC_FIND_KINDS);
  for (const wchar_t* kind : {L"Files", L"Folders", L"Files and folders"}) {
    SendMessageW(kinds, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(kind));
  }
  SendMessageW(kinds, CB_SETCURSEL, 0, 0);
  EnableWindow(GetDlgItem(window_, IDC_FIND_STOP), FALSE);
}

void Win32FindWindow::FillCatalogs() {
  // Those ticked before stay ticked; new ones come ticked.
  std::vector<std::wstring> unticked;
  const int count = ListView_GetItemCount(catalogs_);
  for (int i = 0; i < count; ++i) {
    if (!ListView_GetCheckState(catalogs_, i)) {
      unticked.push_back(RowText(catalogs_, i));
    }
  }
  ListView_DeleteAllItems(catalogs_);
  const std::string file = catalogs_file_();
  std::vector<std::string> names;
  try {
    if (Exists(file)) {
      for (const CatalogInfo& info : OpenSqliteCatalogStore(file, false)
                                         ->Begin(CatalogStore::Access::kRead)
                                         ->Catalogs()) {
        names.push_back(info.name);
      }
    }
  } catch (const CatalogError& error) {
    SetStatus(error.what());
  }
  for (std::size_t i = 0; i < names.size(); ++i) {
    std::wstring name = Widen(names[i]);
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    item.iItem = static_cast<int>(i);
    item.pszText = name.data();
    const int at = static_cast<int>(SendMessageW(
        catalogs_, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
    ListView_SetCheckState(
        catalogs_, at,
        std::find(unticked.begin(), unticked.end(), name) == unticked.end());
  }
  if (names.empty()) SetStatus("There are no catalogs in " + file);
}

void Win32FindWindow::SetStatus(const std::string& text) {
  SetDlgItemTextW(window_, IDC_FIND_STATUS, Widen(text).c_str());
}

void Win32FindWindow::StartFind() {
  StopFind();
  NameMatcher matcher;
  const std::string pattern =
      Narrow(ControlText(GetDlgItem(window_, IDC_FIND_PATTERN)));
  if (std::optional<std::string> error = matcher.Set({pattern})) {
    SetStatus(*error);
    return;
  }
  rows_.clear();
  sort_column_ = -1;
  ShowRows();
  FindRequest request;
  const LRESULT kind =
      SendDlgItemMessageW(window_, IDC_FIND_KINDS, CB_GETCURSEL, 0, 0);
  request.files = kind != 1;
  request.folders = kind != 0;
  request.cancel = &cancel_;
  bool every = true;
  const int count = ListView_GetItemCount(catalogs_);
  for (int i = 0; i < count; ++i) {
    if (ListView_GetCheckState(catalogs_, i)) {
      request.catalogs.push_back(Narrow(RowText(catalogs_, i)));
    } else {
      every = false;
    }
  }
  if (request.catalogs.empty()) {
    SetStatus("No catalog is ticked.");
    return;
  }
  if (every) request.catalogs.clear();
  cancel_ = false;
  error_.clear();
  EnableWindow(GetDlgItem(window_, IDC_FIND_GO), FALSE);
  EnableWindow(GetDlgItem(window_, IDC_FIND_STOP), TRUE);
  SetStatus("Finding...");
  HWND window = window_;
  worker_ = std::thread([this, window, matcher = std::move(matcher), request,
                         file = catalogs_file_()] {
    const auto each = [&](const FoundItem& item) {
      std::lock_guard<std::mutex> lock(found_mutex_);
      found_.push_back(item);
      // The first of a batch tells the window; the rest wait with it.
      if (!posted_) {
        posted_ = true;
        PostMessageW(window, kFoundMessage, 0, 0);
      }
      return !cancel_.load(std::memory_order_relaxed);
    };
    try {
      std::unique_ptr<CatalogStore> store = OpenSqliteCatalogStore(file, false);
      FindInCatalogs(*store->Begin(CatalogStore::Access::kRead), request,
                     matcher, each);
    } catch (const CatalogError& failure) {
      std::lock_guard<std::mutex> lock(found_mutex_);
      error_ = failure.what();
    }
    PostMessageW(window, kDoneMessage, 0, 0);
  });
}

void Win32FindWindow::StopFind() {
  cancel_ = true;
  if (worker_.joinable()) worker_.join();
  TakeFound();
  EnableWindow(GetDlgItem(window_, IDC_FIND_GO), TRUE);
  EnableWindow(GetDlgItem(window_, IDC_FIND_STOP), FALSE);
}

void Win32FindWindow::TakeFound() {
  std::vector<FoundItem> found;
  {
    std::lock_guard<std::mutex> lock(found_mutex_);
    found.swap(found_);
    posted_ = false;
  }
  if (found.empty()) return;
  for (FoundItem& item : found) rows_.push_back(std::move(item));
  if (sort_column_ >= 0) {
    const int column = sort_column_;
    sort_ascending_ = !sort_ascending_;  // Sort turns it back
    Sort(column);
  } else {
    ShowRows();
  }
  if (worker_.joinable()) {
    SetStatus("Finding... " + std::to_string(rows_.size()) + " found");
  }
}

void Win32FindWindow::Finish() {
  if (worker_.joinable()) worker_.join();
  TakeFound();
  EnableWindow(GetDlgItem(window_, IDC_FIND_GO), TRUE);
  EnableWindow(GetDlgItem(window_, IDC_FIND_STOP), FALSE);
  std::string text =
      (cancel_ ? "Stopped: " : "") + std::to_string(rows_.size()) + " found";
  {
    std::lock_guard<std::mutex> lock(found_mutex_);
    if (!error_.empty()) text += "; " + error_;
  }
  SetStatus(text);
}

void Win32FindWindow::ShowRows() {
  // The list asks for each cell it shows (LVS_OWNERDATA): a million
  // results cost no more than the rows in view.
  ListView_SetItemCountEx(results_, static_cast<int>(rows_.size()),
                          LVSICF_NOSCROLL);
  InvalidateRect(results_, nullptr, TRUE);
}

void Win32FindWindow::Sort(int column) {
  sort_ascending_ = column == sort_column_ ? !sort_ascending_ : true;
  sort_column_ = column;
  const auto key = [column](const FoundItem& item) {
    return LowerText(CellText(item, column));
  };
  std::stable_sort(rows_.begin(), rows_.end(),
                   [&](const FoundItem& a, const FoundItem& b) {
                     bool less = false;
                     if (column == kSize) {
                       less = a.size.value_or(0) < b.size.value_or(0);
                     } else if (column == kDate) {
                       less = a.modified_ns < b.modified_ns;
                     } else {
                       less = key(a) < key(b);
                     }
                     return less;
                   });
  if (!sort_ascending_) std::reverse(rows_.begin(), rows_.end());
  ShowRows();
}

void Win32FindWindow::OpenResult(int row) {
  if (row < 0 || row >= static_cast<int>(rows_.size())) return;
  const FoundItem& item = rows_[static_cast<std::size_t>(row)];
  const std::string folder = FolderOf(item);
  // The disc's own folder where it is here, else the catalog's record.
  TreeItem node = kNullItem;
  const DWORD attributes = GetFileAttributesW(Widen(folder).c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES &&
      (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    node = OpenFolderPath(app_, folder);
  }
  if (node != kNullItem) {
    app_.tree.SelectItem(node);
  } else if (!ShowCatalogFolder(app_, item.catalog, folder)) {
    SetStatus("Cannot open " + folder);
    return;
  }
  SetForegroundWindow(owner_);
}

LRESULT Win32FindWindow::OnNotify(const NMHDR& header) {
  if (header.hwndFrom != results_) return 0;
  switch (header.code) {
    case LVN_GETDISPINFOW: {
      auto& info = const_cast<NMLVDISPINFOW&>(
          reinterpret_cast<const NMLVDISPINFOW&>(header));
      if ((info.item.mask & LVIF_TEXT) == 0 || info.item.iItem < 0 ||
          info.item.iItem >= static_cast<int>(rows_.size())) {
        return 0;
      }
      cell_ = Widen(CellText(rows_[static_cast<std::size_t>(info.item.iItem)],
                             info.item.iSubItem));
      info.item.pszText = cell_.data();
      return 0;
    }
    case LVN_COLUMNCLICK:
      Sort(reinterpret_cast<const NMLISTVIEW&>(header).iSubItem);
      return 0;
    case NM_DBLCLK:
      OpenResult(reinterpret_cast<const NMITEMACTIVATE&>(header).iItem);
      return 0;
    default:
      return 0;
  }
}

INT_PTR CALLBACK Win32FindWindow::Procedure(HWND dialog, UINT message,
                                            WPARAM wparam, LPARAM lparam) {
  if (message == WM_INITDIALOG) {
    SetWindowLongPtrW(dialog, DWLP_USER, lparam);
    return TRUE;
  }
  auto* self =
      reinterpret_cast<Win32FindWindow*>(GetWindowLongPtrW(dialog, DWLP_USER));
  if (self == nullptr) return FALSE;
  return self->Handle(message, wparam, lparam);
}

INT_PTR Win32FindWindow::Handle(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case kFoundMessage:
      TakeFound();
      return TRUE;
    case kDoneMessage:
      Finish();
      return TRUE;
    case WM_NOTIFY:
      SetWindowLongPtrW(window_, DWLP_MSGRESULT,
                        OnNotify(*reinterpret_cast<const NMHDR*>(lparam)));
      return TRUE;
    case WM_COMMAND:
      switch (LOWORD(wparam)) {
        case IDOK:
          // Enter: on a result it opens it, elsewhere it finds.
          if (GetFocus() == results_) {
            OpenResult(ListView_GetNextItem(results_, -1, LVNI_SELECTED));
          } else {
            StartFind();
          }
          return TRUE;
        case IDC_FIND_STOP:
          cancel_ = true;
          return TRUE;
        case IDCANCEL:
          StopFind();
          ShowWindow(window_, SW_HIDE);
          SetForegroundWindow(owner_);
          return TRUE;
        default:
          return FALSE;
      }
    case WM_CLOSE:
      StopFind();
      ShowWindow(window_, SW_HIDE);
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace tabulon::win32
