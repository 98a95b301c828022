// The small window that shows while a walk or a rebuild runs long: folders
// read so far, the one being read, and Cancel. While any such work runs the
// program keeps drawing and answers its close box, but takes no other input
// but the window's.
#ifndef TABULON_UI_PROGRESS_WINDOW_H_
#define TABULON_UI_PROGRESS_WINDOW_H_

#include <QDialog>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/progress.h"

class QLabel;
class QPushButton;

namespace tabulon::ui {

class ProgressWindow : public QObject, public Progress {
  Q_OBJECT

 public:
  // Shown over `owner`; `frozen` are not redrawn during a rebuild, which
  // changes them from inside.
  explicit ProgressWindow(QWidget* owner, std::vector<QWidget*> frozen = {});
  ~ProgressWindow() override;

  void Begin(Work work) override;
  bool Step(std::string_view folder_path) override;
  void End() override;

  // The program is to end: every work stops at its next folder.
  void RequestQuit();
  bool Busy() const { return depth_ > 0; }

  // The window, while it shows; null otherwise.
  QDialog* Window() const;

  // How long work runs before the window shows, in milliseconds.
  void SetShowAfter(int milliseconds) { show_after_ = milliseconds; }
  // How often events are let in while work runs, in milliseconds.
  void SetEventsEvery(int milliseconds) { events_every_ = milliseconds; }

  // Told true when a walk begins and false when it ends, for the pane it
  // fills.
  void OnWalk(std::function<void(bool)> told) { on_walk_ = std::move(told); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool ShouldStop() const;
  void Show();
  void Refresh();

  QWidget* owner_;
  std::vector<QWidget*> frozen_;
  std::function<void(bool)> on_walk_;
  QPointer<QDialog> dialog_;
  QLabel* what_ = nullptr;
  QLabel* count_ = nullptr;
  QLabel* folder_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QElapsedTimer started_;
  QElapsedTimer since_events_;
  int show_after_ = 500;
  // Often enough to draw and to answer a close within a second, rare enough
  // to cost the work nothing.
  int events_every_ = 100;
  Work work_ = Work::kWalk;
  int depth_ = 0;
  long folders_ = 0;
  std::string current_;
  bool cancelled_ = false;
  bool quit_ = false;
  bool cursor_set_ = false;
};

}  // namespace tabulon::ui

#endif  // TABULON_UI_PROGRESS_WINDOW_H_
