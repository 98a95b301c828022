// A catalog seen as a file system: its recorded folders and files are
// entered, searched and read as the disc was when it was scanned, so the
// tree, the listing and every format work on it unchanged, without the
// disc.
#ifndef TABULON_CATALOG_CATALOG_FILE_SYSTEM_H_
#define TABULON_CATALOG_CATALOG_FILE_SYSTEM_H_

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/audio_tags.h"
#include "platform/catalog_store.h"
#include "platform/file_system.h"

namespace tabulon {

class CatalogFileSystem : public FileSystem {
 public:
  // Reads the catalog `name` through a read session held for the object's
  // life, so it sees one state of the store. Writes and letter case go to
  // `native`. Throws CatalogError when there is no such catalog.
  CatalogFileSystem(CatalogStore& store, const std::string& name,
                    FileSystem& native);
  ~CatalogFileSystem() override;

  const CatalogInfo& Info() const { return info_; }
  // The playing times and tags recorded, by the same paths.
  AudioTagReader& AudioTags() { return *audio_; }

  // The drive the catalog's root was listed under.
  std::vector<std::string> LogicalDriveStrings() const override;
  std::uint32_t GetDriveType(const std::string& root) const override;
  // The recorded folders, and the folders above the root, which hold the
  // way down to it alone.
  bool SetCurrentDirectory(const std::string& path) override;
  std::unique_ptr<DirectorySearch> FindFirst(std::string_view pattern) override;
  std::unique_ptr<FolderHandle> OpenFolder(const std::string& path) override;
  std::optional<FileIdentity> Identify(const std::string& path) const override;
  // As the listing said it when the catalog was made.
  std::optional<std::string> KnownUnreadableReason(
      const std::string& path) const override;
  // A folder the scan passed by is passed by again.
  bool IsPseudoFileSystem(const FileIdentity& folder) const override;
  std::optional<FileStatus> GetFileStatus(
      const std::string& path) const override;
  bool ConcurrentFileStatus() const override { return false; }
  std::unique_ptr<OutputFile> CreateOutputFile(const std::string& path,
                                               std::string& error) override;
  char Separator() const override { return separator_; }
  std::string ToUpper(std::string_view text) const override;
  std::string ToLower(std::string_view text) const override;

  // A place the paths lead to: a recorded folder, or one above the root.
  struct Place {
    const void* folder = nullptr;  // a Folder of the catalog, or null
    std::size_t above = 0;         // above the root: the length of its path
    bool found = false;
  };
  // What the place holds, for a search.
  std::unique_ptr<DirectorySearch> Search(const Place& place,
                                          std::string_view pattern) const;
  const CatalogFile* FileAt(const Place& place, std::string_view name) const;
  // The place of a full path, or, relative, of the current directory.
  Place Resolve(std::string_view path) const;
  // The file a path names, full or relative.
  const CatalogFile* FileOf(std::string_view path) const;

 private:
  struct Folder {
    std::string path;  // relative to the root
    std::int64_t id = 0;
    FolderState state = FolderState::kRead;
    std::optional<std::string> alias;
    std::string reason;
    std::vector<std::string> children;
  };
  // The folder at a relative path, links followed; null when none.
  const Folder* Lookup(std::string relative) const;
  struct FolderFiles {
    std::vector<CatalogFile> files;
    std::unordered_map<std::string_view, std::size_t> by_name;
  };
  const FolderFiles& FilesOf(const Folder& folder) const;

  FileSystem& native_;
  char separator_ = '/';
  std::unique_ptr<CatalogSession> session_;
  CatalogInfo info_;
  std::unordered_map<std::string, Folder> folders_;  // by relative path
  std::unordered_map<std::int64_t, const Folder*> by_id_;
  Place current_;
  std::unique_ptr<AudioTagReader> audio_;
  // The files of folders lately read; a walk reads each folder once.
  mutable std::map<std::int64_t, FolderFiles> files_;
};

}  // namespace tabulon

#endif  // TABULON_CATALOG_CATALOG_FILE_SYSTEM_H_
