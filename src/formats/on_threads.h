// Independent jobs shared out to a few threads that live for one call.
#ifndef TABULON_FORMATS_ON_THREADS_H_
#define TABULON_FORMATS_ON_THREADS_H_

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <system_error>
#include <thread>
#include <vector>

namespace tabulon {

// Threads for work whose time goes to the kernel's lookups and directory
// reads, the calling one among them: they gain from more cores than a
// batch of statuses does; beyond eight little.
inline unsigned ExportThreads() {
  return std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
}

// Calls `job(i)` for each i below `count` on up to `threads` threads, the
// calling one of them, and returns when every call has returned. Each job
// must write a place of its own, so the results keep the order of i.
template <typename Job>
void OnThreads(std::size_t count, unsigned threads, const Job& job) {
  std::atomic<std::size_t> next = 0;
  const auto work = [&] {
    for (std::size_t i = next++; i < count; i = next++) job(i);
  };
  std::vector<std::thread> helpers;
  const std::size_t wanted = std::min<std::size_t>(threads, count);
  try {
    for (std::size_t i = 1; i < wanted; ++i) helpers.emplace_back(work);
  } catch (const std::system_error&) {
    // Fewer threads, or this one alone.
  }
  work();
  for (std::thread& helper : helpers) helper.join();
}

}  // namespace tabulon

#endif  // TABULON_FORMATS_ON_THREADS_H_
