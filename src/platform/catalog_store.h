// Catalogs: a record of the folders and files of a disc, kept to list it
// while the disc is not there. The store holds many catalogs; each is
// written by one transaction, so a scan that fails or stops leaves the
// store as it was.
#ifndef TABULON_PLATFORM_CATALOG_STORE_H_
#define TABULON_PLATFORM_CATALOG_STORE_H_

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/audio_tags.h"

namespace tabulon {

// What the store could not do, in words for the user.
class CatalogError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The volume a catalog was made of, as far as it could be read.
struct VolumeFacts {
  std::string label;
  std::string uuid;  // file-system UUID, or the volume serial on Windows
  std::string fs_type;
  std::string device;
  std::string mount_point;  // ends in a separator; empty when unknown
  std::optional<std::uint64_t> capacity;  // bytes
  std::optional<std::uint64_t> free;      // bytes
  friend bool operator==(const VolumeFacts&, const VolumeFacts&) = default;
};

// How much of each file a scan read.
enum class CatalogDetails : std::int32_t {
  kStatus = 0,  // size and date only
  kTags = 1,    // and the tags of audio files
  kTiming = 2,  // and their playing time and bit rate too
};

struct CatalogInfo {
  std::int64_t id = 0;
  std::string name;
  // The folder scanned, ending in a separator; every folder's path is
  // this followed by its relative path.
  std::string root;
  // The drive the window and the listing put the root under, and its type.
  std::string drive;
  std::uint32_t drive_type = 3;
  VolumeFacts volume;
  std::int64_t scanned = 0;  // seconds since 1970, UTC
  CatalogDetails details = CatalogDetails::kStatus;
  // The pattern of the listing it was made from (an imported one); empty
  // for a scan, which holds every file.
  std::string pattern;
  // Counts over the whole catalog, kept up to date by each scan.
  std::int64_t folders = 0;
  std::int64_t files = 0;
  std::int64_t bytes = 0;
};

// What became of a folder when it was scanned.
enum class FolderState : std::int32_t {
  kRead = 0,  // entered and its entries recorded
  // Shown but never walked into: of a pseudo file system, above the root,
  // or, with an alias, the folder at the alias reached again by a link.
  kPassedBy = 1,
  kNotEntered = 2,   // could not be entered
  kNotSearched = 3,  // entered, but its entries could not be read
};

struct CatalogFile {
  std::string name;  // bytes as the directory holds them
  // Empty when the file's status could not be read (a dangling link).
  std::optional<std::uint64_t> size;
  std::int64_t modified_ns = 0;  // since 1970, UTC
  // Empty for a file that is not audio, or when audio was not read.
  std::optional<AudioInfo> audio;
  friend bool operator==(const CatalogFile&, const CatalogFile&) = default;
};

struct CatalogFolderRow {
  std::int64_t id = 0;
  // Relative to the root: "" for the root itself, else ending in '/'.
  std::string path;
  FolderState state = FolderState::kRead;
  // Passed by as the same folder as the one at this relative path.
  std::optional<std::string> alias;
  // Why it could not be entered or read, as the listing said it.
  std::string reason;
  friend bool operator==(const CatalogFolderRow&,
                         const CatalogFolderRow&) = default;
};

// Which names a find reads: those holding every fragment of one of the
// lists, as the store's index folds them (FindKey); every name when there
// is no list. Of the catalogs given, or of all when none.
struct NameQuery {
  std::vector<std::vector<std::string>> any_of;
  std::vector<std::int64_t> catalogs;
};

// A file the index gave, with where it is.
struct IndexedFile {
  std::int64_t catalog = 0;
  std::string folder_path;  // relative to the catalog's root
  CatalogFile file;
};

// Work on the store inside one transaction: a write session takes the
// store's write lock for its life and keeps nothing unless committed; a
// read session sees one state of the store throughout. Every call throws
// CatalogError on failure.
class CatalogSession {
 public:
  virtual ~CatalogSession() = default;

  // Every catalog, in name order.
  virtual std::vector<CatalogInfo> Catalogs() = 0;
  virtual std::optional<CatalogInfo> Find(const std::string& name) = 0;

  // Every folder of the catalog, in no particular order.
  virtual std::vector<CatalogFolderRow> Folders(std::int64_t catalog) = 0;
  // The files of a folder, in no particular order.
  virtual std::vector<CatalogFile> Files(std::int64_t folder) = 0;
  // Every file of the catalog with the id of its folder, in no particular
  // order: one pass, where Files searches once a folder.
  virtual void EachFile(
      std::int64_t catalog,
      const std::function<void(std::int64_t, CatalogFile&&)>& each) = 0;
  // A number that another writer's commit changes: where two sessions
  // give the same, nothing was written to the store between them.
  virtual std::int64_t Version() = 0;

  // The files whose names may match, one at a time, until `each` says
  // stop (returns false); false when stopped. Only the name, size and
  // date of each file are read.
  virtual bool FindFiles(
      const NameQuery& query,
      const std::function<bool(const IndexedFile&)>& each) = 0;
  // Every folder of the catalogs asked (query.catalogs, all when none) with
  // its catalog's id: folders are few beside files, and read without an
  // index.
  virtual bool FindFolders(const NameQuery& query,
                           const std::function<bool(const CatalogFolderRow&,
                                                    std::int64_t)>& each) = 0;

  // Writes. The counts of CatalogInfo are made by Commit.
  virtual std::int64_t AddCatalog(const CatalogInfo& info) = 0;
  virtual void UpdateCatalog(const CatalogInfo& info) = 0;
  virtual void RemoveCatalog(std::int64_t catalog) = 0;
  // The row's path, state and alias; its id is made.
  virtual std::int64_t AddFolder(std::int64_t catalog,
                                 const CatalogFolderRow& row) = 0;
  // The state and alias of the row of its id.
  virtual void SetFolder(const CatalogFolderRow& row) = 0;
  // With its files.
  virtual void RemoveFolder(std::int64_t folder) = 0;
  virtual void AddFiles(std::int64_t folder,
                        const std::vector<CatalogFile>& files) = 0;
  virtual void RemoveFiles(std::int64_t folder) = 0;
  // The counts of the catalog of `info.id` as they stand after its last
  // change in this session, where the caller has them: Commit does not
  // count them again.
  virtual void SetCounts(const CatalogInfo& info) = 0;

  virtual void Commit() = 0;
};

class CatalogStore {
 public:
  virtual ~CatalogStore() = default;
  enum class Access { kRead, kWrite };
  // Waits a while for another program that writes; then throws.
  virtual std::unique_ptr<CatalogSession> Begin(Access access) = 0;
};

}  // namespace tabulon

#endif  // TABULON_PLATFORM_CATALOG_STORE_H_
