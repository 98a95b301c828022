// A tree control held in memory, for tests and headless use. Rows are
// kRowHeight pixels high, so a test can click an item by position.
#ifndef TABULON_PLATFORM_MEMORY_MEMORY_TREE_VIEW_H_
#define TABULON_PLATFORM_MEMORY_MEMORY_TREE_VIEW_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/tree_view.h"

namespace tabulon {

class MemoryTreeView : public TreeView {
 public:
  static constexpr int kRowHeight = 16;

  MemoryTreeView();
  ~MemoryTreeView() override;

  TreeItem InsertItem(TreeItem parent, InsertPosition position,
                      std::string_view text, int image,
                      int selected_image) override;
  TreeItem InsertItemAfter(TreeItem parent, TreeItem after,
                           std::string_view text, int image,
                           int selected_image) override;
  void DeleteItem(TreeItem item) override;

  // Unknown handles read as an empty text, image -1 and parameter 0.
  std::string GetText(TreeItem item) const override;
  int GetImage(TreeItem item) const override;
  void SetImages(TreeItem item, int image, int selected_image) override;
  std::uint32_t GetParam(TreeItem item) const override;
  void SetParam(TreeItem item, std::uint32_t param) override;

  // kChild of kNullItem is the first top-level item, as on the platform.
  TreeItem GetNextItem(TreeItem item, Relation relation) const override;

  void Expand(TreeItem item, ExpandAction action) override;

  // Like the platform control, selecting an item opens its ancestors so
  // that it shows.
  void SelectItem(TreeItem item) override;
  TreeItem GetSelection() const override;

  // What the logic never asks, for tests to check what it did.
  int GetSelectedImage(TreeItem item) const;
  bool IsExpanded(TreeItem item) const;

  TreeItem HitTest(Point client_point) const override;
  Point CursorPosition() const override { return cursor_; }

  // For tests.
  void SetCursor(Point point) { cursor_ = point; }
  // The centre of the item's row, or nothing when the item does not show.
  std::optional<Point> PointOf(TreeItem item) const;
  // Items shown, top to bottom.
  std::vector<TreeItem> VisibleItems() const;
  std::vector<TreeItem> Children(TreeItem item) const;
  std::size_t ItemCount() const { return nodes_.size() - deleted_; }
  int InsertCalls() const { return insert_calls_; }
  int ExpandCalls() const { return expand_calls_; }
  int SetImagesCalls() const { return set_images_calls_; }

 private:
  struct Node {
    std::string text;
    std::string key;  // its place among sorted siblings
    int image = 0;
    int selected_image = 0;
    std::uint32_t param = 0;
    TreeItem parent = kNullItem;
    TreeItem next_sibling = kNullItem;
    std::vector<TreeItem> children;
    bool expanded = false;
    bool deleted = false;  // its handle is never given again
  };

  // Links the new node `handle` into `siblings` before `at`.
  void Link(std::vector<TreeItem>& siblings, std::vector<TreeItem>::iterator at,
            TreeItem handle);
  Node* Find(TreeItem item);
  const Node* Find(TreeItem item) const;
  const std::vector<TreeItem>& ChildList(TreeItem parent) const;
  bool IsAncestor(TreeItem ancestor, TreeItem item) const;

  std::vector<Node> nodes_;  // handle h lives at nodes_[h - 1]
  std::vector<TreeItem> top_level_;
  TreeItem selection_ = kNullItem;
  Point cursor_;
  std::size_t deleted_ = 0;
  int insert_calls_ = 0;
  int expand_calls_ = 0;
  int set_images_calls_ = 0;
};

}  // namespace tabulon

#endif  // TABULON_PLATFORM_MEMORY_MEMORY_TREE_VIEW_H_
