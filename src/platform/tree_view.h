// The tree control as the logic sees it: items addressed by handle, each with
// a text, an image pair and a 32-bit parameter, navigated by relation.
#ifndef TABULON_PLATFORM_TREE_VIEW_H_
#define TABULON_PLATFORM_TREE_VIEW_H_

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace tabulon {

// Opaque item handle; 0 is the null handle.
using TreeItem = std::uintptr_t;
inline constexpr TreeItem kNullItem = 0;

// Where a new item goes among its siblings.
enum class InsertPosition { kLast, kSort };

// TVM_GETNEXTITEM relations, with their platform values.
enum class Relation : std::uint32_t { kNext = 1, kChild = 4, kParent = 3 };

// TVM_EXPAND actions, with their platform values.
enum class ExpandAction : std::uint32_t {
  kCollapse = 1,
  kExpand = 2,
  kToggle = 3
};

struct Point {
  int x = 0;
  int y = 0;
};

// Notification codes a tree sends to its owner.
inline constexpr int kTvnSelChanged = -402;
inline constexpr int kNmClick = -2;
inline constexpr int kNmRClick = -5;

struct TreeNotification {
  int code = 0;
  TreeItem item_new = kNullItem;  // for kTvnSelChanged
};

class TreeView {
 public:
  using NotificationSink = std::function<void(const TreeNotification&)>;

  virtual ~TreeView() = default;

  // Returns the new item. kSort places it among its siblings in the
  // case-insensitive order of their texts. A new item's parameter is 0.
  virtual TreeItem InsertItem(TreeItem parent, InsertPosition position,
                              std::string_view text, int image,
                              int selected_image) = 0;
  // The root level is addressed with parent kNullItem.
  // Puts the new item right after the sibling `after`, or first among the
  // parent's children when `after` is kNullItem.
  virtual TreeItem InsertItemAfter(TreeItem parent, TreeItem after,
                                   std::string_view text, int image,
                                   int selected_image) = 0;
  // Removes the item and everything below it; their handles die with them.
  // The selection must not lie inside it.
  virtual void DeleteItem(TreeItem item) = 0;

  virtual std::string GetText(TreeItem item) const = 0;
  virtual int GetImage(TreeItem item) const = 0;
  virtual void SetImages(TreeItem item, int image, int selected_image) = 0;
  virtual std::uint32_t GetParam(TreeItem item) const = 0;
  virtual void SetParam(TreeItem item, std::uint32_t param) = 0;

  // kNullItem when there is no such item.
  virtual TreeItem GetNextItem(TreeItem item, Relation relation) const = 0;

  // Does nothing for kNullItem or an item without children. Collapsing an
  // item whose descendant is selected moves the selection to the item and
  // reports it through the sink before returning.
  virtual void Expand(TreeItem item, ExpandAction action) = 0;

  // Makes the item the selection; a change is reported through the sink
  // before returning.
  virtual void SelectItem(TreeItem item) = 0;
  virtual TreeItem GetSelection() const = 0;

  // The item at a point in the tree's client coordinates, or kNullItem.
  virtual TreeItem HitTest(Point client_point) const = 0;
  // Where the pointer stands now, in the tree's client coordinates.
  virtual Point CursorPosition() const = 0;

  void SetNotificationSink(NotificationSink sink) { sink_ = std::move(sink); }

 protected:
  void Notify(const TreeNotification& notification) const {
    if (sink_) sink_(notification);
  }

 private:
  NotificationSink sink_;
};

}  // namespace tabulon

#endif  // TABULON_PLATFORM_TREE_VIEW_H_
