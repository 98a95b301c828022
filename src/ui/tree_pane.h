// The tree pane: the folder tree drawn by a QTreeWidget.
#ifndef TABULON_UI_TREE_PANE_H_
#define TABULON_UI_TREE_PANE_H_

#include <QIcon>
#include <QTimer>
#include <QTreeWidget>
#include <functional>
#include <map>
#include <optional>
#include <unordered_map>
#include <utility>

#include "platform/tree_view.h"

namespace tabulon::ui {

class TreePane : public QTreeWidget, public TreeView {
  Q_OBJECT

 public:
  explicit TreePane(QWidget* parent = nullptr);
  ~TreePane() override;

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

  // A drive node's tooltip, `label(text)`, asked for when the pointer rests
  // on the node, so no drive is read before then.
  void SetDriveLabels(std::function<std::string(const std::string&)> label);
  // The tooltip the node shows; empty for none.
  std::string ToolTipOf(TreeItem item) const;

  // What the logic never asks, for tests to check what it did.
  int GetSelectedImage(TreeItem item) const;
  bool IsExpanded(TreeItem item) const;

  // For callers that hold the widget item.
  static TreeItem Handle(const QTreeWidgetItem* item);
  static QTreeWidgetItem* Item(TreeItem handle);
  // The visible row of an item, in viewport coordinates.
  QRect RowRect(TreeItem item) const;
  // While a walk fills the tree: its column is sized at most once a second
  // and once when the walk ends, the folders it opens are laid out
  // together at the next look, not one by one, and the rows it reaches
  // below the bottom of the view wait outside it until the walk ends.
  void SetWalking(bool walking);
  // Set while the keyboard asks for the node menu: the global point below
  // the selected node's label, where the menu opens.
  std::optional<QPoint> MenuAnchor() const { return menu_anchor_; }

 protected:
  bool event(QEvent* event) override;
  bool viewportEvent(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  QItemSelectionModel::SelectionFlags selectionCommand(
      const QModelIndex& index, const QEvent* event) const override;
  void drawBranches(QPainter* painter, const QRect& rect,
                    const QModelIndex& index) const override;

 private:
  std::function<std::string(const std::string&)> drive_label_;
  const QIcon& IconFor(int image, int selected_image);
  // A node not yet in the tree.
  void ShowTopText(QTreeWidgetItem& item);
  QTreeWidgetItem* NewNode(std::string_view text, int image,
                           int selected_image);
  int SortedInsertIndex(QTreeWidgetItem* parent,
                        const QTreeWidgetItem* item) const;
  template <typename SiblingAt>
  int SortedIndex(int count, SiblingAt sibling_at,
                  const QTreeWidgetItem* item) const;
  // Adds the children that wait beside the model to their parent.
  void AttachPending() const;
  // During a walk, takes the node and its later siblings out of the view
  // if its row is below the bottom.
  void HoldFrom(QTreeWidgetItem* node) const;
  // Puts every held node back, opened as the walk left it.
  void AttachHeld() const;
  // The names shown changed: the column is sized at the next turn of
  // events, or within a second during a walk.
  void WidthChanged();

  QTimer width_timer_;
  bool walking_ = false;
  std::map<std::pair<int, int>, QIcon> icons_;
  // Where the mouse event being handled happened; the pointer's position
  // for the handlers while it runs.
  std::optional<QPoint> event_position_;
  std::optional<QPoint> menu_anchor_;
  // New first children of one folder, in order, not yet in the model.
  struct PendingChildren {
    QTreeWidgetItem* parent = nullptr;
    QList<QTreeWidgetItem*> items;
  };
  mutable PendingChildren pending_;
  // The last children a walk holds outside the view, by their parent.
  mutable std::unordered_map<const QTreeWidgetItem*, QTreeWidgetItem*> held_;
};

}  // namespace tabulon::ui

#endif  // TABULON_UI_TREE_PANE_H_
