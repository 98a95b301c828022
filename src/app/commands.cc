#include "app/commands.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/presets_dialog.h"
#include "listing/listing_generator.h"
#include "options/details_dialog.h"
#include "options/options_dialog.h"
#include "output/print_listing.h"
#include "output/save_listing.h"
#include "output/text_styles.h"
#include "state/app.h"
#include "text/messages.h"
#include "tree/folder_tree.h"
#include "tree/listed_marks.h"
#include "tree/open_folders.h"

namespace tabulon {

namespace {

// Gives an opened folder its listed mark; whether it had none.
bool MarkOpened(App& app, TreeItem node) {
  const int listed = ListedImage(app.tree.GetImage(node));
  if (listed < 0) return false;
  app.tree.SetImages(node, listed, PartnerImage(listed));
  return true;
}

std::string UnopenedMessage(const std::vector<std::string>& failed) {
  std::string text = TrN("This folder could not be opened:\n",
                         "These folders could not be opened:\n", failed.size());
  for (const std::string& path : failed) {
    text += "\n" + path + " " + UnopenedReason(path);
  }
  return text;
}

// While a command runs, the folders its walk or rebuild could not read,
// each once; the work's own progress is told as well. At the end one
// message names them, so no listed folder drops out unseen.
class UnreadFolders : public Progress {
 public:
  explicit UnreadFolders(App& app) : app_(app), inner_(*app.progress) {
    app_.progress = this;
  }
  ~UnreadFolders() override {
    app_.progress = &inner_;
    if (folders_.empty()) return;
    std::string text =
        TrN("This folder could not be read:\n",
            "These folders could not be read:\n", folders_.size());
    for (const std::string& path : folders_) text += "\n" + path;
    app_.dialogs.ShowError("Tabulon", text);
  }
  UnreadFolders(const UnreadFolders&) = delete;
  UnreadFolders& operator=(const UnreadFolders&) = delete;

  void Begin(Work work) override { inner_.Begin(work); }
  bool Step(std::string_view folder_path) override {
    return inner_.Step(folder_path);
  }
  void End() override { inner_.End(); }
  void CannotRead(std::string_view folder_path) override {
    inner_.CannotRead(folder_path);
    std::string path(folder_path);
    if (std::find(folders_.begin(), folders_.end(), path) == folders_.end()) {
      folders_.push_back(std::move(path));
    }
  }

 private:
  App& app_;
  Progress& inner_;
  std::vector<std::string> folders_;
};

// What a dialog calls on OK.
std::function<void()> Rebuilder(App& app) {
  return [&app] { RebuildListing(app); };
}

// Runs the command; true when the listing must be rebuilt after it.
bool RunCommand(App& app, std::uint32_t command) {
  // The whole word is the command: a pane's notification carries a non-zero
  // code in the high word and must not be taken for Print (0).
  switch (command) {
    case kCmdPrint:
      PrintListing(app);
      return false;
    case kCmdPrintPreview:
      PreviewListing(app);
      return false;
    case kCmdDetails:
      // The dialog asks for the rebuild itself on OK.
      RunDetailsDialog(app.details, app.dialogs, Rebuilder(app));
      return false;
    case kCmdPageSetup:
      RunPageSetup(app);
      return false;
    case kCmdPresets:
      // A preset used asks for the rebuild itself.
      RunPresetsDialog(app);
      return false;
    case kCmdSaveAs:
      SaveListingAs(app);
      return false;
    case kCmdOptions:
      // The dialog asks for the rebuild itself on OK.
      RunOptionsDialog(app, Rebuilder(app));
      return false;
    case kCmdItemFont:
      // Rebuilt even when the dialog was cancelled.
      ApplyFontChoice(app, app.fonts.ItemFont, app.ItemStyle);
      return true;
    case kCmdHelp:
      app.dialogs.ShowHelp();
      return false;
    case kCmdFolderFont:
      ApplyFontChoice(app, app.fonts.FolderFont, app.FolderStyle);
      return true;
    case kCmdAbout:
      app.dialogs.ShowAbout();
      return false;
    case kCmdListFolder:
      return ListFolder(app);
    case kCmdUnListFolder:
      return UnListFolder(app);
    case kCmdListSubFolders:
      MarkSubFolders(app, true);
      return true;
    case kCmdUnListSubFolders:
      MarkSubFolders(app, false);
      return true;
    case kCmdAllDrives:
      app.tree_state.AllDrives = !app.tree_state.AllDrives;
      // Drives with listed folders stay, so the listing stays as it is.
      FollowDrives(app, true);
      return false;
    case kCmdVolumeDetails:
      app.tree_state.VolumeDetails = !app.tree_state.VolumeDetails;
      return true;
    case kCmdCancel:
    default:
      return false;
  }
}

}  // namespace

void RebuildListing(App& app) { GenerateListing(app); }

void DispatchCommand(App& app, std::uint32_t command) {
  UnreadFolders unread(app);
  if (RunCommand(app, command)) RebuildListing(app);
}

std::vector<std::string> OpenFolders(App& app,
                                     const std::vector<std::string>& paths,
                                     const UnopenedLines& also_tell) {
  std::vector<std::string> failed;
  TreeItem last = kNullItem;
  bool marked = false;
  for (const std::string& path : paths) {
    const TreeItem node = OpenFolderPath(app, path);
    if (node == kNullItem) {
      failed.push_back(path);
      continue;
    }
    marked = MarkOpened(app, node) || marked;
    last = node;
  }
  if (marked) RebuildListing(app);
  // The selection handler makes it the current node, as a click would.
  if (last != kNullItem) app.tree.SelectItem(last);
  if (also_tell) {
    for (const std::string& path : failed) {
      also_tell("'" + path + "' " + UnopenedReason(path));
    }
  }
  if (!failed.empty()) {
    app.dialogs.ShowError("Tabulon", UnopenedMessage(failed));
  }
  return failed;
}

std::vector<std::string> OpenFolderPlaces(
    App& app, const std::vector<FolderPlace>& places) {
  std::vector<std::string> failed;
  TreeItem last = kNullItem;
  bool marked = false;
  for (const FolderPlace& place : places) {
    const TreeItem node =
        place.catalog == kNullItem
            ? OpenFolderPath(app, place.path)
            : OpenCatalogFolder(app, place.catalog, place.path);
    if (node == kNullItem) {
      failed.push_back(place.path + " " +
                       (place.catalog == kNullItem
                            ? UnopenedReason(place.path)
                            : Fill(Tr("is not in the catalog '%s'"),
                                   {app.tree.GetText(place.catalog)})));
      continue;
    }
    marked = MarkOpened(app, node) || marked;
    last = node;
  }
  if (marked) RebuildListing(app);
  if (last != kNullItem) app.tree.SelectItem(last);
  if (!failed.empty()) {
    std::string text =
        TrN("This folder could not be opened:\n",
            "These folders could not be opened:\n", failed.size());
    for (const std::string& line : failed) text += "\n" + line;
    app.dialogs.ShowError("Tabulon", text);
  }
  return failed;
}

void FollowDriveChanges(App& app) {
  UnreadFolders unread(app);
  if (FollowDrives(app).listed_removed) RebuildListing(app);
}

void StartUp(App& app) {
  InitTextStyles(app);
  InsertDrives(app);
  PopulateFolder(app, app.tree_state.RootNode);
  // Reported to the tree handler before this returns; for the root it does
  // nothing.
  app.tree.SelectItem(app.tree_state.RootNode);
}

}  // namespace tabulon
