// Writes catalogs of generated music libraries straight into a catalogs
// file, through the store's own writes, and the same paths, one per line,
// for plocate-build --plaintext:
//
//   make_catalogs DB PATHS CATALOGS FILES
//
// Each catalog "disc01"... holds artists of 10 albums of 10 tracks, FILES
// in all. A track's title is made of words, among them "Moonlight" in one
// title of 1,000, "Love" in one of 10, and "Qzxvkj" in five titles over
// all: the rare, the medium and the common query. No folder name holds
// them, so a find of names and a locate of paths find the same files.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "catalog/catalog_scan.h"
#include "platform/sqlite/sqlite_catalog_store.h"

namespace {

const char* const kWords[] = {"Blue",  "River", "Night", "Road",  "Fire",
                              "Heart", "Rain",  "Gold",  "Stone", "Wind",
                              "Song",  "Dream", "Light", "Time",  "Home",
                              "Sky",   "Sea",   "Star",  "Wild",  "Dance"};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: make_catalogs DB PATHS CATALOGS FILES\n");
    return 2;
  }
  const std::string db = argv[1];
  std::FILE* paths = std::fopen(argv[2], "w");
  const long catalogs = std::atol(argv[3]);
  const long files = std::atol(argv[4]);
  if (paths == nullptr || catalogs <= 0 || files < catalogs * 100) return 2;
  const long artists = files / catalogs / 100;
  std::unique_ptr<tabulon::CatalogStore> store =
      tabulon::OpenSqliteCatalogStore(db, true);
  unsigned long long seed = 12345;
  const auto next = [&seed] {
    seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<unsigned>(seed >> 33);
  };
  long track_number = 0;
  for (long c = 1; c <= catalogs; ++c) {
    char name[32];
    std::snprintf(name, sizeof name, "disc%02ld", c);
    tabulon::Scan scan;
    scan.root = "/media/bench/" + std::string(name) + "/";
    scan.drive = "/";
    scan.folders.push_back({"", tabulon::FolderState::kRead, {}});
    std::fprintf(paths, "%s\n", scan.root.c_str());
    for (long a = 0; a < artists; ++a) {
      char artist[48];
      std::snprintf(artist, sizeof artist, "Artist %05ld/", a);
      scan.folders.push_back({artist, tabulon::FolderState::kRead, {}});
      std::fprintf(paths, "%s%s\n", scan.root.c_str(), artist);
      for (int b = 0; b < 10; ++b) {
        char album[64];
        std::snprintf(album, sizeof album, "%sAlbum %02d/", artist, b);
        tabulon::ScannedFolder folder{album, tabulon::FolderState::kRead, {}};
        std::fprintf(paths, "%s%s\n", scan.root.c_str(), album);
        for (int t = 1; t <= 10; ++t, ++track_number) {
          std::string title = std::to_string(t) + " " + kWords[next() % 20] +
                              " " + kWords[next() % 20];
          if (next() % 1000 == 0) title += " Moonlight";
          if (next() % 10 == 0) title += " Love";
          if (track_number % (files / 5) == 7) title += " Qzxvkj";
          title += ".mp3";
          folder.files.push_back({title, 4000000 + next() % 4000000,
                                  1700000000LL * 1000000000 + next(),
                                  std::nullopt});
          std::fprintf(paths, "%s%s%s\n", scan.root.c_str(), album,
                       title.c_str());
        }
        scan.folders.push_back(std::move(folder));
      }
    }
    tabulon::CatalogInfo info;
    info.name = name;
    tabulon::WriteNewCatalog(*store, info, scan);
  }
  return std::fclose(paths) == 0 ? 0 : 1;
}
