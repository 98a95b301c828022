// The same commands timed in the Windows window (Tabulon.exe's own code,
// built with mingw-w64, run under Wine) and in the Qt window (built for
// Linux), on the same folders: scripts/bench-windows runs both and prints
// the ratio. Each time runs from the command until the window has drawn.
//
//   window_bench REPETITIONS FOLDER LIBRARY
//
// FOLDER is one folder of many files, listed and unlisted with "&List
// Folder" and "&UnList Folder"; LIBRARY a tree of folders, with "List
// &Sub-Folders" and "UnList Sub-&Folders". One untimed round first reads
// the folders; each line printed is "NAME MEDIAN_MS".
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/commands.h"
#include "platform/memory/null_key_store.h"
#include "platform/native_file_system.h"
#include "state/app.h"
#include "tree/open_folders.h"

#ifdef _WIN32
#include "ui_win32/main_window.h"
#else
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QTextDocument>

#include "qt_listing/listing_pane.h"
#include "ui/main_window.h"
#include "ui/tree_pane.h"
#endif

namespace tabulon::bench {
namespace {

using Clock = std::chrono::steady_clock;

double TimeMs(const std::function<void()>& settle,
              const std::function<void()>& body) {
  const Clock::time_point start = Clock::now();
  body();
  settle();
  return std::chrono::duration<double, std::milli>(Clock::now() - start)
      .count();
}

double Median(std::vector<double> times) {
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

// The folder made the node the commands act on, as a right click makes it.
bool Select(App& app, const std::string& folder) {
  const TreeItem node = OpenFolderPath(app, folder);
  if (node == kNullItem) return false;
  app.tree.SelectItem(node);
  app.tree_state.CurrentNode = node;
  return true;
}

int Run(App& app, const std::function<void()>& settle, int repetitions,
        const std::string& folder, const std::string& library) {
  struct Pair {
    const char* name;
    const std::string* folder;
    std::uint32_t list;
    std::uint32_t unlist;
  };
  const Pair pairs[] = {
      {"folder", &folder, kCmdListFolder, kCmdUnListFolder},
      {"library", &library, kCmdListSubFolders, kCmdUnListSubFolders},
  };
  for (const Pair& pair : pairs) {
    if (!Select(app, *pair.folder)) {
      std::fprintf(stderr, "window_bench: cannot open %s\n",
                   pair.folder->c_str());
      return 1;
    }
    settle();
    DispatchCommand(app, pair.list);
    DispatchCommand(app, pair.unlist);
    settle();
    std::vector<double> lists, unlists;
    for (int i = 0; i < repetitions; ++i) {
      lists.push_back(TimeMs(settle, [&] { DispatchCommand(app, pair.list); }));
      unlists.push_back(
          TimeMs(settle, [&] { DispatchCommand(app, pair.unlist); }));
    }
    const double list = Median(lists);
    const double unlist = Median(unlists);
    std::printf("%s-list %.1f\n%s-unlist %.1f\n", pair.name, list, pair.name,
                unlist);
    std::fflush(stdout);
  }
  return 0;
}

}  // namespace
}  // namespace tabulon::bench

int main(int argc, char** argv) {
  using namespace tabulon;
  if (argc != 4) {
    std::fputs("usage: window_bench REPETITIONS FOLDER LIBRARY\n", stderr);
    return 2;
  }
  const int repetitions = std::max(1, std::atoi(argv[1]));
  const std::string folder = ResolveFolder(argv[2]);
  const std::string library = ResolveFolder(argv[3]);
  std::unique_ptr<FileSystem> file_system = MakeNativeFileSystem();
  NullKeyStore key_store;
#ifdef _WIN32
  HINSTANCE instance = GetModuleHandleW(nullptr);
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_TREEVIEW_CLASSES};
  InitCommonControlsEx(&controls);
  if (!LoadLibraryW(L"riched20.dll")) return 1;
  HWND window = win32::OpenMainWindow(instance, *file_system, key_store);
  if (!window) return 1;
  win32::Settle(window);
  const int result = bench::Run(
      win32::MainWindowApp(), [window] { win32::Settle(window); }, repetitions,
      folder, library);
  DestroyWindow(window);
  return result;
#else
  QApplication application(argc, argv);
  ui::MainWindow window(*file_system, key_store);
  window.show();
  const auto settle = [&window] {
    // A long document is laid out in steps; its size finishes the layout.
    window.listing_pane()->document()->documentLayout()->documentSize();
    QCoreApplication::processEvents();
    window.repaint();
    window.listing_pane()->ShownView().viewport()->repaint();
    window.tree_pane()->viewport()->repaint();
    QCoreApplication::processEvents();
  };
  settle();
  return bench::Run(window.app(), settle, repetitions, folder, library);
#endif
}
