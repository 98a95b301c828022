// Measure 6: peak memory after List Sub-Folders and after GenerateListing.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "bench/bench_measures.h"

namespace tabulon::bench {
namespace {

long PeakKilobytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
  }
  return 0;
}

}  // namespace

int RunMemoryPass(Session& s) {
  std::unique_ptr<ui::MainWindow> window = s.NewWindow();
  const long before = PeakKilobytes();
  MarkSubFolders(window->app(), true);
  Settle(*window->tree_pane());
  const long after_tree = PeakKilobytes();
  GenerateListing(window->app());
  SettleText(*window->listing_pane());
  const long after_listing = PeakKilobytes();
  const int nodes = Session::CountNodes(window->app().tree,
                                        window->app().tree_state.RootNode);
  const int lines = window->listing_pane()->LineCount();
  std::printf("memory %d %d %ld %ld %ld\n", nodes, lines, before, after_tree,
              after_listing);
  return 0;
}

std::optional<Memory> MeasureMemory(const std::string& library) {
  const std::string command = "'/proc/" + std::to_string(getpid()) +
                              "/exe' --memory-pass '--fixture=" + library + "'";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return std::nullopt;
  Memory memory;
  char line[512];
  bool found = false;
  while (std::fgets(line, sizeof line, pipe)) {
    if (std::sscanf(line, "memory %d %d %ld %ld %ld", &memory.nodes,
                    &memory.lines, &memory.before, &memory.after_tree,
                    &memory.after_listing) == 5) {
      found = true;
    }
  }
  if (pclose(pipe) != 0 || !found) return std::nullopt;
  return memory;
}

}  // namespace tabulon::bench
