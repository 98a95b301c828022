#include "platform/memory/memory_tree_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tabulon {
namespace {

class MemoryTreeViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tree.SetNotificationSink([this](const TreeNotification& n) {
      if (n.code == kTvnSelChanged) changes.push_back(n.item_new);
    });
  }
  TreeItem Add(TreeItem parent, const std::string& text,
               InsertPosition position = InsertPosition::kLast) {
    return tree.InsertItem(parent, position, text, 0, 1);
  }
  // Collects the direct children in display order by stepping from the first child to its next
  // siblings until kNullItem; deeper levels are left out.
  std::vector<std::string> Texts(TreeItem parent) {
    std::vector<std::string> texts;
    for (TreeItem c = tree.GetNextItem(parent, Relation::kChild);
         c != kNullItem; c = tree.GetNextItem(c, Relation::kNext)) {
      texts.push_back(tree.GetText(c));
    }
    return texts;
  }

  MemoryTreeView tree;
  std::vector<TreeItem> changes;
};

// Bytes decide only between names that are equal without case: "BRAVO" comes before "Bravo"
// because 'R' is less than 'r'. "Echo" still comes last, where plain byte order would put it
// before "a".
TEST_F(MemoryTreeViewTest, SortedInsertIgnoresCaseAndOrdersEqualsByBytes) {
  TreeItem root = Add(kNullItem, "root");
  for (const char* name :
       {"delta", "Bravo", "alpha", "charlie", "BRAVO", "bravo", "Echo", "a"}) {
    Add(root, name, InsertPosition::kSort);
  }
  EXPECT_EQ(Texts(root),
            (std::vector<std::string>{"a", "alpha", "BRAVO", "Bravo", "bravo",
                                      "charlie", "delta", "Echo"}));
  // kLast ignores order.
  Add(root, "0", InsertPosition::kLast);
  EXPECT_EQ(Texts(root).back(), "0");
}

TEST_F(MemoryTreeViewTest, InsertAfterPlacesAndDeleteTakesTheWholeBranch) {
  TreeItem root = Add(kNullItem, "root");
  TreeItem b = Add(root, "b");
  TreeItem d = Add(root, "d");
  EXPECT_NE(tree.InsertItemAfter(root, kNullItem, "a", 0, 0), kNullItem);
  EXPECT_NE(tree.InsertItemAfter(root, b, "c", 0, 0), kNullItem);
  EXPECT_NE(tree.InsertItemAfter(root, d, "e", 0, 0), kNullItem);
  EXPECT_EQ(Texts(root), (std::vector<std::string>{"a", "b", "c", "d", "e"}));
  // Not a child of the parent: nothing is inserted.
  EXPECT_EQ(tree.InsertItemAfter(b, d, "x", 0, 0), kNullItem);

  TreeItem inner = Add(d, "inner");
  Add(inner, "deeper");
  const std::size_t before = tree.ItemCount();
  tree.DeleteItem(d);
  EXPECT_EQ(Texts(root), (std::vector<std::string>{"a", "b", "c", "e"}));
  EXPECT_EQ(tree.ItemCount(), before - 3);
  // Dead handles read as unknown ones and are never given again.
  EXPECT_EQ(tree.GetText(inner), "");
  EXPECT_EQ(tree.GetNextItem(inner, Relation::kParent), kNullItem);
  EXPECT_NE(Add(root, "f"), d);
  tree.DeleteItem(tree.GetNextItem(root, Relation::kChild));
  EXPECT_EQ(Texts(root), (std::vector<std::string>{"b", "c", "e", "f"}));
}

TEST_F(MemoryTreeViewTest, ItemsHoldTextImagesAndParameter) {
  TreeItem root = tree.InsertItem(kNullItem, InsertPosition::kLast, "r", 3, 3);
  TreeItem child = tree.InsertItem(root, InsertPosition::kLast, "c", 0, 1);
  EXPECT_EQ(tree.GetParam(child), 0u);
  tree.SetParam(child, 1);
  tree.SetImages(child, 4, 5);
  EXPECT_EQ(tree.GetParam(child), 1u);
  EXPECT_EQ(tree.GetImage(child), 4);
  EXPECT_EQ(tree.GetSelectedImage(child), 5);
  EXPECT_EQ(tree.GetNextItem(child, Relation::kParent), root);
  EXPECT_EQ(tree.GetNextItem(root, Relation::kParent), kNullItem);
  EXPECT_EQ(tree.GetNextItem(child, Relation::kChild), kNullItem);
  EXPECT_EQ(tree.GetNextItem(child, Relation::kNext), kNullItem);
  // With kNullItem as the parent, kChild gives the first top-level item, so a walk over the whole
  // tree can start there.
  EXPECT_EQ(tree.GetNextItem(kNullItem, Relation::kChild), root);
  // Handles the tree never gave out read as nothing.
  EXPECT_EQ(tree.GetText(999), "");
  EXPECT_EQ(tree.GetNextItem(999, Relation::kParent), kNullItem);
  EXPECT_EQ(tree.InsertItem(999, InsertPosition::kLast, "x", 0, 1), kNullItem);
}

TEST_F(MemoryTreeViewTest, SelectingNotifiesOnlyOnChangeAndShowsTheItem) {
  TreeItem root = Add(kNullItem, "root");
  TreeItem a = Add(root, "a");
  TreeItem a1 = Add(a, "a1");
  tree.SelectItem(a1);
  // Selecting the item that is already selected must stay silent, so changes holds a1 once.
  tree.SelectItem(a1);
  EXPECT_EQ(changes, std::vector<TreeItem>{a1});
  EXPECT_EQ(tree.GetSelection(), a1);
  EXPECT_TRUE(tree.IsExpanded(root));
  EXPECT_TRUE(tree.IsExpanded(a));
}

TEST_F(MemoryTreeViewTest, ExpandCollapseAndToggle) {
  TreeItem root = Add(kNullItem, "root");
  TreeItem a = Add(root, "a");
  TreeItem leaf = Add(a, "leaf");

  tree.Expand(leaf, ExpandAction::kExpand);
  EXPECT_FALSE(tree.IsExpanded(leaf)) << "nothing to open";
  // Toggling kNullItem has no result to check; the call only has to return.
  tree.Expand(kNullItem, ExpandAction::kToggle);

  tree.Expand(a, ExpandAction::kToggle);
  EXPECT_TRUE(tree.IsExpanded(a));
  tree.Expand(a, ExpandAction::kToggle);
  EXPECT_FALSE(tree.IsExpanded(a));
  tree.Expand(a, ExpandAction::kExpand);
  // Unlike kToggle, a repeated kExpand leaves the item open.
  tree.Expand(a, ExpandAction::kExpand);
  EXPECT_TRUE(tree.IsExpanded(a));
  tree.Expand(a, ExpandAction::kCollapse);
  EXPECT_FALSE(tree.IsExpanded(a));
  EXPECT_TRUE(changes.empty());
}

TEST_F(MemoryTreeViewTest, CollapsingOverTheSelectionMovesItUpAndNotifies) {
  TreeItem root = Add(kNullItem, "root");
  TreeItem a = Add(root, "a");
  TreeItem a1 = Add(a, "a1");
  TreeItem deep = Add(a1, "deep");
  TreeItem b = Add(root, "b");
  tree.SelectItem(deep);
  // Selecting deep has already notified once; clearing the list leaves only what the collapses
  // cause.
  changes.clear();

  tree.Expand(b, ExpandAction::kCollapse);  // not above the selection
  EXPECT_TRUE(changes.empty());
  // The selection moves to the collapsed item itself, not to its parent, because a is the nearest
  // item that is still visible. It jumps two levels with a single notification.
  tree.Expand(a, ExpandAction::kCollapse);
  EXPECT_EQ(changes, std::vector<TreeItem>{a});
  EXPECT_EQ(tree.GetSelection(), a);
}

TEST_F(MemoryTreeViewTest, HitTestFindsTheVisibleRowSixteenPixelsHigh) {
  TreeItem root = Add(kNullItem, "root");
  TreeItem a = Add(root, "a");
  TreeItem a1 = Add(a, "a1");
  TreeItem b = Add(root, "b");
  // Adding children leaves an item closed, so without this call root would be the only row.
  tree.Expand(root, ExpandAction::kExpand);
  // Rows: root, a, b while a is closed; root, a, a1, b once it opens.
  EXPECT_EQ(tree.HitTest({5, 0}), root);
  // The row is the height divided by 16: 15 still belongs to row 0, 16 begins row 1, and 40 lies
  // in row 2. With three rows, 48 is the first height below them all.
  EXPECT_EQ(tree.HitTest({5, 15}), root);
  EXPECT_EQ(tree.HitTest({5, 16}), a);
  EXPECT_EQ(tree.HitTest({5, 40}), b);
  EXPECT_EQ(tree.HitTest({5, 48}), kNullItem);
  // Integer division would turn -1 / 16 into 0 and hit root, so heights above the first row need a
  // check of their own.
  EXPECT_EQ(tree.HitTest({5, -1}), kNullItem);
  tree.Expand(a, ExpandAction::kExpand);
  EXPECT_EQ(tree.HitTest({5, 40}), a1);
  EXPECT_EQ(tree.HitTest({5, 56}), b);
  // PointOf and HitTest have to agree: the point given for an item leads back to that item.
  EXPECT_EQ(tree.HitTest(*tree.PointOf(a1)), a1);

  tree.SetCursor({3, 20});
  EXPECT_EQ(tree.HitTest(tree.CursorPosition()), a);
}

}  // namespace
}  // namespace tabulon
