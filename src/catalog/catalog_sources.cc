#include "catalog/catalog_sources.h"

#include <utility>

namespace tabulon {

CatalogSources::CatalogSources(FileSystem& live) : live_(live) {}

CatalogSources::Catalog CatalogSources::Read(
    const std::function<std::unique_ptr<CatalogStore>()>& open,
    const std::string& name) {
  Catalog catalog;
  catalog.store = open();
  catalog.fs = std::make_unique<CatalogFileSystem>(*catalog.store, name, live_);
  return catalog;
}

void CatalogSources::Add(TreeItem node, Catalog catalog) {
  catalogs_[node] = std::move(catalog);
}

const CatalogFileSystem* CatalogSources::CatalogAt(TreeItem node) const {
  auto found = catalogs_.find(node);
  return found == catalogs_.end() ? nullptr : found->second.fs.get();
}

void CatalogSources::Select(TreeItem catalog) {
  auto found = catalogs_.find(catalog);
  current_ = found == catalogs_.end() ? nullptr : found->second.fs.get();
}

std::string CatalogSources::RootPath(TreeItem catalog) const {
  const CatalogFileSystem* fs = CatalogAt(catalog);
  return fs ? fs->Info().root : std::string();
}

std::string CatalogSources::Drive(TreeItem catalog) const {
  const CatalogFileSystem* fs = CatalogAt(catalog);
  return fs ? fs->Info().drive : std::string();
}

// What the disks and a catalog answer alike.
#define TABULON_READ(call) return current_ ? current_->call : live_.call

std::vector<std::string> CatalogSources::LogicalDriveStrings() const {
  TABULON_READ(LogicalDriveStrings());
}
std::uint32_t CatalogSources::GetDriveType(const std::string& root) const {
  TABULON_READ(GetDriveType(root));
}
VolumeFacts CatalogSources::ReadVolume(const std::string& root) const {
  TABULON_READ(ReadVolume(root));
}
std::function<VolumeFacts()> CatalogSources::ReadVolumeLater(
    const std::string& root) const {
  TABULON_READ(ReadVolumeLater(root));
}
std::unique_ptr<DriveWatch> CatalogSources::WatchDrives(
    std::function<void()> changed) const {
  return live_.WatchDrives(std::move(changed));
}
bool CatalogSources::SetCurrentDirectory(const std::string& path) {
  TABULON_READ(SetCurrentDirectory(path));
}
std::unique_ptr<DirectorySearch> CatalogSources::FindFirst(
    std::string_view pattern) {
  TABULON_READ(FindFirst(pattern));
}
std::unique_ptr<FolderHandle> CatalogSources::OpenFolder(
    const std::string& path) {
  TABULON_READ(OpenFolder(path));
}
std::optional<FileIdentity> CatalogSources::Identify(
    const std::string& path) const {
  TABULON_READ(Identify(path));
}
std::optional<FileIdentity> CatalogSources::IdentifyCurrent(
    const std::string& path) const {
  TABULON_READ(IdentifyCurrent(path));
}
std::vector<FileIdentity> CatalogSources::IdentifyAlong(
    const std::string& path) const {
  TABULON_READ(IdentifyAlong(path));
}
std::optional<std::string> CatalogSources::KnownUnreadableReason(
    const std::string& path) const {
  TABULON_READ(KnownUnreadableReason(path));
}
bool CatalogSources::IsPseudoFileSystem(const FileIdentity& folder) const {
  TABULON_READ(IsPseudoFileSystem(folder));
}
std::optional<FileStatus> CatalogSources::GetFileStatus(
    const std::string& path) const {
  TABULON_READ(GetFileStatus(path));
}
std::unique_ptr<OutputFile> CatalogSources::CreateOutputFile(
    const std::string& path, std::string& error) {
  return live_.CreateOutputFile(path, error);
}
char CatalogSources::Separator() const { TABULON_READ(Separator()); }
std::string CatalogSources::ToUpper(std::string_view text) const {
  TABULON_READ(ToUpper(text));
}
std::string CatalogSources::ToLower(std::string_view text) const {
  TABULON_READ(ToLower(text));
}

#undef TABULON_READ

// Threads read by full paths while the owner moves on, and a path alone
// does not say its source: with catalogs, one thing at a time.
bool CatalogSources::ConcurrentFolders() const {
  return catalogs_.empty() && live_.ConcurrentFolders();
}
bool CatalogSources::ConcurrentFileStatus() const {
  return catalogs_.empty() && live_.ConcurrentFileStatus();
}
bool CatalogSources::ConcurrentReads() const {
  return catalogs_.empty() && live_audio_ != nullptr &&
         live_audio_->ConcurrentReads();
}

std::optional<AudioInfo> CatalogSources::Read(const std::string& path,
                                              bool timing) {
  if (current_) return current_->AudioTags().Read(path, timing);
  if (live_audio_ == nullptr) return std::nullopt;
  return live_audio_->Read(path, timing);
}

}  // namespace tabulon
