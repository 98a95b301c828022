// Makes the benchmark's music library: N artist folders, each with 5 album
// folders of 10 ".mp3" files, a "cover.jpg" and an "info.txt", all empty.
// The names come from a fixed seed, so every run makes the same tree.
// With --flat, FOLDER holds one folder "tracks" of N empty files
// "track0000000.mp3" and on: the one huge folder of the growth measure.
//
//   make_fixture FOLDER ARTISTS
//   make_fixture --flat FOLDER N
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

namespace {

constexpr int kAlbumsPerArtist = 5;
constexpr int kTracksPerAlbum = 10;

// A small linear congruential generator: the same names on every machine,
// unlike the distributions of <random>.
class Names {
 public:
  std::uint32_t Next() {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<std::uint32_t>(state_ >> 33);
  }

  std::string Word() {
    // A few names outside ASCII and in lower case, as real libraries have.
    static const char* const kSyllables[] = {
        "ka",  "lo", "mi", "ra",  "ve", "son", "dor", "el",  "an", "tis",
        "bru", "ne", "ga", "que", "zé", "ö",   "lu",  "ber", "fa", "no"};
    constexpr std::uint32_t kCount = sizeof kSyllables / sizeof *kSyllables;
    std::string word;
    const std::uint32_t length = 2 + Next() % 2;
    for (std::uint32_t i = 0; i < length; ++i) {
      word += kSyllables[Next() % kCount];
    }
    if (Next() % 8 != 0 && word[0] >= 'a' && word[0] <= 'z') {
      word[0] = static_cast<char>(word[0] - 'a' + 'A');
    }
    return word;
  }

  std::string Words(int count) {
    std::string text = Word();
    for (int i = 1; i < count; ++i) {
      text += ' ';
      text += Word();
    }
    return text;
  }

 private:
  std::uint64_t state_ = 20240601;
};

// A name not yet taken among its siblings.
std::string Unique(std::set<std::string>& taken, std::string name) {
  std::string candidate = name;
  for (int n = 2; !taken.insert(candidate).second; ++n) {
    candidate = name + " (" + std::to_string(n) + ")";
  }
  return candidate;
}

bool MakeDir(const std::string& path) {
  if (mkdir(path.c_str(), 0755) == 0 || errno == EEXIST) return true;
  std::fprintf(stderr, "make_fixture: %s: %s\n", path.c_str(),
               std::strerror(errno));
  return false;
}

bool MakeFile(const std::string& path) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) {
    std::fprintf(stderr, "make_fixture: %s: %s\n", path.c_str(),
                 std::strerror(errno));
    return false;
  }
  close(fd);
  return true;
}

int MakeFlat(const std::string& root, int files) {
  const std::string folder = root + "/tracks";
  if (!MakeDir(root) || !MakeDir(folder)) return 1;
  for (int i = 0; i < files; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "/track%07d.mp3", i);
    if (!MakeFile(folder + name)) return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "--flat") == 0 &&
      std::atoi(argv[3]) > 0) {
    return MakeFlat(argv[2], std::atoi(argv[3]));
  }
  if (argc != 3 || std::atoi(argv[2]) <= 0) {
    std::fprintf(stderr,
                 "usage: make_fixture FOLDER ARTISTS\n"
                 "       make_fixture --flat FOLDER FILES\n");
    return 2;
  }
  const std::string root = argv[1];
  const int artists = std::atoi(argv[2]);
  if (!MakeDir(root)) return 1;
  Names names;
  std::set<std::string> artist_names;
  for (int a = 0; a < artists; ++a) {
    const std::string artist =
        root + "/" + Unique(artist_names, names.Words(2));
    if (!MakeDir(artist)) return 1;
    std::set<std::string> album_names;
    for (int b = 0; b < kAlbumsPerArtist; ++b) {
      const std::string album =
          artist + "/" +
          Unique(album_names, std::to_string(1960 + names.Next() % 60) + " - " +
                                  names.Words(1 + b % 3));
      if (!MakeDir(album)) return 1;
      for (int t = 1; t <= kTracksPerAlbum; ++t) {
        char number[8];
        std::snprintf(number, sizeof number, "%02d", t);
        if (!MakeFile(album + "/" + number + " - " +
                      names.Words(1 + names.Next() % 3) + ".mp3")) {
          return 1;
        }
      }
      if (!MakeFile(album + "/cover.jpg") || !MakeFile(album + "/info.txt")) {
        return 1;
      }
    }
  }
  return 0;
}
