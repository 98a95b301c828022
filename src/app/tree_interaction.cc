#include "app/tree_interaction.h"

#include "state/app.h"
#include "tree/folder_tree.h"

namespace tabulon {
namespace {

// Holds SelectionGate at 0 for the life of a handler, so that selection
// changes the handler causes itself are ignored.
class GateClosed {
 public:
  explicit GateClosed(App& app) : app_(app) { --app_.SelectionGate; }
  ~GateClosed() { ++app_.SelectionGate; }
  GateClosed(const GateClosed&) = delete;
  GateClosed& operator=(const GateClosed&) = delete;

 private:
  App& app_;
};

TreeItem NodeUnderCursor(const App& app) {
  return app.tree.HitTest(app.tree.CursorPosition());
}

void OnSelectionChanged(App& app, TreeItem item_new) {
  if (app.SelectionGate == 0) return;
  GateClosed gate(app);
  if (IsTopNode(app.tree_state, item_new)) return;
  app.tree_state.CurrentNode = item_new;
  BuildFolderPath(app, item_new);
  PopulateFolder(app, item_new);
}

void OnClick(App& app) {
  GateClosed gate(app);
  const TreeItem hit = NodeUnderCursor(app);
  app.tree_state.CurrentNode = hit;
  app.tree.Expand(hit, ExpandAction::kToggle);
}

// One right click, followed through the files:
//  1. ui/tree_pane.cc, TreePane::mousePressEvent: the widget sends kNmRClick
//     through the TreeView port's notification sink, which
//     ui/main_window.cc connects to HandleTreeNotification below.
//  2. Here: the node under the pointer becomes CurrentNode and the
//     selection (the gate keeps OnSelectionChanged out of it), it is read
//     from disk (tree/folder_tree.cc), and ShowNodeMenu asks the Dialogs
//     port for the node menu.
//  3. ui/qt_dialogs.cc, QtDialogs::TrackNodeMenu shows the menu; the chosen
//     command comes back and PostCommand queues it.
//  4. Once this handler is over, ui/main_window.cc's Dispatch hands it to
//     DispatchCommand (app/commands.cc), which runs, say, ListFolder or
//     MarkSubFolders (tree/listed_marks.cc); they change the node's images,
//     and DispatchCommand then calls GenerateListing
//     (listing/listing_generator.cc), which fills the RichText port, the
//     listing pane (ui/listing_pane.cc).
void OnRightClick(App& app) {
  GateClosed gate(app);
  const TreeItem hit = NodeUnderCursor(app);
  if (hit == kNullItem || IsTopNode(app.tree_state, hit)) return;
  app.tree_state.CurrentNode = hit;
  app.tree.SelectItem(hit);
  BuildFolderPath(app, hit);
  PopulateFolder(app, hit);
  ShowNodeMenu(app);
}

}  // namespace

int HandleTreeNotification(App& app, const TreeNotification& notification) {
  switch (notification.code) {
    case kTvnSelChanged:
      OnSelectionChanged(app, notification.item_new);
      break;
    case kNmClick:
      OnClick(app);
      break;
    case kNmRClick:
      OnRightClick(app);
      break;
    default:
      break;
  }
  return 0;
}

void ShowNodeMenu(App& app) {
  // The choice runs once this handler is over, with the gate open again.
  if (auto command = app.dialogs.TrackNodeMenu()) {
    app.dialogs.PostCommand(*command);
  }
}

}  // namespace tabulon
