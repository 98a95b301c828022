// Reading a disc into a catalog, and writing what was read to the store:
// a new catalog, or an old one brought up to date in place.
#ifndef TABULON_CATALOG_CATALOG_SCAN_H_
#define TABULON_CATALOG_CATALOG_SCAN_H_

#include <optional>
#include <string>
#include <vector>

#include "platform/audio_tags.h"
#include "platform/catalog_store.h"
#include "platform/file_system.h"
#include "platform/progress.h"

namespace tabulon {

struct ScannedFolder {
  std::string path;  // relative to the root: "" or ending in '/'
  FolderState state = FolderState::kRead;
  // Passed by as the folder at this relative path, reached again.
  std::optional<std::string> alias;
  // Why it could not be entered or read, as the listing says it.
  std::string reason;
  std::vector<CatalogFile> files;  // in no particular order
};

struct Scan {
  std::string root;   // ends in a separator
  std::string drive;  // the drive node the listing puts the root under
  std::uint32_t drive_type = DRIVE_FIXED;
  std::vector<ScannedFolder> folders;  // the root first
};

// The drive node a listing of `path` (a full folder path ending in a
// separator) hangs under: the deepest drive shown that holds it, else the
// root of the path.
void FindDrive(const FileSystem& fs, const std::string& path,
               std::string& drive, std::uint32_t& type);

// Walks `root` (a full path) and every folder below it as "List
// Sub-Folders" does, with the same rules for folders passed by, reading
// each file's status and, as `details` asks, its audio. Nothing when the
// progress stopped it.
std::optional<Scan> ScanFolders(FileSystem& fs, AudioTagReader* audio,
                                const std::string& root, CatalogDetails details,
                                Progress& progress);

// Writes a new catalog of `info` (its root, drive and counts from the
// scan). Throws CatalogError; then nothing is written.
std::int64_t WriteNewCatalog(CatalogStore& store, CatalogInfo info,
                             const Scan& scan);

// What an update changed.
struct UpdateCounts {
  std::size_t rewritten = 0;  // folders new, gone or changed
  std::size_t kept = 0;       // folders as they were
};

// What a catalog holds, as one session of the store saw it.
struct StoredCatalog {
  std::int64_t version = 0;         // the session's CatalogSession::Version
  std::optional<CatalogInfo> info;  // empty when there is no such catalog
  struct Folder {
    CatalogFolderRow row;
    std::vector<CatalogFile> files;  // in name order
  };
  std::vector<Folder> folders;
};

// Reads the catalog `name` in a session of its own, so that it may be
// read while the disc is walked. Throws CatalogError.
StoredCatalog ReadStoredCatalog(CatalogStore& store, const std::string& name);

// Brings the catalog `name` to the scan: only folders whose contents
// changed are written again. `info` gives the new facts of the volume.
// `read_before`, from ReadStoredCatalog, saves reading the catalog again
// when nothing was written to the store since.
UpdateCounts WriteUpdatedCatalog(CatalogStore& store, const CatalogInfo& info,
                                 const Scan& scan,
                                 const StoredCatalog* read_before = nullptr);

}  // namespace tabulon

#endif  // TABULON_CATALOG_CATALOG_SCAN_H_
