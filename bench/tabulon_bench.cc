// Speed at scale: the folder tree, the listing, Save As and Print on a large
// music library, each through the real panes (offscreen), each timed against
// a reference measured in the same run, and the growth from one library to
// one twice its size, and from one huge folder to one ten times as large.
//
//   tabulon_bench --fixture=LIBRARY [--double=LIBRARY2]
//                 [--flat=FLAT --flat-large=FLAT10 --list-program=PATH]
//                 [--repetitions=N] [Google Benchmark flags]
//
// LIBRARY is a folder made by make_fixture, FLAT one made by make_fixture
// --flat; PATH is tabulon-list. A measure whose folder is not given is left
// out.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QApplication>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_measures.h"
#include "bench/bench_session.h"

namespace tabulon::bench {
namespace {

std::string TakeFlag(int& argc, char** argv, const char* prefix) {
  const std::size_t length = std::strlen(prefix);
  std::string value;
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], prefix, length) == 0) {
      value = argv[i] + length;
      if (value.empty()) value = "1";
    } else {
      argv[kept++] = argv[i];
    }
  }
  argc = kept;
  argv[argc] = nullptr;
  return value;
}

}  // namespace
}  // namespace tabulon::bench

int main(int argc, char** argv) {
  using namespace tabulon::bench;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  const std::string single = TakeFlag(argc, argv, "--fixture=");
  const std::string twice = TakeFlag(argc, argv, "--double=");
  const std::string flat_one = TakeFlag(argc, argv, "--flat=");
  const std::string flat_ten = TakeFlag(argc, argv, "--flat-large=");
  // The listing enters folders: a relative name would not be found later.
  std::string list_program = TakeFlag(argc, argv, "--list-program=");
  if (!list_program.empty()) list_program = fs::absolute(list_program);
  const std::string repetitions_flag = TakeFlag(argc, argv, "--repetitions=");
  const bool memory_pass = !TakeFlag(argc, argv, "--memory-pass").empty();
  if (single.empty()) {
    std::fprintf(stderr,
                 "usage: tabulon_bench --fixture=LIBRARY [--double=LIBRARY2] "
                 "[--flat=FLAT --flat-large=FLAT10 --list-program=PATH] "
                 "[--repetitions=N] [benchmark flags]\n");
    return 2;
  }
  const int repetitions =
      repetitions_flag.empty()
          ? 5
          : std::max(1, std::atoi(repetitions_flag.c_str()));

  char work_template[] = "/tmp/tabulon-bench-XXXXXX";
  if (!mkdtemp(work_template)) {
    std::perror("tabulon_bench: mkdtemp");
    return 1;
  }
  const fs::path work = work_template;

  int result = 0;
  {
    QApplication application(argc, argv);
    std::vector<std::unique_ptr<Session>> sessions;
    std::vector<std::unique_ptr<Session>> flat;
    const auto open = [&](auto& into, const char* label,
                          const std::string& library) {
      if (library.empty()) return;
      into.push_back(std::make_unique<Session>(label, fs::absolute(library),
                                               work / label));
    };
    open(sessions, "1x", single);
    open(sessions, "2x", twice);
    open(flat, "flat", flat_one);
    open(flat, "flat10x", flat_ten);

    if (memory_pass) {
      result = RunMemoryPass(*sessions.front());
    } else {
      std::map<std::string, Memory> memory;
      for (auto* group : {&sessions, &flat}) {
        for (auto& s : *group) {
          if (auto m = MeasureMemory(s->library().string())) {
            memory[s->label()] = *m;
          } else {
            std::fprintf(stderr, "tabulon_bench: memory pass failed for %s\n",
                         s->library().c_str());
          }
        }
      }
      std::vector<Session*> libraries;
      for (auto& s : sessions) {
        RegisterMeasures(*s, repetitions);
        RegisterStoreMeasures(*s, repetitions);
        libraries.push_back(s.get());
      }
      RegisterPending(libraries);
      // A print of the huge folder takes half a minute: the fewest rounds
      // a growth is judged on give its median. Its listing takes seconds,
      // and its growth swings with the minute it was taken in: it gets them
      // all. The single folders one after the other.
      for (auto& s : flat) {
        RegisterFlatMeasures(*s, repetitions, kGrowthRounds, list_program);
        RegisterPending({s.get()});
      }
      for (auto& s : sessions) WalkOnce(*s);
      benchmark::Initialize(&argc, argv);
      Collector collector;
      RunContext context{SourceCommit(), LoadAverage(), {}};
      benchmark::RunSpecifiedBenchmarks(&collector);
      context.load_after = LoadAverage();
      std::vector<Session*> order;
      for (auto& s : sessions) order.push_back(s.get());
      std::vector<Session*> flat_order;
      for (auto& s : flat) flat_order.push_back(s.get());
      if (!PrintSummary(collector, order, flat_order, memory, context)) {
        result = 1;
      }
      benchmark::Shutdown();
    }
    // Windows and panes go before the application.
    sessions.clear();
    flat.clear();
  }
  std::error_code ignored;
  fs::remove_all(work, ignored);
  return result;
}
