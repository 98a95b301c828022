/*
 * Checks that the tree TreePane reports through its TreeView calls matches the rows its Qt widget
 * shows. The tests build a tree with InsertItem, read it back by first child and next sibling, and
 * compare that with widget items, row rectangles or a MemoryTreeView given the same inserts. The
 * column is sized at a later turn of events, so processEvents has to run before its width is
 * measured. Between SetWalking(true) and SetWalking(false) the widget may hold fewer rows than the
 * tree has; the two must agree again once the walk has ended and events have run.
 */
#include "ui/tree_pane.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QHeaderView>
#include <QIcon>
#include <QImage>
#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "platform/memory/memory_tree_view.h"
#include "support/name_table.h"

namespace tabulon::ui {
namespace {

using ::tabulon::testing::AllTableNames;
using ::tabulon::testing::RowsInOrder;

// Steps from the first child along the next siblings until kNullItem, so it gives the order the
// tree reports, not the widget's own; a node without children gives an empty list.
std::vector<std::string> ChildTexts(const TreePane& tree, TreeItem parent) {
  std::vector<std::string> texts;
  for (TreeItem child = tree.GetNextItem(parent, Relation::kChild);
       child != kNullItem; child = tree.GetNextItem(child, Relation::kNext)) {
    texts.push_back(tree.GetText(child));
  }
  return texts;
}

TEST(TreePaneTest, SortedInsertIgnoresCaseAndKeepsTheNamesBytes) {
  TreePane tree;
  const TreeItem root =
      tree.InsertItem(kNullItem, InsertPosition::kLast, "My Computer", 3, 3);
  const TreeItem drive =
      tree.InsertItem(root, InsertPosition::kLast, "/srv/", 2, 2);
  // kLast keeps the order of insertion: "/a/" stays behind "/srv/" though it sorts before it.
  tree.InsertItem(root, InsertPosition::kLast, "/a/", 6, 6);
  EXPECT_EQ(ChildTexts(tree, root), (std::vector<std::string>{"/srv/", "/a/"}));

  // "\xE9t\xE9" is not valid UTF-8, unlike "caf\xC3\xA9"; "alpha" and "ALPHA" differ in case
  // alone.
  for (const char* name : {"beta", "Zulu", "alpha", "\xE9t\xE9", "Gamma",
                           "ALPHA", "delta", "caf\xC3\xA9"}) {
    const TreeItem item =
        tree.InsertItem(drive, InsertPosition::kSort, name, 0, 1);
    EXPECT_EQ(tree.GetText(item), name);
    EXPECT_EQ(tree.GetParam(item), 0u);
    EXPECT_EQ(tree.GetImage(item), 0);
    EXPECT_EQ(tree.GetSelectedImage(item), 1);
  }
  // A folder shows the closed picture, and the open one while selected.
  const QIcon icon =
      TreePane::Item(tree.GetNextItem(drive, Relation::kChild))->icon(0);
  ASSERT_FALSE(icon.pixmap(16, 16, QIcon::Normal).isNull());
  // QImage compares unequal when the formats differ, so the file's picture is first brought to the
  // pixmap's format.
  EXPECT_EQ(icon.pixmap(16, 16, QIcon::Normal).toImage(),
            QImage(":/tree/node_0.png")
                .convertToFormat(
                    icon.pixmap(16, 16, QIcon::Normal).toImage().format()));
  EXPECT_EQ(icon.pixmap(16, 16, QIcon::Selected).toImage(),
            QImage(":/tree/node_1.png")
                .convertToFormat(
                    icon.pixmap(16, 16, QIcon::Selected).toImage().format()));

  const std::vector<std::string> texts = ChildTexts(tree, drive);
  // Case apart, the order is the alphabet's; the bytes that are not UTF-8
  // stay as they were, wherever they sort.
  std::vector<std::string> readable;
  for (const std::string& text : texts) {
    if (text != "\xE9t\xE9") readable.push_back(text);
  }
  // "ALPHA" went in after "alpha" but comes first, so names equal but for case are not left in the
  // order of insertion.
  EXPECT_EQ(readable,
            (std::vector<std::string>{"ALPHA", "alpha", "beta", "caf\xC3\xA9",
                                      "delta", "Gamma", "Zulu"}));
  EXPECT_EQ(texts.size(), 8u);
  EXPECT_EQ(tree.GetNextItem(drive, Relation::kParent), root);
  EXPECT_EQ(tree.GetNextItem(root, Relation::kParent), kNullItem);
  // kNullItem stands above the top level: it is the root's parent, and its first child is the
  // root.
  EXPECT_EQ(tree.GetNextItem(kNullItem, Relation::kChild), root);
}

TEST(TreePaneTest, NamesTakeTheSameOrderAsInTheMemoryTree) {
  std::vector<std::string> names = AllTableNames();
  // The fixed seed keeps the order the same from run to run, so a failure can be repeated.
  std::shuffle(names.begin(), names.end(), std::mt19937(7));
  TreePane pane;
  MemoryTreeView memory;
  for (TreeView* tree :
       {static_cast<TreeView*>(&pane), static_cast<TreeView*>(&memory)}) {
    const TreeItem root =
        tree->InsertItem(kNullItem, InsertPosition::kLast, "My Computer", 3, 3);
    // Half as a folder's first children, half one by one among them.
    const TreeItem drive =
        tree->InsertItem(root, InsertPosition::kLast, "/", 2, 2);
    for (std::size_t i = 0; i < names.size() / 2; ++i) {
      tree->InsertItem(drive, InsertPosition::kSort, names[i], 0, 1);
    }
    // Only the call matters, not its result: it reads the children between the two batches, so the
    // second half goes in among rows already asked for.
    tree->GetNextItem(drive, Relation::kChild);
    for (std::size_t i = names.size() / 2; i < names.size(); ++i) {
      tree->InsertItem(drive, InsertPosition::kSort, names[i], 0, 1);
    }
  }
  const TreeItem pane_drive = pane.GetNextItem(
      pane.GetNextItem(kNullItem, Relation::kChild), Relation::kChild);
  const std::vector<std::string> shown = ChildTexts(pane, pane_drive);
  // Checked apart from the comparison below, which two trees wrong in the same way would pass.
  EXPECT_TRUE(RowsInOrder(shown, false));
  std::vector<std::string> in_memory;
  for (TreeItem child : memory.Children(
           memory.GetNextItem(memory.GetNextItem(kNullItem, Relation::kChild),
                              Relation::kChild))) {
    in_memory.push_back(memory.GetText(child));
  }
  EXPECT_EQ(shown, in_memory);
}

TEST(TreePaneTest, FoldersFilledInTurnKeepTheirChildrenInOrder) {
  TreePane tree;
  tree.show();
  const TreeItem root =
      tree.InsertItem(kNullItem, InsertPosition::kLast, "My Computer", 3, 3);
  const TreeItem a = tree.InsertItem(root, InsertPosition::kLast, "a", 0, 1);
  const TreeItem b = tree.InsertItem(root, InsertPosition::kLast, "b", 0, 1);
  const TreeItem c = tree.InsertItem(root, InsertPosition::kLast, "c", 0, 1);
  // The inserts for three parents are mixed, so none may rely on the last one having had the same
  // parent. For `a` the row grows as c; a c; a b c; a b c 0; a b bb c 0: kLast puts "0" at the end
  // whatever it sorts as, and the later "bb" still finds its place before "c".
  const struct {
    TreeItem parent;
    InsertPosition position;
    const char* text;
  } inserts[] = {
      {a, InsertPosition::kSort, "c"},  {a, InsertPosition::kSort, "a"},
      {b, InsertPosition::kSort, "y"},  {a, InsertPosition::kSort, "b"},
      {b, InsertPosition::kSort, "x"},  {a, InsertPosition::kLast, "0"},
      {a, InsertPosition::kSort, "bb"}, {c, InsertPosition::kSort, "n"},
      {c, InsertPosition::kSort, "m"},
  };
  // Only inserts between them, as when a folder is loaded from disk.
  std::vector<TreeItem> items;
  for (const auto& insert : inserts) {
    items.push_back(
        tree.InsertItem(insert.parent, insert.position, insert.text, 0, 1));
  }
  EXPECT_EQ(ChildTexts(tree, c), (std::vector<std::string>{"m", "n"}));
  for (std::size_t i = 0; i < items.size(); ++i) {
    EXPECT_EQ(tree.GetNextItem(items[i], Relation::kParent), inserts[i].parent)
        << inserts[i].text;
  }
  EXPECT_EQ(ChildTexts(tree, a),
            (std::vector<std::string>{"a", "b", "bb", "c", "0"}));
  EXPECT_EQ(ChildTexts(tree, b), (std::vector<std::string>{"x", "y"}));
  // The widget holds and draws them in the same order.
  tree.Expand(root, ExpandAction::kExpand);
  tree.Expand(a, ExpandAction::kExpand);
  QTreeWidgetItem* shown = TreePane::Item(a);
  ASSERT_EQ(shown->childCount(), 5);
  EXPECT_EQ(shown->child(3)->text(0), "c");
  EXPECT_EQ(
      tree.HitTest(
          {5,
           tree.RowRect(tree.GetNextItem(a, Relation::kChild)).center().y()}),
      tree.GetNextItem(a, Relation::kChild));
}

TEST(TreePaneTest, TheNextSiblingStaysRightWhenSiblingsComeBetween) {
  TreePane tree;
  const TreeItem root =
      tree.InsertItem(kNullItem, InsertPosition::kLast, "My Computer", 3, 3);
  const TreeItem drive =
      tree.InsertItem(root, InsertPosition::kLast, "/srv/", 2, 2);
  for (const char* name : {"f", "b", "d"}) {
    tree.InsertItem(drive, InsertPosition::kSort, name, 0, 1);
  }
  EXPECT_EQ(ChildTexts(tree, drive), (std::vector<std::string>{"b", "d", "f"}));
  // These handles are kept across the inserts that follow and must still name the same rows.
  const TreeItem b = tree.GetNextItem(drive, Relation::kChild);
  const TreeItem d = tree.GetNextItem(b, Relation::kNext);
  // Each found once in turn; then names that sort before and between them.
  for (const char* name : {"a", "c", "e", "0"}) {
    tree.InsertItem(drive, InsertPosition::kSort, name, 0, 1);
  }
  // "e" has come between "d" and "f", and "c" between "b" and "d"; an answer remembered from
  // before the inserts would still say "f" and "d".
  EXPECT_EQ(tree.GetText(tree.GetNextItem(d, Relation::kNext)), "e");
  EXPECT_EQ(tree.GetText(tree.GetNextItem(b, Relation::kNext)), "c");
  EXPECT_EQ(ChildTexts(tree, drive),
            (std::vector<std::string>{"0", "a", "b", "c", "d", "e", "f"}));
}

TEST(TreePaneTest, TheColumnFitsItsNamesAfterEachChangeAndAfterAWalk) {
  TreePane tree;
  tree.resize(240, 400);
  tree.show();
  // Compares the header's width with the width the contents ask for. The cast is needed because
  // QTreeView makes sizeHintForColumn protected, while it is public in QAbstractItemView.
  const auto fits = [&] {
    return tree.header()->sectionSize(0) ==
           static_cast<QAbstractItemView&>(tree).sizeHintForColumn(0);
  };
  const TreeItem root =
      tree.InsertItem(kNullItem, InsertPosition::kLast, "My Computer", 3, 3);
  const TreeItem drive =
      tree.InsertItem(root, InsertPosition::kLast, "/srv/", 2, 2);
  tree.Expand(root, ExpandAction::kExpand);
  QCoreApplication::processEvents();
  EXPECT_TRUE(fits());

  // By hand: sized at the next turn of events.
  tree.InsertItem(drive, InsertPosition::kSort, "a folder of some length", 0,
                  1);
  tree.Expand(drive, ExpandAction::kExpand);
  QCoreApplication::processEvents();
  EXPECT_TRUE(fits());
  const int by_hand = tree.header()->sectionSize(0);

  // A walk, as List Sub-Folders fills the tree: each folder's children,
  // then the folder opened, then down into its first child.
  tree.SetWalking(true);
  // Each entry is the first child of the one before it, from the drive down twelve levels.
  std::vector<TreeItem> chain = {drive};
  for (int depth = 0; depth < 12; ++depth) {
    TreeItem first = kNullItem;
    // "a" is inserted second but sorts first, so it is the child the walk goes down into.
    for (const char* name : {"b", "a", "c"}) {
      const TreeItem child = tree.InsertItem(
          chain.back(), InsertPosition::kSort,
          std::string(name) + " at depth " + std::to_string(depth), 0, 1);
      if (*name == 'a') first = child;
    }
    tree.Expand(chain.back(), ExpandAction::kExpand);
    if (depth % 4 == 0) QCoreApplication::processEvents();  // as a walk does
    chain.push_back(first);
  }
  tree.SetWalking(false);
  QCoreApplication::processEvents();

  EXPECT_TRUE(fits());
  // The names of the walk are shorter than the one opened by hand; the extra width comes from the
  // levels of indentation.
  EXPECT_GT(tree.header()->sectionSize(0), by_hand);
  // Every folder opened, its first child on the row right below it.
  for (std::size_t i = 1; i < chain.size(); ++i) {
    SCOPED_TRACE(tree.GetText(chain[i]));
    EXPECT_TRUE(tree.IsExpanded(chain[i - 1]));
    EXPECT_EQ(tree.GetNextItem(chain[i - 1], Relation::kChild), chain[i]);
    // QRect's bottom() is the last pixel row inside it, so the next row starts one below.
    EXPECT_EQ(tree.RowRect(chain[i]).top(),
              tree.RowRect(chain[i - 1]).bottom() + 1);
  }

  // After the walk, by hand again at the next turn.
  tree.InsertItem(chain.back(), InsertPosition::kSort,
                  "the longest name of them all, opened by hand", 0, 1);
  tree.Expand(chain.back(), ExpandAction::kExpand);
  QCoreApplication::processEvents();
  EXPECT_TRUE(fits());
}

TEST(TreePaneTest, AWalkBelowTheViewShowsTheSameRowsAndPutsEveryRowBack) {
  TreePane tree;
  tree.resize(240, 200);
  tree.show();
  const TreeItem root =
      tree.InsertItem(kNullItem, InsertPosition::kLast, "My Computer", 3, 3);
  const TreeItem drive =
      tree.InsertItem(root, InsertPosition::kLast, "/srv/", 2, 2);
  std::vector<TreeItem> folders;
  std::vector<std::string> names;
  // Starting at 10 gives every number two digits, so the sorted order is the counted one: from 0,
  // "folder 10" would sort before "folder 2".
  for (int i = 0; i < 30; ++i) {
    names.push_back("folder " + std::to_string(10 + i));
    folders.push_back(
        tree.InsertItem(drive, InsertPosition::kSort, names.back(), 0, 1));
  }
  tree.Expand(root, ExpandAction::kExpand);
  tree.Expand(drive, ExpandAction::kExpand);
  // Far below the view, opened by hand before the walk, which stops
  // before it.
  const TreeItem by_hand = folders[24];
  const TreeItem inside =
      tree.InsertItem(by_hand, InsertPosition::kSort, "opened by hand", 0, 1);
  tree.Expand(by_hand, ExpandAction::kExpand);
  QCoreApplication::processEvents();
  QTreeWidgetItem* shown_drive = TreePane::Item(drive);
  // Probes the middle of each row from the top of the view to its bottom, with the root's row
  // height for all: at 20 pixels, y is 10, 30, 50 and so on. The items are kept as pointers, so
  // two results are equal only if the same items stand on the same rows.
  const auto rows_shown = [&] {
    std::vector<QTreeWidgetItem*> rows;
    const int step = tree.RowRect(root).height();
    for (int y = step / 2; y < tree.viewport()->height(); y += step) {
      rows.push_back(tree.itemAt(5, y));
    }
    return rows;
  };

  // As List Sub-Folders goes: each folder filled, opened, then its
  // children, then marked; events let in now and then.
  tree.SetWalking(true);
  TreeItem folder = tree.GetNextItem(drive, Relation::kChild);
  for (int i = 0; i < 20;
       ++i, folder = tree.GetNextItem(folder, Relation::kNext)) {
    ASSERT_EQ(folder, folders[i]);
    for (const char* name : {"c", "a", "b"}) {
      tree.InsertItem(folder, InsertPosition::kSort, name, 0, 1);
    }
    tree.Expand(folder, ExpandAction::kExpand);
    for (TreeItem child = tree.GetNextItem(folder, Relation::kChild);
         child != kNullItem; child = tree.GetNextItem(child, Relation::kNext)) {
      EXPECT_EQ(tree.GetNextItem(child, Relation::kParent), folder);
      tree.SetImages(child, 4, 5);
    }
    // Set on a row the widget may not hold at this moment; the check after the walk wants picture
    // 4 on every walked folder.
    tree.SetImages(folder, 4, 5);
    if (i % 3 == 0) QCoreApplication::processEvents();
  }
  // The logic sees every folder, in order, the walked ones open; the view
  // holds only those down to its bottom.
  EXPECT_EQ(ChildTexts(tree, drive), names);
  EXPECT_EQ(tree.GetNextItem(folders[29], Relation::kParent), drive);
  EXPECT_TRUE(tree.IsExpanded(folders[19]));
  EXPECT_TRUE(tree.IsExpanded(by_hand));
  // Without this the test would also pass for a pane whose widget holds every row throughout.
  EXPECT_LT(shown_drive->childCount(), 10);
  QCoreApplication::processEvents();
  const std::vector<QTreeWidgetItem*> during = rows_shown();

  tree.SetWalking(false);
  QCoreApplication::processEvents();
  EXPECT_EQ(rows_shown(), during);
  ASSERT_EQ(shown_drive->childCount(), 30);
  for (int i = 0; i < 30; ++i) {
    SCOPED_TRACE(names[i]);
    QTreeWidgetItem* item = TreePane::Item(folders[i]);
    EXPECT_EQ(shown_drive->child(i), item);
    const bool walked = i < 20;
    // Twenty walked folders and number 24 are open; the tree's answer and the widget's flag are
    // checked apart, since they could differ.
    EXPECT_EQ(tree.IsExpanded(folders[i]), walked || i == 24);
    EXPECT_EQ(item->isExpanded(), walked || i == 24);
    // Folder 24 was opened but never marked, so it keeps picture 0 like the other unwalked ones.
    EXPECT_EQ(tree.GetImage(folders[i]), walked ? 4 : 0);
    if (walked || i == 24) {
      const TreeItem first = tree.GetNextItem(folders[i], Relation::kChild);
      EXPECT_EQ(tree.GetText(first), i == 24 ? "opened by hand" : "a");
      EXPECT_EQ(tree.RowRect(first).top(),
                tree.RowRect(folders[i]).bottom() + 1);
    }
  }
  EXPECT_EQ(TreePane::Item(inside)->parent(), TreePane::Item(by_hand));
}

TEST(TreePaneTest, CollapsingAboveTheSelectionMovesItAndReportsIt) {
  TreePane tree;
  std::vector<TreeItem> reported;
  // Set before the first insert; other notifications are passed over, so `reported` holds the
  // selection changes alone, in order.
  tree.SetNotificationSink([&](const TreeNotification& notification) {
    if (notification.code == kTvnSelChanged) {
      reported.push_back(notification.item_new);
    }
  });
  const TreeItem root =
      tree.InsertItem(kNullItem, InsertPosition::kLast, "My Computer", 3, 3);
  const TreeItem folder =
      tree.InsertItem(root, InsertPosition::kLast, "a", 0, 1);
  const TreeItem inner =
      tree.InsertItem(folder, InsertPosition::kSort, "b", 0, 1);
  const TreeItem empty =
      tree.InsertItem(root, InsertPosition::kLast, "c", 0, 1);
  tree.Expand(root, ExpandAction::kExpand);
  tree.Expand(folder, ExpandAction::kToggle);
  ASSERT_TRUE(tree.IsExpanded(folder));
  tree.SelectItem(inner);
  EXPECT_EQ(reported, std::vector<TreeItem>{inner});

  // Selecting the selection again reports nothing.
  tree.SelectItem(inner);
  EXPECT_EQ(reported.size(), 1u);

  // Both `folder` and `inner` are hidden by the root's collapse, so the selection goes up to the
  // root, not to `folder`, and is reported once.
  tree.Expand(root, ExpandAction::kCollapse);
  EXPECT_FALSE(tree.IsExpanded(root));
  EXPECT_EQ(tree.GetSelection(), root);
  EXPECT_EQ(reported, (std::vector<TreeItem>{inner, root}));

  // Nothing to open or close on a node without children.
  tree.Expand(empty, ExpandAction::kToggle);
  EXPECT_FALSE(tree.IsExpanded(empty));
}

}  // namespace
}  // namespace tabulon::ui
