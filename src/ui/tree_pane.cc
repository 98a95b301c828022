#include "ui/tree_pane.h"

#include <QApplication>
#include <QCursor>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <algorithm>
#include <utility>
#include <vector>

#include "text/name_order.h"
#include "tree/folder_tree.h"
#include "ui/pictures.h"

namespace tabulon::ui {
namespace {

// A node keeps what the view does not draw outside the model, so that
// changing it costs the view nothing: the text's bytes as the directory gave
// them, the image pair and the 32-bit parameter.
class Node : public QTreeWidgetItem {
 public:
  QByteArray bytes;
  std::string key;  // its place among sorted siblings
  int image = 0;
  int selected_image = 0;
  std::uint32_t param = 0;
  // Where it was last found among its siblings: a walk asks for each
  // node's next sibling in turn, and a search from the first would make a
  // folder of thousands quadratic.
  int index_hint : 30 = -1;
  // The last of its children wait outside the view (see HeldChildren).
  unsigned holding : 1 = 0;
  // Opened while it was outside the view or its last children were.
  unsigned open : 1 = 0;
};

// The last children of a folder, from the first whose row a walk found
// below the bottom of the view, kept out of it until the walk ends: the
// view lays out every row it holds at each look, so a walk that gave it
// every row would lay out the whole tree each time it lets events in. The
// walk fills them out here, where a change costs the view nothing.
class HeldChildren : public QTreeWidgetItem {
 public:
  static constexpr int kType = QTreeWidgetItem::UserType + 1;
  explicit HeldChildren(QTreeWidgetItem* holder)
      : QTreeWidgetItem(kType), holder(holder) {}
  QTreeWidgetItem* holder;
};

Node* AsNode(TreeItem handle) {
  return static_cast<Node*>(reinterpret_cast<QTreeWidgetItem*>(handle));
}

Node* AsNode(QTreeWidgetItem* item) { return static_cast<Node*>(item); }

// Puts the item at `index` among the children of `parent` (the top level
// when null).
void PlaceItem(QTreeWidget& tree, QTreeWidgetItem* parent, int index,
               QTreeWidgetItem* item) {
  if (parent) {
    parent->insertChild(index, item);
  } else {
    tree.insertTopLevelItem(index, item);
  }
}

// Whether the view's own open state of a node is not the one that counts:
// it is outside the view, or its children are.
bool OpenedApart(const Node* node) {
  return node->treeWidget() == nullptr || node->holding;
}

// The parent as the logic sees it: a held child's is the one it waits for.
QTreeWidgetItem* ParentOf(const QTreeWidgetItem* item) {
  QTreeWidgetItem* parent = item->parent();
  if (parent && parent->type() == HeldChildren::kType) {
    return static_cast<HeldChildren*>(parent)->holder;
  }
  return parent;
}

constexpr int kIconSize = 16;
constexpr int kIndentation = 19;
// How often a walk sizes the column: each sizing measures up to a thousand
// rows, and a walk lets events in every tenth of a second.
constexpr int kWalkWidthEvery = 1000;

// Rows of even height, so the dotted lines of neighbouring rows join up; the
// selection highlights the label alone, as a tree of folders does, not the
// lines, the picture or the width of the widest name.
class NodeDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QSize sizeHint(const QStyleOptionViewItem& option,
                 const QModelIndex& index) const override {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setHeight(std::max(size.height(), kIconSize + 2));
    if (size.height() % 2 != 0) size.setHeight(size.height() + 1);
    return size;
  }

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    QStyleOptionViewItem item(option);
    initStyleOption(&item, index);
    const QWidget* widget = item.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    const bool selected = item.state & QStyle::State_Selected;
    const QRect icon_rect =
        style->subElementRect(QStyle::SE_ItemViewItemDecoration, &item, widget);
    const QRect text_rect =
        style->subElementRect(QStyle::SE_ItemViewItemText, &item, widget);
    item.icon.paint(painter, icon_rect, item.decorationAlignment,
                    selected ? QIcon::Selected : QIcon::Normal);

    const int margin =
        style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    QRect label(text_rect.left(), text_rect.top(),
                item.fontMetrics.horizontalAdvance(item.text) + 2 * margin,
                text_rect.height());
    label = label.intersected(text_rect.adjusted(0, 0, margin, 0));
    const QPalette::ColorGroup group = item.state & QStyle::State_Enabled
                                           ? QPalette::Normal
                                           : QPalette::Disabled;
    if (selected) {
      painter->fillRect(label, item.palette.brush(group, QPalette::Highlight));
    }
    painter->save();
    painter->setFont(item.font);
    painter->setPen(item.palette.color(
        group, selected ? QPalette::HighlightedText : QPalette::Text));
    painter->drawText(label.adjusted(margin, 0, -margin, 0),
                      Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                      item.text);
    painter->restore();
    if (item.state & QStyle::State_HasFocus) {
      QStyleOptionFocusRect focus;
      focus.QStyleOption::operator=(item);
      focus.rect = label;
      focus.state |= QStyle::State_KeyboardFocusChange;
      focus.backgroundColor = item.palette.color(
          group, selected ? QPalette::Highlight : QPalette::Base);
      style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, widget);
    }
  }
};

void DottedVertical(QPainter& painter, int x, int top, int bottom) {
  for (int y = top; y <= bottom; ++y) {
    if (y % 2 == 0) painter.fillRect(x, y, 1, 1, painter.pen().color());
  }
}

void DottedHorizontal(QPainter& painter, int y, int left, int right) {
  for (int x = left; x <= right; ++x) {
    if ((x + y) % 2 == 0) painter.fillRect(x, y, 1, 1, painter.pen().color());
  }
}

// Lines between nodes and no expand buttons: the tree opens by clicks.
class LinedTree {
 public:
  static void Draw(const QTreeWidget& tree, QPainter* painter,
                   const QRect& rect, QTreeWidgetItem* item) {
    const int indent = tree.indentation();
    if (rect.width() < indent) return;
    painter->save();
    painter->setPen(QColor(128, 128, 128));
    const int top = rect.top();
    const int bottom = rect.bottom();
    // Row-relative parity keeps the dots aligned across rows and scrolling.
    const int mid_y = top + rect.height() / 2;
    int column_right = rect.right();
    // The item's own elbow, then one column for each ancestor whose line
    // goes on below it.
    QTreeWidgetItem* node = item;
    bool own = true;
    while (node && node->parent() && column_right - indent + 1 >= rect.left()) {
      const int x = column_right - indent + 1 + indent / 2;
      QTreeWidgetItem* parent = node->parent();
      // Held children come after all the others.
      const bool has_next =
          parent->indexOfChild(node) < parent->childCount() - 1 ||
          static_cast<Node*>(parent)->holding;
      if (own) {
        DottedVertical(*painter, x, top, has_next ? bottom : mid_y);
        DottedHorizontal(*painter, mid_y, x, column_right);
        own = false;
      } else if (has_next) {
        DottedVertical(*painter, x, top, bottom);
      }
      node = parent;
      column_right -= indent;
    }
    painter->restore();
  }
};

}  // namespace

TreePane::TreePane(QWidget* parent) : QTreeWidget(parent) {
  LoadPictures();
  setColumnCount(1);
  setHeaderHidden(true);
  header()->setStretchLastSection(false);
  // Sized to the names once after a batch of changes; sizing on every
  // change would make loading a large folder quadratic.
  header()->setSectionResizeMode(0, QHeaderView::Fixed);
  width_timer_.setSingleShot(true);
  width_timer_.setInterval(0);
  connect(&width_timer_, &QTimer::timeout, this,
          [this] { header()->resizeSection(0, sizeHintForColumn(0)); });
  connect(this, &QTreeWidget::itemExpanded, this, [this] { WidthChanged(); });
  connect(this, &QTreeWidget::itemCollapsed, this, [this] { WidthChanged(); });
  setRootIsDecorated(false);
  setItemsExpandable(true);  // for the keyboard; the mouse is ours
  setExpandsOnDoubleClick(false);
  setAnimated(false);
  setIndentation(kIndentation);
  setIconSize(QSize(kIconSize, kIconSize));
  setUniformRowHeights(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setContextMenuPolicy(Qt::PreventContextMenu);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  setItemDelegate(new NodeDelegate(this));
  // The delegate draws the one highlight; the row and its lines stay plain.
  setSelectionBehavior(QAbstractItemView::SelectItems);

  connect(this, &QTreeWidget::currentItemChanged, this,
          [this](QTreeWidgetItem* current, QTreeWidgetItem*) {
            if (current) Notify({kTvnSelChanged, Handle(current)});
          });
}

TreePane::~TreePane() {
  qDeleteAll(pending_.items);
  for (const auto& [parent, held] : held_) delete held;
}

TreeItem TreePane::Handle(const QTreeWidgetItem* item) {
  return reinterpret_cast<TreeItem>(item);
}

QTreeWidgetItem* TreePane::Item(TreeItem handle) {
  return reinterpret_cast<QTreeWidgetItem*>(handle);
}

const QIcon& TreePane::IconFor(int image, int selected_image) {
  auto [it, added] = icons_.try_emplace({image, selected_image});
  if (added) {
    // The selected picture shows while the node is the selection.
    it->second.addFile(NodePicturePath(image), QSize(), QIcon::Normal);
    it->second.addFile(NodePicturePath(selected_image), QSize(),
                       QIcon::Selected);
  }
  return it->second;
}

template <typename SiblingAt>
int TreePane::SortedIndex(int count, SiblingAt sibling_at,
                          const QTreeWidgetItem* item) const {
  // Siblings inserted this way are in order, so a binary search finds the
  // place after every sibling that does not sort after the new one.
  const Node* added = static_cast<const Node*>(item);
  const std::string_view bytes(added->bytes.constData(),
                               static_cast<std::size_t>(added->bytes.size()));
  int low = 0;
  int high = count;
  while (low < high) {
    const int mid = low + (high - low) / 2;
    const Node* sibling = static_cast<const Node*>(sibling_at(mid));
    const int order = CompareKeyed(
        sibling->key,
        std::string_view(sibling->bytes.constData(),
                         static_cast<std::size_t>(sibling->bytes.size())),
        added->key, bytes);
    if (order <= 0) {
      low = mid + 1;
    } else {
      high = mid;
    }
  }
  return low;
}

int TreePane::SortedInsertIndex(QTreeWidgetItem* parent,
                                const QTreeWidgetItem* item) const {
  return SortedIndex(
      parent ? parent->childCount() : topLevelItemCount(),
      [&](int i) { return parent ? parent->child(i) : topLevelItem(i); }, item);
}

void TreePane::AttachPending() const {
  if (pending_.items.isEmpty()) {
    pending_.parent = nullptr;
    return;
  }
  QTreeWidgetItem* parent = pending_.parent;
  const QList<QTreeWidgetItem*> items = std::exchange(pending_.items, {});
  pending_.parent = nullptr;
  if (walking_ && parent->treeWidget()) HoldFrom(parent);
  // Appended, so the model need not move any index it keeps. Outside the
  // view this costs the view nothing.
  parent->addChildren(items);
}

void TreePane::HoldFrom(QTreeWidgetItem* node) const {
  QTreeWidgetItem* parent = node->parent();
  if (!parent || AsNode(parent)->holding) return;
  // A walk goes down the rows in order: from a row below the bottom on,
  // the rows it fills would not show.
  const QRect row = visualItemRect(node);
  if (!row.isValid() || row.top() < viewport()->height()) return;
  const int from = parent->indexOfChild(node);
  // The selection stays in the view.
  for (QTreeWidgetItem* up = currentItem(); up; up = up->parent()) {
    if (up->parent() == parent && parent->indexOfChild(up) >= from) return;
  }
  auto* held = new HeldChildren(parent);
  QList<QTreeWidgetItem*> last;
  for (int i = parent->childCount() - 1; i >= from; --i) {
    QTreeWidgetItem* child = parent->child(i);
    // What was open there opens again when it comes back.
    std::vector<QTreeWidgetItem*> stack = {child};
    while (!stack.empty()) {
      QTreeWidgetItem* item = stack.back();
      stack.pop_back();
      if (item->childCount() == 0) continue;
      AsNode(item)->open = item->isExpanded();
      for (int c = 0; c < item->childCount(); ++c) {
        stack.push_back(item->child(c));
      }
    }
    last.prepend(parent->takeChild(i));
  }
  held->addChildren(last);
  Node* holder = AsNode(parent);
  holder->open = parent->isExpanded();
  holder->holding = 1;
  held_.emplace(parent, held);
}

void TreePane::AttachHeld() const {
  AttachPending();
  if (held_.empty()) return;
  // All at once, so the view lays them out once.
  const_cast<TreePane*>(this)->scheduleDelayedItemsLayout();
  for (const auto& [parent, held] : std::exchange(held_, {})) {
    Node* holder = AsNode(const_cast<QTreeWidgetItem*>(parent));
    holder->holding = 0;
    const QList<QTreeWidgetItem*> last = held->takeChildren();
    delete held;
    holder->addChildren(last);
    holder->setExpanded(holder->open);
    holder->open = 0;
    // Opened as the walk left them, each after its parent.
    std::vector<QTreeWidgetItem*> stack(last.rbegin(), last.rend());
    while (!stack.empty()) {
      Node* node = AsNode(stack.back());
      stack.pop_back();
      if (node->open) {
        node->open = 0;
        node->setExpanded(true);
      }
      for (int i = node->childCount() - 1; i >= 0; --i) {
        stack.push_back(node->child(i));
      }
    }
  }
}

bool TreePane::event(QEvent* event) {
  AttachPending();
  return QTreeWidget::event(event);
}

void TreePane::SetDriveLabels(
    std::function<std::string(const std::string&)> label) {
  drive_label_ = std::move(label);
}

std::string TreePane::ToolTipOf(TreeItem item) const {
  const QTreeWidgetItem* node = Item(item);
  if (!drive_label_ || node == nullptr || node->parent() == nullptr ||
      node->parent()->parent() != nullptr) {
    return "";
  }
  // Only a drive's text ends in a separator.
  const std::string text = GetText(item);
  if (text.empty() || text.back() != '/') return "";
  return drive_label_(text);
}

bool TreePane::viewportEvent(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(event);
    const QTreeWidgetItem* node = itemAt(help->pos());
    const std::string tip = node ? ToolTipOf(Handle(node)) : "";
    if (tip.empty()) {
      QToolTip::hideText();
    } else {
      QToolTip::showText(help->globalPos(), QString::fromStdString(tip),
                         viewport(), visualItemRect(node));
    }
    return true;
  }
  // Grown, the view may show rows held below it.
  if (walking_ && event->type() == QEvent::Resize) AttachHeld();
  AttachPending();
  // The selection in view stays in view when the view gets smaller: the
  // window manager's own size for a new window, or the horizontal scroll
  // bar that a wider column brings, would leave it half hidden.
  QTreeWidgetItem* current = currentItem();
  const auto in_view = [this](QTreeWidgetItem* item, int height) {
    const QRect row = visualItemRect(item);
    return row.top() >= 0 && row.bottom() < height;
  };
  const bool keep =
      event->type() == QEvent::Resize && current != nullptr && !walking_ &&
      in_view(current, static_cast<QResizeEvent*>(event)->oldSize().height());
  const bool handled = QTreeWidget::viewportEvent(event);
  if (keep && !in_view(current, viewport()->height())) scrollToItem(current);
  return handled;
}

QTreeWidgetItem* TreePane::NewNode(std::string_view text, int image,
                                   int selected_image) {
  const QByteArray bytes(text.data(), static_cast<qsizetype>(text.size()));
  auto* item = new Node();
  item->setText(0, QString::fromUtf8(bytes));
  item->bytes = bytes;
  item->image = image;
  item->selected_image = selected_image;
  item->setIcon(0, IconFor(image, selected_image));
  return item;
}

// The top nodes' names are the program's own words, shown in the user's
// language; GetText keeps the names the tree was given.
void TreePane::ShowTopText(QTreeWidgetItem& item) {
  const QByteArray& bytes = AsNode(&item)->bytes;
  if (bytes == kRootText) {
    item.setText(0, tr("My Computer"));
  } else if (bytes == kCatalogsText) {
    item.setText(0, tr("Catalogs"));
  }
}

TreeItem TreePane::InsertItem(TreeItem parent, InsertPosition position,
                              std::string_view text, int image,
                              int selected_image) {
  Node* item = AsNode(NewNode(text, image, selected_image));
  if (position == InsertPosition::kSort) item->key = UserNameOrder().Key(text);
  QTreeWidgetItem* parent_item = Item(parent);
  if (!parent_item) ShowTopText(*item);
  if (parent_item && AsNode(parent_item)->holding) AttachHeld();
  if (pending_.parent != parent_item) AttachPending();
  if (position == InsertPosition::kSort && parent_item &&
      (pending_.parent == parent_item || parent_item->childCount() == 0)) {
    // The first children of a folder wait in order beside the model and
    // join it together at the next look at the tree: inserting one by one
    // between siblings costs a pass over every open node of the tree each
    // time, which made loading a whole drive quadratic.
    pending_.parent = parent_item;
    const int index = SortedIndex(
        static_cast<int>(pending_.items.size()),
        [this](int i) { return pending_.items.at(i); }, item);
    pending_.items.insert(index, item);
    WidthChanged();
    return Handle(item);
  }
  const int count =
      parent_item ? parent_item->childCount() : topLevelItemCount();
  const int index = position == InsertPosition::kSort
                        ? SortedInsertIndex(parent_item, item)
                        : count;
  PlaceItem(*this, parent_item, index, item);
  WidthChanged();
  return Handle(item);
}

TreeItem TreePane::InsertItemAfter(TreeItem parent, TreeItem after,
                                   std::string_view text, int image,
                                   int selected_image) {
  AttachPending();
  AttachHeld();
  QTreeWidgetItem* parent_item = Item(parent);
  int index = 0;
  if (after != kNullItem) {
    QTreeWidgetItem* after_item = Item(after);
    index = (parent_item ? parent_item->indexOfChild(after_item)
                         : indexOfTopLevelItem(after_item)) +
            1;
    if (index == 0) return kNullItem;
  }
  QTreeWidgetItem* item = NewNode(text, image, selected_image);
  if (!parent_item) ShowTopText(*item);
  PlaceItem(*this, parent_item, index, item);
  WidthChanged();
  return Handle(parent_item ? parent_item->child(index) : topLevelItem(index));
}

void TreePane::DeleteItem(TreeItem item) {
  if (item == kNullItem) return;
  // Nothing of it may wait apart from the model.
  AttachPending();
  AttachHeld();
  delete Item(item);
  WidthChanged();
}

std::string TreePane::GetText(TreeItem item) const {
  if (item == kNullItem) return {};
  return AsNode(item)->bytes.toStdString();
}

int TreePane::GetImage(TreeItem item) const {
  return item == kNullItem ? 0 : AsNode(item)->image;
}

int TreePane::GetSelectedImage(TreeItem item) const {
  return item == kNullItem ? 0 : AsNode(item)->selected_image;
}

void TreePane::SetImages(TreeItem item, int image, int selected_image) {
  if (item == kNullItem) return;
  Node* node = AsNode(item);
  if (node->image == image && node->selected_image == selected_image) return;
  node->image = image;
  node->selected_image = selected_image;
  node->setIcon(0, IconFor(image, selected_image));
}

std::uint32_t TreePane::GetParam(TreeItem item) const {
  return item == kNullItem ? 0 : AsNode(item)->param;
}

void TreePane::SetParam(TreeItem item, std::uint32_t param) {
  if (item == kNullItem) return;
  AsNode(item)->param = param;
}

TreeItem TreePane::GetNextItem(TreeItem item, Relation relation) const {
  AttachPending();
  QTreeWidgetItem* node = Item(item);
  switch (relation) {
    case Relation::kChild: {
      if (!node) return Handle(topLevelItem(0));
      QTreeWidgetItem* first = node->childCount() > 0 ? node->child(0)
                               : AsNode(node)->holding
                                   ? held_.at(node)->child(0)
                                   : nullptr;
      if (!first) return kNullItem;
      AsNode(first)->index_hint = 0;
      return Handle(first);
    }
    case Relation::kParent:
      return node ? Handle(ParentOf(node)) : kNullItem;
    case Relation::kNext: {
      if (!node) return kNullItem;
      if (QTreeWidgetItem* parent = node->parent()) {
        int index = AsNode(node)->index_hint;
        if (index < 0 || index >= parent->childCount() ||
            parent->child(index) != node) {
          index = parent->indexOfChild(node);
        }
        if (index + 1 < parent->childCount()) {
          AsNode(parent->child(index + 1))->index_hint = index + 1;
          return Handle(parent->child(index + 1));
        }
        // From the last in the view on to the first held.
        if (parent->type() == HeldChildren::kType || !AsNode(parent)->holding) {
          return kNullItem;
        }
        QTreeWidgetItem* first = held_.at(parent)->child(0);
        AsNode(first)->index_hint = 0;
        return Handle(first);
      }
      const int index = indexOfTopLevelItem(node);
      return index + 1 < topLevelItemCount() ? Handle(topLevelItem(index + 1))
                                             : kNullItem;
    }
  }
  return kNullItem;
}

void TreePane::Expand(TreeItem item, ExpandAction action) {
  AttachPending();
  QTreeWidgetItem* node = Item(item);
  if (!node) return;
  if (OpenedApart(AsNode(node))) {
    // Remembered until it joins the view with its children.
    Node* apart = AsNode(node);
    if (node->childCount() == 0 && !apart->holding) return;
    apart->open = action == ExpandAction::kToggle
                      ? !apart->open
                      : action == ExpandAction::kExpand;
    return;
  }
  if (node->childCount() == 0) return;
  bool expand = action == ExpandAction::kExpand;
  if (action == ExpandAction::kToggle) expand = !node->isExpanded();
  if (expand) {
    // Opened one by one, each folder would lay out its rows and the scroll
    // bars at once; a walk opens thousands.
    if (walking_ && !node->isExpanded()) scheduleDelayedItemsLayout();
    node->setExpanded(true);
    return;
  }
  if (!node->isExpanded()) return;
  node->setExpanded(false);
  // The selection may not stay hidden inside a closed node.
  for (QTreeWidgetItem* up = currentItem() ? currentItem()->parent() : nullptr;
       up; up = up->parent()) {
    if (up == node) {
      setCurrentItem(node);
      break;
    }
  }
}

bool TreePane::IsExpanded(TreeItem item) const {
  AttachPending();
  if (item == kNullItem) return false;
  Node* node = AsNode(item);
  return OpenedApart(node) ? node->open : node->isExpanded();
}

void TreePane::SelectItem(TreeItem item) {
  AttachHeld();
  if (item == kNullItem) {
    clearSelection();
    return;
  }
  // Reported synchronously through currentItemChanged.
  setCurrentItem(Item(item));
}

TreeItem TreePane::GetSelection() const { return Handle(currentItem()); }

TreeItem TreePane::HitTest(Point client_point) const {
  AttachPending();
  const QPoint point(client_point.x, client_point.y);
  if (!viewport()->rect().contains(point)) return kNullItem;
  // The whole width of a row belongs to its node.
  return Handle(
      itemAt(QPoint(header()->sectionViewportPosition(0), point.y())));
}

Point TreePane::CursorPosition() const {
  const QPoint point = event_position_
                           ? *event_position_
                           : viewport()->mapFromGlobal(QCursor::pos());
  return {point.x(), point.y()};
}

void TreePane::WidthChanged() {
  // Started, not restarted: changes that keep coming do not put it off.
  if (!width_timer_.isActive()) width_timer_.start();
}

void TreePane::SetWalking(bool walking) {
  if (walking == walking_) return;
  walking_ = walking;
  if (!walking) AttachHeld();
  // A waiting sizing is restarted at the new interval: at the end of a
  // walk, the column fits what it opened at the next turn of events.
  width_timer_.setInterval(walking ? kWalkWidthEvery : 0);
}

QRect TreePane::RowRect(TreeItem item) const {
  AttachHeld();
  return visualItemRect(Item(item));
}

void TreePane::drawBranches(QPainter* painter, const QRect& rect,
                            const QModelIndex& index) const {
  // The style paints a selected row's branch area highlighted; the lines
  // of a folder tree stand on the plain background.
  painter->fillRect(rect, palette().brush(QPalette::Base));
  LinedTree::Draw(*this, painter, rect, itemFromIndex(index));
}

namespace {

// Restores the previous event position when a handler returns.
class EventPosition {
 public:
  EventPosition(std::optional<QPoint>& slot, QPoint point)
      : slot_(slot), saved_(slot) {
    slot_ = point;
  }
  ~EventPosition() { slot_ = saved_; }

 private:
  std::optional<QPoint>& slot_;
  std::optional<QPoint> saved_;
};

}  // namespace

void TreePane::mousePressEvent(QMouseEvent* event) {
  const QPoint point = event->position().toPoint();
  EventPosition position(event_position_, point);
  event->accept();
  if (event->button() == Qt::LeftButton) {
    QTreeWidgetItem* hit = Item(HitTest({point.x(), point.y()}));
    Notify({kNmClick, kNullItem});
    // Then the tree's own handling: the clicked row becomes the selection.
    if (hit) setCurrentItem(hit);
  } else if (event->button() == Qt::RightButton) {
    // Selecting on a right click is the handler's affair.
    Notify({kNmRClick, kNullItem});
  }
}

void TreePane::mouseReleaseEvent(QMouseEvent* event) { event->accept(); }

void TreePane::mouseDoubleClickEvent(QMouseEvent* event) {
  // The first click already toggled; a double click adds nothing.
  event->accept();
}

void TreePane::mouseMoveEvent(QMouseEvent* event) {
  // No drag selection; plain moves keep the hover highlight.
  if (event->buttons() == Qt::NoButton) {
    QTreeWidget::mouseMoveEvent(event);
  } else {
    event->accept();
  }
}

void TreePane::keyPressEvent(QKeyEvent* event) {
  const bool menu_key =
      event->key() == Qt::Key_Menu ||
      (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier);
  QTreeWidgetItem* item = currentItem();
  if (!menu_key || item == nullptr) {
    QTreeWidget::keyPressEvent(event);
    return;
  }
  event->accept();
  // The handlers see a right click on the selected node, and the menu opens
  // at the node rather than at a pointer that may be anywhere.
  scrollToItem(item);
  const QRect row = visualItemRect(item);
  const QPoint at(row.left() + kIconSize, row.center().y());
  EventPosition position(event_position_, at);
  menu_anchor_ = viewport()->mapToGlobal(QPoint(at.x(), row.bottom()));
  Notify({kNmRClick, kNullItem});
  menu_anchor_.reset();
}

QItemSelectionModel::SelectionFlags TreePane::selectionCommand(
    const QModelIndex& index, const QEvent*) const {
  // Exactly one node is selected at any time, as in a folder tree.
  return index.isValid() ? QItemSelectionModel::ClearAndSelect
                         : QItemSelectionModel::NoUpdate;
}

}  // namespace tabulon::ui
