// The families of measures, each registered for a session, the peak
// memory pass and the report that sets each measure against its reference.
#ifndef TABULON_BENCH_BENCH_MEASURES_H_
#define TABULON_BENCH_BENCH_MEASURES_H_

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "bench/bench_session.h"

namespace tabulon::bench {

// A growth compares the medians of at least this many rounds of each side:
// one round is one minute of the machine.
inline constexpr int kGrowthRounds = 3;

// 1 to 5: the tree, the listing, Save As and Print on a library.
void RegisterMeasures(Session& s, int repetitions);
// 7: the Options dialog on a store of many names.
void RegisterStoreMeasures(Session& s, int repetitions);
// One folder of many files: listed in the window (the command, the rebuild
// and the paint), printed from the window, and printed by tabulon-list.
void RegisterFlatMeasures(Session& s, int repetitions, int print_repetitions,
                          const std::string& list_program);

// 6: peak memory, in a process of its own so that nothing else has raised it.
struct Memory {
  int nodes = 0;
  int lines = 0;
  long before = 0, after_tree = 0, after_listing = 0;  // kB
};

// The pass that process runs: prints one line for MeasureMemory.
int RunMemoryPass(Session& s);
std::optional<Memory> MeasureMemory(const std::string& library);

// The report.
class Collector : public benchmark::ConsoleReporter {
 public:
  Collector()
      : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

  // Keeps every repetition; shows each one only while there is no median.
  void ReportRuns(const std::vector<Run>& runs) override {
    std::vector<Run> shown;
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      if (run.run_type == Run::RT_Iteration) {
        seconds_[run.run_name.function_name].push_back(
            run.real_accumulated_time / static_cast<double>(run.iterations));
        if (run.repetitions <= 1) shown.push_back(run);
      } else if (run.aggregate_name == "median") {
        shown.push_back(run);
      }
    }
    if (!shown.empty()) ConsoleReporter::ReportRuns(shown);
  }

  // The median of the repetitions, in milliseconds.
  std::optional<double> Millis(const std::string& name) const {
    auto it = seconds_.find(name);
    if (it == seconds_.end() || it->second.empty()) return std::nullopt;
    std::vector<double> values = it->second;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    const double median =
        n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    return median * 1000.0;
  }
  // The slowest repetition, in milliseconds.
  std::optional<double> Worst(const std::string& name) const {
    auto it = seconds_.find(name);
    if (it == seconds_.end() || it->second.empty()) return std::nullopt;
    return *std::max_element(it->second.begin(), it->second.end()) * 1000.0;
  }
  int Rounds(const std::string& name) const {
    auto it = seconds_.find(name);
    return it == seconds_.end() ? 0 : static_cast<int>(it->second.size());
  }

 private:
  std::map<std::string, std::vector<double>> seconds_;
};

// What the run was measured on: the program's commit and the machine's load
// average (/proc/loadavg) before the measures and after them.
struct RunContext {
  std::string commit;
  std::string load_before;
  std::string load_after;
};
std::string SourceCommit();
std::string LoadAverage();

// One line per measure against its reference, and the verdict. False when a
// reference did not do the same work as its measure, so that a ratio could
// not be judged: the run has failed.
bool PrintSummary(const Collector& results,
                  const std::vector<Session*>& sessions,
                  const std::vector<Session*>& flat,
                  const std::map<std::string, Memory>& memory,
                  const RunContext& context);
}  // namespace tabulon::bench

#endif  // TABULON_BENCH_BENCH_MEASURES_H_
