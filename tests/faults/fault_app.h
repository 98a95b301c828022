// The program over a real temporary drive: the real tree and listing panes,
// the Linux file system and extension store, with only the platform's
// dialogs scripted, so that hostile folders and failing devices meet the
// code a user runs.
#ifndef TABULON_TESTS_FAULTS_FAULT_APP_H_
#define TABULON_TESTS_FAULTS_FAULT_APP_H_

#include <QProcess>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/commands.h"
#include "app/tree_interaction.h"
#include "platform/posix/posix_file_system.h"
#include "platform/posix/posix_key_store.h"
#include "qt_listing/listing_pane.h"
#include "qt_listing/qt_print_surface.h"
#include "support/app_fixture.h"
#include "support/temp_drive.h"
#include "tree/folder_tree.h"
#include "ui/tree_pane.h"

namespace tabulon::testing {

// The drive comes first: the file system and the store are made from it.
struct FaultDrive {
  TempDrive disk;
};

struct FaultApp : FaultDrive,
                  AppFixture<ui::TreePane, ui::ListingPane, PosixKeyStore,
                             PosixFileSystem> {
  FaultApp()
      : AppFixture(disk.MakeFileSystem(),
                   (disk.ConfigHome() / "Velmont" / "qzl").string()) {
    tree.resize(300, 400);
    listing.resize(600, 400);
    tree.SetNotificationSink([this](const TreeNotification& notification) {
      HandleTreeNotification(app, notification);
    });
    StartUp(app);
  }

  TreeItem Drive() const {
    return tree.GetNextItem(app.tree_state.RootNode, Relation::kChild);
  }

  // Selects each folder of a path below the drive in turn, as a user
  // clicking down the tree does; null where a folder is not in the tree.
  TreeItem Open(const std::vector<std::string>& names) {
    TreeItem node = Drive();
    tree.SelectItem(node);
    for (const std::string& name : names) {
      node = Child(node, name);
      if (node == kNullItem) return kNullItem;
      tree.SelectItem(node);
    }
    return node;
  }

  void Command(TreeItem node, std::uint32_t command) {
    app.tree_state.CurrentNode = node;
    DispatchCommand(app, command);
  }

  // Save As into `path` with the filter at `filter_index` chosen; the
  // messages shown are in dialogs.errors.
  void SaveAs(const std::string& path, int filter_index = 1) {
    dialogs.save_file = [path, filter_index](SaveFileRequest& request) {
      request.filter_index = filter_index;
      return path;
    };
    DispatchCommand(app, kCmdSaveAs);
  }

  // Print, the printer being whatever `make` returns.
  template <typename Make>
  void Print(Make make) {
    dialogs.print_dialog = [make]() -> std::optional<PrintChoice> {
      return PrintChoice{make(), false};
    };
    DispatchCommand(app, kCmdPrint);
  }
};

// Runs a tool and gives its standard output, or nothing when it fails.
inline std::optional<std::string> RunTool(const QString& program,
                                          const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  if (!process.waitForFinished(60000) ||
      process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
    return std::nullopt;
  }
  return process.readAllStandardOutput().toStdString();
}

}  // namespace tabulon::testing

#endif  // TABULON_TESTS_FAULTS_FAULT_APP_H_
