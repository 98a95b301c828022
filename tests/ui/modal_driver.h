// Drives a modal dialog from inside its own event loop: the action runs on
// the dialog once it shows, and anything still open after a while is
// rejected so a test fails instead of hanging.
#ifndef TABULON_TESTS_UI_MODAL_DRIVER_H_
#define TABULON_TESTS_UI_MODAL_DRIVER_H_

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPixmap>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>

namespace tabulon::testing {

// Saves a picture of the widget when TABULON_TEST_ARTIFACTS names a folder,
// for a look at what the user sees.
inline void KeepPicture(QWidget* widget, const QString& name) {
  const QByteArray folder = qgetenv("TABULON_TEST_ARTIFACTS");
  if (folder.isEmpty()) return;
  QApplication::processEvents();
  widget->grab().save(QString::fromLocal8Bit(folder) + "/" + name + ".png");
}

class ModalDriver {
 public:
  // `action` gets the first modal widget that shows.
  explicit ModalDriver(std::function<void(QWidget*)> action)
      : action_(std::move(action)) {
    clock_.start();
    Poll();
  }
  ~ModalDriver() { *alive_ = false; }

  bool Ran() const { return ran_; }
  // A second modal widget appeared after the action (a question, say).
  bool SawAnother() const { return saw_another_; }

 private:
  void Poll() {
    std::shared_ptr<bool> alive = alive_;
    QTimer::singleShot(10, qApp, [this, alive] {
      if (!*alive) return;
      QWidget* modal = QApplication::activeModalWidget();
      if (modal != nullptr && !ran_) {
        ran_ = true;
        first_ = modal;
        action_(modal);
      } else if (modal != nullptr && modal != first_) {
        saw_another_ = true;
        Close(modal);
      } else if (modal != nullptr && clock_.elapsed() > 10000) {
        Close(modal);
      }
      if (clock_.elapsed() < 15000) Poll();
    });
  }

  static void Close(QWidget* modal) {
    if (auto* dialog = qobject_cast<QDialog*>(modal)) {
      dialog->reject();
    } else {
      modal->close();
    }
  }

  std::function<void(QWidget*)> action_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  QElapsedTimer clock_;
  QWidget* first_ = nullptr;
  bool ran_ = false;
  bool saw_another_ = false;
};

}  // namespace tabulon::testing

#endif  // TABULON_TESTS_UI_MODAL_DRIVER_H_
