// Measure 7: opening the Options dialog on a store of many names.
#include <QApplication>
#include <QComboBox>
#include <QTimer>
#include <fstream>
#include <string>

#include "app/commands.h"
#include "bench/bench_measures.h"
#include "options/options_dialog.h"
#include "ui/qt_dialogs.h"

namespace tabulon::bench {

// A store of 100,000 names, as a user's hand-made or generated file might
// hold: opening the Options dialog reads it whole into the drop-down.
constexpr int kStoreNames = 100000;

fs::path BigStore(Session& s) {
  const fs::path path = s.work() / "big-store" / "qzl";
  if (!fs::exists(path)) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    for (int i = 0; i < kStoreNames; ++i) out << "ext" << i << "\n";
  }
  return path;
}

void RegisterStoreMeasures(Session& s, int repetitions) {
  const auto add = [&](const char* key, auto body) {
    AddMeasure(s, repetitions, key, body);
  };
  add("open_options_big_store", [&s](benchmark::State& state) {
    PosixKeyStore store(BigStore(s).string());
    QWidget owner;
    ui::QtDialogs dialogs(&owner);
    App& from = s.Marked().app();
    App app(from.tree, from.listing, s.file_system(), store, dialogs);
    Measure(
        state, [] {},
        [&] {
          // Closed as soon as it shows: the time is the opening.
          QTimer::singleShot(0, [] {
            if (QWidget* open = QApplication::activeModalWidget()) {
              open->close();
            }
          });
          RunOptionsDialog(app, [&app] { RebuildListing(app); });
        });
  });
  add("combo_add_items", [&s](benchmark::State& state) {
    const fs::path path = BigStore(s);
    Measure(
        state, [] {},
        [&] {
          std::ifstream in(path, std::ios::binary);
          QStringList names;
          for (std::string line; std::getline(in, line);) {
            names.append(QStringLiteral("*.") + QString::fromStdString(line));
          }
          QComboBox box;
          box.setEditable(true);
          box.addItems(names);
          box.show();
          QApplication::processEvents();
        });
  });
}

}  // namespace tabulon::bench
