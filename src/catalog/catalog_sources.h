// The file system of a window with catalogs: the disks, or the catalog of
// the node being read, as the tree selects. With no catalog added it is
// the disks alone, threads and all.
#ifndef TABULON_CATALOG_CATALOG_SOURCES_H_
#define TABULON_CATALOG_CATALOG_SOURCES_H_

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/catalog_file_system.h"
#include "platform/audio_tags.h"
#include "platform/catalog_store.h"
#include "platform/file_system.h"
#include "state/folder_sources.h"

namespace tabulon {

class CatalogSources final : public FileSystem,
                             public AudioTagReader,
                             public FolderSources {
 public:
  explicit CatalogSources(FileSystem& live);

  // The tag reader of the disks; null for none.
  void SetLiveAudio(AudioTagReader* audio) { live_audio_ = audio; }
  AudioTagReader* LiveAudio() const { return live_audio_; }
  // A catalog and the store it is read through, one each: a catalog holds
  // a read session for its life.
  struct Catalog {
    std::unique_ptr<CatalogStore> store;
    std::unique_ptr<CatalogFileSystem> fs;
  };
  // The catalog `name` of the store `open` gives. Throws CatalogError.
  Catalog Read(const std::function<std::unique_ptr<CatalogStore>()>& open,
               const std::string& name);
  // Reads the catalog for the node from now on.
  void Add(TreeItem node, Catalog catalog);
  bool Empty() const { return catalogs_.empty(); }
  // Reads no catalog any more: the live file system only.
  void Clear() {
    current_ = nullptr;
    catalogs_.clear();
  }
  // The catalog of a node that Add was given; null for another.
  const CatalogFileSystem* CatalogAt(TreeItem node) const;

  void Select(TreeItem catalog) override;
  std::string RootPath(TreeItem catalog) const override;
  std::string Drive(TreeItem catalog) const override;

  std::vector<std::string> LogicalDriveStrings() const override;
  std::uint32_t GetDriveType(const std::string& root) const override;
  VolumeFacts ReadVolume(const std::string& root) const override;
  std::function<VolumeFacts()> ReadVolumeLater(
      const std::string& root) const override;
  // The disks' drives come and go; a catalog's never do.
  std::unique_ptr<DriveWatch> WatchDrives(
      std::function<void()> changed) const override;
  bool SetCurrentDirectory(const std::string& path) override;
  std::unique_ptr<DirectorySearch> FindFirst(std::string_view pattern) override;
  std::unique_ptr<FolderHandle> OpenFolder(const std::string& path) override;
  bool ConcurrentFolders() const override;
  std::optional<FileIdentity> Identify(const std::string& path) const override;
  std::optional<FileIdentity> IdentifyCurrent(
      const std::string& path) const override;
  std::vector<FileIdentity> IdentifyAlong(
      const std::string& path) const override;
  std::optional<std::string> KnownUnreadableReason(
      const std::string& path) const override;
  bool IsPseudoFileSystem(const FileIdentity& folder) const override;
  std::optional<FileStatus> GetFileStatus(
      const std::string& path) const override;
  bool ConcurrentFileStatus() const override;
  std::unique_ptr<OutputFile> CreateOutputFile(const std::string& path,
                                               std::string& error) override;
  char Separator() const override;
  std::string ToUpper(std::string_view text) const override;
  std::string ToLower(std::string_view text) const override;

  std::optional<AudioInfo> Read(const std::string& path, bool timing) override;
  bool ConcurrentReads() const override;

 private:
  FileSystem& live_;
  AudioTagReader* live_audio_ = nullptr;
  std::map<TreeItem, Catalog> catalogs_;
  CatalogFileSystem* current_ = nullptr;  // null: the disks
};

}  // namespace tabulon

#endif  // TABULON_CATALOG_CATALOG_SOURCES_H_
