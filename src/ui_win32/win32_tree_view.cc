#include "ui_win32/win32_tree_view.h"

#include <algorithm>

#include "ui_win32/wide_text.h"

namespace tabulon::win32 {
namespace {

HTREEITEM ToHandle(TreeItem item) { return reinterpret_cast<HTREEITEM>(item); }
TreeItem Item(HTREEITEM handle) { return reinterpret_cast<TreeItem>(handle); }

// WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_BORDER | TVS_NONEVENHEIGHT |
// TVS_SHOWSELALWAYS | TVS_HASLINES: no buttons, no lines at the root; and
// TVS_INFOTIP, for a drive's label as its tooltip.
constexpr DWORD kTreeStyle = 0x54804022 | TVS_INFOTIP;

}  // namespace

Win32TreeView::Win32TreeView(HWND parent, HINSTANCE instance, RECT bounds,
                             HIMAGELIST images) {
  // The rectangle holds edges while the call wants a size: left 10 and right 210 give a width of
  // 200. The null menu argument makes the child identifier 0.
  window_ =
      CreateWindowExW(0, WC_TREEVIEWW, L"", kTreeStyle, bounds.left, bounds.top,
                      bounds.right - bounds.left, bounds.bottom - bounds.top,
                      parent, nullptr, instance, nullptr);
  // The control does not destroy an image list set this way, so the list stays the caller's and
  // must outlive its use here.
  SendMessageW(window_, TVM_SETIMAGELIST, TVSIL_NORMAL,
               reinterpret_cast<LPARAM>(images));
}

LRESULT Win32TreeView::OnNotify(const NMHDR& header) {
  TreeNotification note;
  switch (static_cast<int>(header.code)) {
    // The control sends the A or the W form, as its parent asked.
    case static_cast<int>(TVN_SELCHANGEDA):
    case static_cast<int>(TVN_SELCHANGEDW): {
      const auto& change = reinterpret_cast<const NMTREEVIEWW&>(header);
      note.code = kTvnSelChanged;
      note.item_new = Item(change.itemNew.hItem);
      break;
    }
    case static_cast<int>(NM_CLICK):
      note.code = kNmClick;
      break;
    case static_cast<int>(NM_RCLICK):
      note.code = kNmRClick;
      break;
    case static_cast<int>(TVN_GETINFOTIPW): {
      auto& tip = const_cast<NMTVGETINFOTIPW&>(
          reinterpret_cast<const NMTVGETINFOTIPW&>(header));
      FillDriveTip(tip);
      return 0;
    }
    default:
      return 0;
  }
  Notify(note);
  return 0;
}

// A drive node (a child of a top node whose text ends in a separator)
// shows its label; any other node, and a drive without one, nothing.
void Win32TreeView::FillDriveTip(NMTVGETINFOTIPW& tip) const {
  if (tip.cchTextMax <= 0 || !tip.pszText) return;
  tip.pszText[0] = L'\0';
  const TreeItem item = Item(tip.hItem);
  const TreeItem parent = GetNextItem(item, Relation::kParent);
  if (!drive_labels_ || parent == kNullItem ||
      GetNextItem(parent, Relation::kParent) != kNullItem) {
    return;
  }
  const std::string text = GetText(item);
  if (text.empty() || text.back() != '\\') return;
  const std::wstring label = Widen(drive_labels_(text));
  const std::size_t room = static_cast<std::size_t>(tip.cchTextMax) - 1;
  const std::size_t length = std::min(label.size(), room);
  label.copy(tip.pszText, length);
  tip.pszText[length] = L'\0';
}

TreeItem Win32TreeView::Insert(TreeItem parent, HTREEITEM after,
                               std::string_view text, int image,
                               int selected_image) {
  std::wstring wide = Widen(text);
  TVINSERTSTRUCTW insert{};
  insert.hParent = parent == kNullItem ? TVI_ROOT : ToHandle(parent);
  insert.hInsertAfter = after;
  insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM;
  insert.item.pszText = wide.data();
  insert.item.iImage = image;
  insert.item.iSelectedImage = selected_image;
  insert.item.lParam = 0;
  return Item(reinterpret_cast<HTREEITEM>(SendMessageW(
      window_, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert))));
}

TreeItem Win32TreeView::InsertItem(TreeItem parent, InsertPosition position,
                                   std::string_view text, int image,
                                   int selected_image) {
  return Insert(parent, position == InsertPosition::kSort ? TVI_SORT : TVI_LAST,
                text, image, selected_image);
}

TreeItem Win32TreeView::InsertItemAfter(TreeItem parent, TreeItem after,
                                        std::string_view text, int image,
                                        int selected_image) {
  return Insert(parent, after == kNullItem ? TVI_FIRST : ToHandle(after), text,
                image, selected_image);
}

void Win32TreeView::DeleteItem(TreeItem item) {
  if (item == kNullItem) return;
  SendMessageW(window_, TVM_DELETEITEM, 0,
               reinterpret_cast<LPARAM>(ToHandle(item)));
}

// The shared query behind the getters. It overwrites the mask and the handle in `out`, but a text
// buffer must be set by the caller beforehand.
bool Win32TreeView::GetItem(TreeItem item, UINT mask, TVITEMW& out) const {
  if (item == kNullItem) return false;
  out.mask = mask;
  out.hItem = ToHandle(item);
  return SendMessageW(window_, TVM_GETITEMW, 0,
                      reinterpret_cast<LPARAM>(&out)) != 0;
}

std::string Win32TreeView::GetText(TreeItem item) const {
  // A folder name is at most MAX_PATH characters; room for more anyway.
  wchar_t buffer[1024] = {};
  TVITEMW tv{};
  tv.pszText = buffer;
  // Counted in characters, terminator included, so a text is cut after 1023.
  tv.cchTextMax = static_cast<int>(std::size(buffer));
  if (!GetItem(item, TVIF_TEXT, tv)) return {};
  // Reads through tv.pszText and not `buffer`, because the control may point it at text of its own
  // instead of filling the buffer.
  return Narrow(tv.pszText);
}

int Win32TreeView::GetImage(TreeItem item) const {
  TVITEMW tv{};
  // A null item or a failed query gives 0, which is also the index of the first image.
  return GetItem(item, TVIF_IMAGE, tv) ? tv.iImage : 0;
}

void Win32TreeView::SetImages(TreeItem item, int image, int selected_image) {
  if (item == kNullItem) return;
  TVITEMW tv{};
  // The mask limits the change to the two images; text and parameter stay as they are.
  tv.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
  tv.hItem = ToHandle(item);
  tv.iImage = image;
  tv.iSelectedImage = selected_image;
  SendMessageW(window_, TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&tv));
}

std::uint32_t Win32TreeView::GetParam(TreeItem item) const {
  TVITEMW tv{};
  return GetItem(item, TVIF_PARAM, tv) ? static_cast<std::uint32_t>(tv.lParam)
                                       : 0;
}

void Win32TreeView::SetParam(TreeItem item, std::uint32_t param) {
  if (item == kNullItem) return;
  TVITEMW tv{};
  tv.mask = TVIF_PARAM;
  tv.hItem = ToHandle(item);
  tv.lParam = static_cast<LPARAM>(param);
  SendMessageW(window_, TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&tv));
}

TreeItem Win32TreeView::GetNextItem(TreeItem item, Relation relation) const {
  // The first root item is the child of the null item, as the control has it.
  if (item == kNullItem && relation != Relation::kChild) return kNullItem;
  // The cast works only while the values of Relation equal the TVGN_ codes.
  const UINT code = relation == Relation::kChild && item == kNullItem
                        ? TVGN_ROOT
                        : static_cast<UINT>(relation);
  return static_cast<TreeItem>(
      SendMessageW(window_, TVM_GETNEXTITEM, code,
                   reinterpret_cast<LPARAM>(ToHandle(item))));
}

void Win32TreeView::Expand(TreeItem item, ExpandAction action) {
  if (item == kNullItem) return;
  SendMessageW(window_, TVM_EXPAND, static_cast<WPARAM>(action),
               reinterpret_cast<LPARAM>(ToHandle(item)));
}

void Win32TreeView::SelectItem(TreeItem item) {
  // A null item is not turned away here: with TVGN_CARET a null handle clears the selection.
  SendMessageW(window_, TVM_SELECTITEM, TVGN_CARET,
               reinterpret_cast<LPARAM>(ToHandle(item)));
}

TreeItem Win32TreeView::GetSelection() const {
  return static_cast<TreeItem>(
      SendMessageW(window_, TVM_GETNEXTITEM, TVGN_CARET, 0));
}

TreeItem Win32TreeView::HitTest(Point client_point) const {
  TVHITTESTINFO info{};
  info.pt = {client_point.x, client_point.y};
  SendMessageW(window_, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&info));
  // Null when no item is at the point. The flags are not looked at, so it does not matter which
  // part of an item was hit.
  return Item(info.hItem);
}

Point Win32TreeView::CursorPosition() const {
  if (pointer_) return {pointer_->x, pointer_->y};
  POINT point{};
  GetCursorPos(&point);
  ScreenToClient(window_, &point);
  return {point.x, point.y};
}

bool Win32TreeView::OpenKeyboardMenu() {
  const HTREEITEM item = ToHandle(GetSelection());
  if (item == nullptr) return false;
  SendMessageW(window_, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(item));
  // TVM_GETITEMRECT takes the item in the rectangle it fills.
  RECT row{};
  *reinterpret_cast<HTREEITEM*>(&row) = item;
  if (!SendMessageW(window_, TVM_GETITEMRECT, TRUE,
                    reinterpret_cast<LPARAM>(&row))) {
    return false;
  }
  pointer_ = POINT{row.left + 2, (row.top + row.bottom) / 2};
  POINT below{row.left, row.bottom};
  ClientToScreen(window_, &below);
  menu_anchor_ = below;
  TreeNotification note;
  note.code = kNmRClick;
  Notify(note);
  pointer_.reset();
  menu_anchor_.reset();
  return true;
}

}  // namespace tabulon::win32
