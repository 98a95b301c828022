#include "platform/memory/memory_tree_view.h"

#include <algorithm>

#include "text/name_order.h"

namespace tabulon {

MemoryTreeView::MemoryTreeView() = default;
MemoryTreeView::~MemoryTreeView() = default;

MemoryTreeView::Node* MemoryTreeView::Find(TreeItem item) {
  if (item == kNullItem || item > nodes_.size()) return nullptr;
  Node* node = &nodes_[item - 1];
  return node->deleted ? nullptr : node;
}

const MemoryTreeView::Node* MemoryTreeView::Find(TreeItem item) const {
  if (item == kNullItem || item > nodes_.size()) return nullptr;
  const Node* node = &nodes_[item - 1];
  return node->deleted ? nullptr : node;
}

void MemoryTreeView::Link(std::vector<TreeItem>& siblings,
                          std::vector<TreeItem>::iterator at, TreeItem handle) {
  nodes_[handle - 1].next_sibling = at == siblings.end() ? kNullItem : *at;
  if (at != siblings.begin()) nodes_[*(at - 1) - 1].next_sibling = handle;
  siblings.insert(at, handle);
}

const std::vector<TreeItem>& MemoryTreeView::ChildList(TreeItem parent) const {
  // Static, because the function returns a reference that must outlive the call.
  static const std::vector<TreeItem> kNone;
  if (parent == kNullItem) return top_level_;
  const Node* node = Find(parent);
  return node ? node->children : kNone;
}

TreeItem MemoryTreeView::InsertItem(TreeItem parent, InsertPosition position,
                                    std::string_view text, int image,
                                    int selected_image) {
  ++insert_calls_;
  if (parent != kNullItem && !Find(parent)) return kNullItem;
  Node node;
  node.text = std::string(text);
  if (position == InsertPosition::kSort) node.key = UserNameOrder().Key(text);
  node.image = image;
  node.selected_image = selected_image;
  node.parent = parent;
  nodes_.push_back(std::move(node));
  TreeItem handle = nodes_.size();
  // Looked up again: the push may have moved the parent.
  std::vector<TreeItem>& siblings =
      parent == kNullItem ? top_level_ : nodes_[parent - 1].children;
  auto at = siblings.end();
  const Node& added = nodes_[handle - 1];
  auto before = [&](TreeItem sibling) {
    const Node& other = nodes_[sibling - 1];
    return CompareKeyed(added.key, added.text, other.key, other.text) < 0;
  };
  if (position == InsertPosition::kSort && !siblings.empty() &&
      before(siblings.back())) {
    // Checking the end first keeps names that arrive in order cheap.
    at = std::upper_bound(
        siblings.begin(), siblings.end(), handle,
        [&](TreeItem, TreeItem sibling) { return before(sibling); });
  }
  Link(siblings, at, handle);
  return handle;
}

TreeItem MemoryTreeView::InsertItemAfter(TreeItem parent, TreeItem after,
                                         std::string_view text, int image,
                                         int selected_image) {
  ++insert_calls_;
  if (parent != kNullItem && !Find(parent)) return kNullItem;
  {
    const std::vector<TreeItem>& siblings = ChildList(parent);
    if (after != kNullItem &&
        std::find(siblings.begin(), siblings.end(), after) == siblings.end()) {
      return kNullItem;
    }
  }
  Node node;
  node.text = std::string(text);
  node.image = image;
  node.selected_image = selected_image;
  node.parent = parent;
  nodes_.push_back(std::move(node));
  const TreeItem handle = nodes_.size();
  std::vector<TreeItem>& siblings =
      parent == kNullItem ? top_level_ : nodes_[parent - 1].children;
  auto at = after == kNullItem
                ? siblings.begin()
                : std::find(siblings.begin(), siblings.end(), after) + 1;
  Link(siblings, at, handle);
  return handle;
}

void MemoryTreeView::DeleteItem(TreeItem item) {
  Node* node = Find(item);
  if (!node) return;
  std::vector<TreeItem>& siblings = node->parent == kNullItem
                                        ? top_level_
                                        : nodes_[node->parent - 1].children;
  auto at = std::find(siblings.begin(), siblings.end(), item);
  if (at != siblings.begin())
    nodes_[*(at - 1) - 1].next_sibling = node->next_sibling;
  siblings.erase(at);
  std::vector<TreeItem> pending{item};
  while (!pending.empty()) {
    Node& gone = nodes_[pending.back() - 1];
    pending.pop_back();
    pending.insert(pending.end(), gone.children.begin(), gone.children.end());
    gone = Node{};
    gone.deleted = true;
    ++deleted_;
  }
}

std::string MemoryTreeView::GetText(TreeItem item) const {
  const Node* node = Find(item);
  return node ? node->text : std::string();
}

int MemoryTreeView::GetImage(TreeItem item) const {
  const Node* node = Find(item);
  return node ? node->image : -1;
}

int MemoryTreeView::GetSelectedImage(TreeItem item) const {
  const Node* node = Find(item);
  return node ? node->selected_image : -1;
}

void MemoryTreeView::SetImages(TreeItem item, int image, int selected_image) {
  ++set_images_calls_;
  if (Node* node = Find(item)) {
    node->image = image;
    node->selected_image = selected_image;
  }
}

std::uint32_t MemoryTreeView::GetParam(TreeItem item) const {
  const Node* node = Find(item);
  return node ? node->param : 0;
}

void MemoryTreeView::SetParam(TreeItem item, std::uint32_t param) {
  if (Node* node = Find(item)) node->param = param;
}

TreeItem MemoryTreeView::GetNextItem(TreeItem item, Relation relation) const {
  switch (relation) {
    case Relation::kChild: {
      // For kNullItem this is the top-level list, so asking for its child gives the first item of
      // the tree.
      const auto& children = ChildList(item);
      return children.empty() ? kNullItem : children.front();
    }
    case Relation::kParent: {
      const Node* node = Find(item);
      return node ? node->parent : kNullItem;
    }
    case Relation::kNext: {
      const Node* node = Find(item);
      return node ? node->next_sibling : kNullItem;
    }
  }
  return kNullItem;
}

// Climbs from the item through its parents; an item is not its own ancestor.
bool MemoryTreeView::IsAncestor(TreeItem ancestor, TreeItem item) const {
  for (const Node* node = Find(item); node; node = Find(node->parent)) {
    if (node->parent == ancestor) return true;
  }
  return false;
}

void MemoryTreeView::Expand(TreeItem item, ExpandAction action) {
  ++expand_calls_;
  Node* node = Find(item);
  // An item without children has nothing to open, so its state stays as it is, even for a toggle.
  if (!node || node->children.empty()) return;
  bool open = action == ExpandAction::kExpand ||
              (action == ExpandAction::kToggle && !node->expanded);
  node->expanded = open;
  if (!open && selection_ != kNullItem && IsAncestor(item, selection_)) {
    // A hidden item cannot stay selected.
    SelectItem(item);
  }
}

bool MemoryTreeView::IsExpanded(TreeItem item) const {
  const Node* node = Find(item);
  return node && node->expanded;
}

void MemoryTreeView::SelectItem(TreeItem item) {
  if (item != kNullItem && !Find(item)) return;
  // Opens the parents so that the item has a row, even when it is already selected. The item
  // itself is not opened, which lets Expand call this on an item it has just closed.
  for (Node* node = Find(item); node; node = Find(node->parent)) {
    if (Node* parent = Find(node->parent)) parent->expanded = true;
  }
  if (item == selection_) return;
  // Set before the notice goes out, so GetSelection already gives the new item to code that reacts
  // to it.
  selection_ = item;
  Notify({kTvnSelChanged, item});
}

TreeItem MemoryTreeView::GetSelection() const { return selection_; }

std::vector<TreeItem> MemoryTreeView::VisibleItems() const {
  std::vector<TreeItem> rows;
  // Depth first with an explicit stack, so deep trees cost no recursion.
  std::vector<TreeItem> pending(top_level_.rbegin(), top_level_.rend());
  while (!pending.empty()) {
    TreeItem item = pending.back();
    pending.pop_back();
    rows.push_back(item);
    const Node& node = nodes_[item - 1];
    if (node.expanded) {
      // Pushed in reverse so that the first child is popped next. With A and B at the top and C
      // inside an open A, the rows are A, C, B.
      pending.insert(pending.end(), node.children.rbegin(),
                     node.children.rend());
    }
  }
  return rows;
}

std::vector<TreeItem> MemoryTreeView::Children(TreeItem item) const {
  return ChildList(item);
}

TreeItem MemoryTreeView::HitTest(Point client_point) const {
  // Division rounds toward zero, so without this test a point just above the tree would hit the
  // first row.
  if (client_point.x < 0 || client_point.y < 0) return kNullItem;
  auto rows = VisibleItems();
  auto row = static_cast<std::size_t>(client_point.y / kRowHeight);
  return row < rows.size() ? rows[row] : kNullItem;
}

// Gives a point at half the height of the item's row, which HitTest maps back to the same item;
// nothing for an item inside a closed parent.
std::optional<Point> MemoryTreeView::PointOf(TreeItem item) const {
  auto rows = VisibleItems();
  auto it = std::find(rows.begin(), rows.end(), item);
  if (it == rows.end()) return std::nullopt;
  int row = static_cast<int>(it - rows.begin());
  return Point{8, row * kRowHeight + kRowHeight / 2};
}

}  // namespace tabulon
