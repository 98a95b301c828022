// Reading the details of many small audio files (playing time, bit rate,
// tags, size and date) against reading the first 64 KiB of each of them,
// in the same run. Prints the median of each and their ratio.
//
//   details_bench FOLDER [REPETITIONS]
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "details/file_details.h"
#include "platform/audio_tags.h"
#include "platform/native_file_system.h"

namespace {

using Clock = std::chrono::steady_clock;

// The files of one folder, read by name from within it as the listing does.
struct Folder {
  std::string path;
  std::vector<std::string> names;
};

// The reference: what any reader of a file's head costs.
std::size_t ReadHeads(const std::vector<Folder>& folders) {
  std::vector<char> buffer(64 * 1024);
  std::size_t total = 0;
  for (const Folder& folder : folders) {
    if (chdir(folder.path.c_str()) != 0) continue;
    for (const std::string& file : folder.names) {
      const int fd = open(file.c_str(), O_RDONLY);
      if (fd < 0) continue;
      std::size_t got = 0;
      while (got < buffer.size()) {
        const ssize_t n = read(fd, buffer.data() + got, buffer.size() - got);
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
      }
      total += got;
      close(fd);
    }
  }
  return total;
}

// As a listing with every detail reads them: one reader for the whole run,
// one batch per folder.
std::size_t ReadDetails(const std::vector<Folder>& folders,
                        const tabulon::FileSystem& fs,
                        tabulon::AudioTagReader& reader) {
  std::size_t with_time = 0;
  tabulon::DetailsReader details(fs, &reader, {true, true});
  for (const Folder& folder : folders) {
    if (chdir(folder.path.c_str()) != 0) continue;
    for (const tabulon::FileDetails& file : details.Read(folder.names)) {
      if (file.audio && file.audio->duration_seconds) ++with_time;
    }
  }
  return with_time;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: details_bench FOLDER [REPETITIONS]\n");
    return 64;
  }
  const int repetitions = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
  std::map<std::string, std::vector<std::string>> by_folder;
  std::size_t count = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(
           std::filesystem::absolute(argv[1]))) {
    if (!entry.is_regular_file()) continue;
    by_folder[entry.path().parent_path().string()].push_back(
        entry.path().filename().string());
    ++count;
  }
  std::vector<Folder> files;
  for (auto& [path, names] : by_folder) {
    std::sort(names.begin(), names.end());
    files.push_back({path, std::move(names)});
  }
  std::unique_ptr<tabulon::FileSystem> fs = tabulon::MakeNativeFileSystem();
  std::unique_ptr<tabulon::AudioTagReader> reader =
      tabulon::MakeNativeAudioTagReader();
  if (!reader) {
    std::printf("details: no audio reader in this build\n");
    return 0;
  }
  // Once each before timing, so both find the files in the page cache.
  ReadHeads(files);
  std::size_t with_time = ReadDetails(files, *fs, *reader);
  std::vector<double> heads, details;
  for (int r = 0; r < repetitions; ++r) {
    Clock::time_point start = Clock::now();
    ReadHeads(files);
    heads.push_back(
        std::chrono::duration<double>(Clock::now() - start).count());
    start = Clock::now();
    with_time = ReadDetails(files, *fs, *reader);
    details.push_back(
        std::chrono::duration<double>(Clock::now() - start).count());
  }
  const double head = Median(heads), detail = Median(details);
  std::printf(
      "details of %zu audio files (%zu with a playing time): %.1f ms; "
      "their first 64 KiB: %.1f ms; ratio %.2f (target 3)\n",
      count, with_time, detail * 1000, head * 1000, detail / head);
  return with_time == count ? 0 : 1;
}
