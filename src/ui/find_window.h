// File > "Find...": names found in the catalogs and, when asked, on the
// live drives, in a table filled as they are found.
#ifndef TABULON_UI_FIND_WINDOW_H_
#define TABULON_UI_FIND_WINDOW_H_

#include <QDialog>
#include <QTimer>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "catalog/catalog_find.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;

namespace tabulon::ui {

class MainWindow;

class FindWindow : public QDialog {
  Q_OBJECT

 public:
  // Finds in the catalogs of `catalogs_file`; opens folders in `window`.
  FindWindow(MainWindow& window, std::string catalogs_file);
  ~FindWindow() override;

  // Reads the catalogs again and shows the window.
  void ShowAgain();

  // Where Save Results As writes; empty: cancelled. A file dialog unless
  // set otherwise.
  std::function<std::string()> ask_save_path;

  // Whether a find is still running.
  bool Finding() const { return worker_.joinable() && !done_; }

  QLineEdit* pattern() const { return pattern_; }
  QComboBox* kinds() const { return kinds_; }
  QListWidget* catalogs() const { return catalogs_; }
  QCheckBox* live_drives() const { return live_drives_; }
  QTableWidget* results() const { return results_; }
  QLabel* status() const { return status_; }
  QPushButton* list_folders() const { return list_folders_; }
  QPushButton* save_results() const { return save_results_; }
  QPushButton* stop() const { return stop_; }

  void StartFind();
  void StopFind();
  // The folder of the result in `row` opened in the tree and selected.
  void OpenResult(int row);
  void ListResultFolders();
  void SaveResults();

 private:
  void ReadCatalogs();
  void TakeFound();
  void Finish(int generation);
  FoundItem ItemOf(int row) const;

  MainWindow& window_;
  std::string catalogs_file_;
  QLineEdit* pattern_ = nullptr;
  QComboBox* kinds_ = nullptr;
  QListWidget* catalogs_ = nullptr;
  QCheckBox* live_drives_ = nullptr;
  QTableWidget* results_ = nullptr;
  QLabel* status_ = nullptr;
  QPushButton* find_ = nullptr;
  QPushButton* stop_ = nullptr;
  QPushButton* list_folders_ = nullptr;
  QPushButton* save_results_ = nullptr;
  QTimer drain_;

  std::thread worker_;
  std::atomic<bool> cancel_{false};
  std::atomic<bool> done_{true};
  std::mutex found_mutex_;
  std::vector<FoundItem> found_;  // found, not yet in the table
  bool posted_ = false;           // a TakeFound is on its way
  int generation_ = 0;            // of the latest find
  std::string error_;             // what stopped the find, under the mutex
  std::vector<FoundItem> rows_;   // by the row's first number
};

// Puts "Find..." (Ctrl+F) after the items of the window's File menu.
void AddFindMenuItem(MainWindow& window);

}  // namespace tabulon::ui

#endif  // TABULON_UI_FIND_WINDOW_H_
