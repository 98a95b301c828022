// File > "Find...": a window of its own beside the main window, which
// finds files and folders by name in the catalogs while the tree and the
// listing stay in use; a result opens its folder in the tree.
#ifndef TABULON_UI_WIN32_WIN32_FIND_WINDOW_H_
#define TABULON_UI_WIN32_WIN32_FIND_WINDOW_H_

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "catalog/catalog_find.h"
#include "state/app.h"
#include "ui_win32/windows_api.h"

namespace tabulon::win32 {

class Win32FindWindow {
 public:
  // `catalogs_file` says the file the main window shows at the time.
  Win32FindWindow(HWND owner, HINSTANCE instance, App& app,
                  std::function<std::string()> catalogs_file);
  ~Win32FindWindow();
  Win32FindWindow(const Win32FindWindow&) = delete;
  Win32FindWindow& operator=(const Win32FindWindow&) = delete;

  // Opens the window, or brings it to the front, with the catalogs of the
  // file in use.
  void Show();
  HWND Handle() const { return window_; }
  // The window's keys (Tab, Enter, Esc, its hot keys): true when taken.
  bool TakeMessage(MSG& message);

 private:
  static INT_PTR CALLBACK Procedure(HWND dialog, UINT message, WPARAM wparam,
                                    LPARAM lparam);
  INT_PTR Handle(UINT message, WPARAM wparam, LPARAM lparam);
  void Create();
  void FillCatalogs();
  void StartFind();
  void StopFind();
  void TakeFound();
  void Finish();
  void Sort(int column);
  void ShowRows();
  void OpenResult(int row);
  void SetStatus(const std::string& text);
  LRESULT OnNotify(const NMHDR& header);

  HWND owner_;
  HINSTANCE instance_;
  App& app_;
  std::function<std::string()> catalogs_file_;
  HWND window_ = nullptr;
  HWND results_ = nullptr;
  HWND catalogs_ = nullptr;
  // The results in the order shown, and the text each cell shows.
  std::vector<FoundItem> rows_;
  std::wstring cell_;
  int sort_column_ = -1;
  bool sort_ascending_ = true;
  // What the worker found and the window has not taken yet.
  std::thread worker_;
  std::atomic<bool> cancel_{false};
  std::mutex found_mutex_;
  std::vector<FoundItem> found_;
  bool posted_ = false;
  std::string error_;
};

}  // namespace tabulon::win32

#endif  // TABULON_UI_WIN32_WIN32_FIND_WINDOW_H_
