// The main window: menus, the tree pane and the listing pane either side of
// a splitter gap, and the wiring of their events to the logic.
#ifndef TABULON_UI_MAIN_WINDOW_H_
#define TABULON_UI_MAIN_WINDOW_H_

#include <QIcon>
#include <QMainWindow>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/app_settings.h"
#include "app/commands.h"
#include "app/window_layout.h"
#include "catalog/catalog_compare.h"
#include "catalog/catalog_sources.h"
#include "qt_listing/listing_pane.h"
#include "settings/settings_store.h"
#include "state/app.h"
#include "ui/progress_window.h"
#include "ui/qt_dialogs.h"
#include "ui/tree_pane.h"

namespace tabulon::ui {

class ClientArea;

class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  MainWindow(FileSystem& file_system, KeyStore& key_store,
             QWidget* parent = nullptr);
  ~MainWindow() override;

  App& app() { return *app_; }
  TreePane* tree_pane() const { return tree_pane_; }
  ListingPane* listing_pane() const { return listing_pane_; }
  // The client area, whose only uncovered part is the splitter gap.
  QWidget* client_area() const;
  const SplitterState& splitter() const { return splitter_; }

  // WM_COMMAND: runs a command of the menus.
  void Dispatch(std::uint32_t command);

  // Opens, lists and selects these absolute folder paths; a message box
  // names those that could not be opened (and `also_tell` when given),
  // which are returned.
  std::vector<std::string> OpenFolders(const std::vector<std::string>& paths,
                                       const UnopenedLines& also_tell = {});

  // Shows the catalogs of the catalogs file under a "Catalogs" node after
  // "My Computer"; nothing when the file is not there or holds none. After
  // the audio reader is set. Called again, the file's catalogs replace those
  // shown; a file that cannot be read is told and the shown ones stay.
  void OpenCatalogs(const std::string& file);
  // The catalogs file that new catalogs go to.
  const std::string& catalogs_file() const { return catalogs_file_; }
  // Opens and selects the folder that had `path` when the catalog `name`
  // was scanned; false when there is no such catalog or folder.
  bool ShowCatalogFolder(const std::string& name, const std::string& path);
  // The node of the catalog `name` under "Catalogs"; kNullItem without one.
  TreeItem CatalogNode(const std::string& name) const;
  // OpenFolders for folders live or in catalogs.
  std::vector<std::string> OpenFolderPlaces(
      const std::vector<FolderPlace>& places);

  // Follows long walks and rebuilds.
  ProgressWindow& progress() { return *progress_; }

  // Closes the window without asking about hand edits, as a termination
  // request must.
  void CloseWithoutAsking();

  // Reads the settings file of `folder` (SettingsFolder() for the user's),
  // keeps it at close, and keeps File > Presets in its presets folder.
  // Without it nothing is read or kept, and presets live in the user's.
  void UseSettingsFolder(const std::string& folder);

 protected:
  // Asks first about hand edits not saved; during a walk, the walk stops
  // at its next folder and the program ends.
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  friend class ClientArea;
  void BuildMenus();
  // A checked item at the end of the View menu; `state` says whether it is
  // on after its command ran.
  void AddViewToggle(std::uint32_t command, const char* text,
                     const QIcon& picture, std::function<bool()> state);
  void AddCloseShortcuts();
  void MakeListingPaper();
  // Whether the window may close: asks first when the listing holds hand
  // edits that were not saved.
  bool MayClose();
  void SaveSettings();
  void ApplyPaneRects(const PaneRects& rects);
  void OnClientResized(int width, int height);
  void OnGapPressed();
  void OnPointerMoved(int x);
  void OnButtonReleased();
  // The drives changed: the tree follows them once nothing else runs.
  void FollowDrives();
  // The node menu's "Catalog Drive..." / "Catalog Folder...": the current
  // node scanned into a new catalog of the catalogs file.
  void CatalogCurrentNode();
  // The node menu's "Compare With Disc..." on a catalog's node and
  // "Compare With Catalog..." on a drive: what is compared asked, then
  // ShowComparison.
  void CompareWithDisc();
  void CompareWithCatalog();
  // Compares the catalog `name` with the target, with the progress window,
  // and puts what changed into the listing pane; nothing changes when
  // cancelled, and a message says when there is no difference.
  void ShowComparison(const std::string& name, const CompareTarget& target);
  // File > "Catalogs File...".
  void ChooseCatalogsFile();

  ClientArea* client_ = nullptr;
  TreePane* tree_pane_ = nullptr;
  ListingPane* listing_pane_ = nullptr;
  std::unique_ptr<QtDialogs> dialogs_;
  std::unique_ptr<ProgressWindow> progress_;
  // Before app_: its file system, the disks and the catalogs.
  std::unique_ptr<CatalogSources> sources_;
  FileSystem& live_fs_;
  std::string catalogs_file_;
  std::unique_ptr<App> app_;
  SplitterState splitter_;
  bool ask_before_closing_ = true;
  std::string settings_folder_ = SettingsFolder();
  std::unique_ptr<SettingsSession> settings_;
  // Commands, tree handlers and opened folders that are running now.
  int running_ = 0;
  // A change of the drives told and not yet followed.
  std::atomic<bool> drives_changed_ = false;
  // Last, so that it stops before anything it tells is gone.
  std::unique_ptr<DriveWatch> drive_watch_;
};

}  // namespace tabulon::ui

#endif  // TABULON_UI_MAIN_WINDOW_H_
