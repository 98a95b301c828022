// Folders dropped from Explorer: the paths of a real drop handle (HDROP) as
// DragQueryFileW reads them, files and what is gone left out.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/temp_tree.h"
#include "ui_win32/main_window.h"

namespace tabulon {
namespace {

// A drop handle as Explorer hands it over: DROPFILES, then the wide paths,
// each ended by a null, and a null after the last.
HDROP MakeDrop(const std::vector<std::wstring>& paths) {
  std::size_t chars = 1;
  for (const std::wstring& path : paths) chars += path.size() + 1;
  HGLOBAL memory =
      GlobalAlloc(GHND, sizeof(DROPFILES) + chars * sizeof(wchar_t));
  auto* files = static_cast<DROPFILES*>(GlobalLock(memory));
  files->pFiles = sizeof(DROPFILES);
  files->fWide = TRUE;
  auto* at = reinterpret_cast<wchar_t*>(files + 1);
  for (const std::wstring& path : paths) {
    std::memcpy(at, path.c_str(), (path.size() + 1) * sizeof(wchar_t));
    at += path.size() + 1;
  }
  GlobalUnlock(memory);
  return static_cast<HDROP>(memory);
}

std::wstring Wide(const std::string& text) {
  std::wstring wide(text.size() + 1, L'\0');
  wide.resize(static_cast<std::size_t>(
                  MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, wide.data(),
                                      static_cast<int>(wide.size()))) -
              1);
  return wide;
}

TEST(DroppedFolders, TakesTheFoldersAndLeavesTheRest) {
  testing::TempTree tree;
  tree.Make({"Album One/a.mp3", "Caf\xC3\xA9/b.mp3", "song.mp3"});
  const std::string root = tree.Root();
  HDROP drop = MakeDrop({Wide(root + "Album One"), Wide(root + "song.mp3"),
                         Wide(root + "Caf\xC3\xA9\\"), Wide(root + "Gone")});
  const std::vector<std::string> folders = win32::DroppedFolders(drop);
  GlobalFree(drop);
  EXPECT_EQ(folders, (std::vector<std::string>{root + "Album One",
                                               root + "Caf\xC3\xA9"}));
  // Files alone open nothing.
  HDROP files = MakeDrop({Wide(root + "song.mp3")});
  EXPECT_EQ(win32::DroppedFolders(files), std::vector<std::string>{});
  GlobalFree(files);
}

}  // namespace
}  // namespace tabulon
