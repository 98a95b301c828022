// Measure 8: one folder of many files.
#include <algorithm>
#include <string>

#include "bench/bench_measures.h"
#include "output/print_listing.h"

namespace tabulon::bench {

void RegisterFlatMeasures(Session& s, int repetitions, int print_repetitions,
                          const std::string& list_program) {
  // Every measure here enters a growth.
  const auto add = [&](const char* key, auto body) {
    AddMeasure(s, std::max(repetitions, kGrowthRounds), key, body);
  };
  const auto add_print = [&](const char* key, auto body) {
    AddMeasure(s, print_repetitions, key, body);
  };
  add("flat_list", [&s](benchmark::State& state) {
    ui::MainWindow& window = s.Listed();
    MeasureListFolder(state, window, s.FirstFolder(0));
  });
  // Qt's own plain text edit with the same lines, for what its document
  // alone does with ten times the lines.
  add("flat_plain_edit",
      [&s](benchmark::State& state) { MeasurePlainEdit(state, s); });
  add_print("flat_print", [&s](benchmark::State& state) {
    App& app = s.OutputApp();
    Measure(
        state, [] {}, [&] { PrintListing(app); });
    s.pages["flat_print"] = CountPdfPages(s.work() / "listing.pdf");
  });
  if (list_program.empty()) return;
  add_print("flat_list_pdf", [&s, list_program](benchmark::State& state) {
    const fs::path pdf = s.work() / "tabulon-list.pdf";
    const std::string tracks = (s.library() / "tracks").string();
    Measure(
        state, [] {},
        [&] {
          RunQuietly(
              {list_program, "--format", "pdf", "-o", pdf.string(), tracks});
        });
    s.pages["flat_list_pdf"] = CountPdfPages(pdf);
  });
}

}  // namespace tabulon::bench
