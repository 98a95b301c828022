// One QApplication for every test of this program, made before the first
// test and gone after the last, in the English the program shows; and a
// last guard against a modal window that no helper answered.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <memory>

#include "ui/translations.h"

namespace {

// A modal window still up after this long fails the test and is closed,
// whichever helper forgot it: a test must fail, never wait forever.
constexpr int kModalBoundMs = 30000;

class ModalWatchdog {
 public:
  ModalWatchdog() {
    timer_.setInterval(250);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Check(); });
    timer_.start();
  }

 private:
  void Check() {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal != watched_) {
      watched_ = modal;
      shown_.start();
      return;
    }
    if (modal == nullptr || shown_.elapsed() < kModalBoundMs) return;
    ADD_FAILURE() << "a modal " << modal->metaObject()->className() << " \""
                  << modal->windowTitle().toStdString()
                  << "\" was left open; closed";
    if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
    if (modal->isVisible()) modal->hide();
    shown_.start();
  }

  QTimer timer_;
  QPointer<QWidget> watched_;
  QElapsedTimer shown_;
};

class QtEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    if (QApplication::instance()) return;
    application_ = std::make_unique<QApplication>(argc_, argv_);
    // The English the window shows under the C locale, singulars and all.
    tabulon::ui::InstallTranslations({});
    watchdog_ = std::make_unique<ModalWatchdog>();
  }
  void TearDown() override {
    watchdog_.reset();
    application_.reset();
  }

 private:
  int argc_ = 1;
  char name_[14] = "tabulon_tests";
  char* argv_[2] = {name_, nullptr};
  std::unique_ptr<QApplication> application_;
  std::unique_ptr<ModalWatchdog> watchdog_;
};

[[maybe_unused]] ::testing::Environment* const kQtEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtEnvironment);

}  // namespace
