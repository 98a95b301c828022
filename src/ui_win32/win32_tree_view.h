// The tree pane: a SysTreeView32 control behind the tree port.
#ifndef TABULON_UI_WIN32_WIN32_TREE_VIEW_H_
#define TABULON_UI_WIN32_WIN32_TREE_VIEW_H_

#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "platform/tree_view.h"
#include "ui_win32/windows_api.h"

namespace tabulon::win32 {

class Win32TreeView : public TreeView {
 public:
  // Creates the control as a child of `parent` and gives it the image list.
  Win32TreeView(HWND parent, HINSTANCE instance, RECT bounds,
                HIMAGELIST images);

  HWND Handle() const { return window_; }

  // WM_NOTIFY from the control: passes the codes the logic handles to the
  // sink, and returns what the window procedure returns.
  LRESULT OnNotify(const NMHDR& header);

  TreeItem InsertItem(TreeItem parent, InsertPosition position,
                      std::string_view text, int image,
                      int selected_image) override;
  TreeItem InsertItemAfter(TreeItem parent, TreeItem after,
                           std::string_view text, int image,
                           int selected_image) override;
  void DeleteItem(TreeItem item) override;
  std::string GetText(TreeItem item) const override;
  int GetImage(TreeItem item) const override;
  void SetImages(TreeItem item, int image, int selected_image) override;
  std::uint32_t GetParam(TreeItem item) const override;
  void SetParam(TreeItem item, std::uint32_t param) override;
  TreeItem GetNextItem(TreeItem item, Relation relation) const override;
  void Expand(TreeItem item, ExpandAction action) override;
  void SelectItem(TreeItem item) override;
  TreeItem GetSelection() const override;
  TreeItem HitTest(Point client_point) const override;
  Point CursorPosition() const override;

  // Shift+F10 or the Menu key: the handlers see a right click on the
  // selected node, whose menu opens below it rather than at a pointer that
  // may be anywhere. False without a selection.
  bool OpenKeyboardMenu();
  // Where the node menu opens on the screen while the keyboard opens it.
  std::optional<POINT> MenuAnchor() const { return menu_anchor_; }

  // The label of the drive at a root, read when the pointer rests on its
  // node: the node's tooltip.
  void SetDriveLabels(std::function<std::string(const std::string&)> labels) {
    drive_labels_ = std::move(labels);
  }

 private:
  bool GetItem(TreeItem item, UINT mask, TVITEMW& out) const;
  void FillDriveTip(NMTVGETINFOTIPW& tip) const;
  TreeItem Insert(TreeItem parent, HTREEITEM after, std::string_view text,
                  int image, int selected_image);

  HWND window_ = nullptr;
  // While the keyboard opens the node menu: the point the handlers take
  // for the pointer's, in the client area, and the menu's on the screen.
  std::optional<POINT> pointer_;
  std::optional<POINT> menu_anchor_;
  std::function<std::string(const std::string&)> drive_labels_;
};

}  // namespace tabulon::win32

#endif  // TABULON_UI_WIN32_WIN32_TREE_VIEW_H_
