// The file system on Windows: drives, the current directory and directory
// search through the ANSI Win32 calls.
#ifndef TABULON_PLATFORM_WIN32_WIN32_FILE_SYSTEM_H_
#define TABULON_PLATFORM_WIN32_WIN32_FILE_SYSTEM_H_

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"

namespace tabulon {

// UTF-8 as the wide calls take it.
std::wstring WidenUtf8(std::string_view text);

// Pairs the n-th set bit of a GetLogicalDrives mask with the n-th 4-byte
// entry ("C:\" and its null) of a GetLogicalDriveStringsA buffer, and returns
// the paired entries. A bit past the last entry pairs with nothing.
std::vector<std::string> PairDriveStrings(std::uint32_t mask,
                                          std::string_view strings);

class Win32FileSystem : public FileSystem {
 public:
  std::vector<std::string> LogicalDriveStrings() const override;
  std::uint32_t GetDriveType(const std::string& root) const override;
  // GetVolumeInformationW and GetDiskFreeSpaceExW; a drive without a disc
  // or a network drive whose server is gone may make them wait.
  VolumeFacts ReadVolume(const std::string& root) const override;
  bool SetCurrentDirectory(const std::string& path) override;
  std::unique_ptr<DirectorySearch> FindFirst(std::string_view pattern) override;
  // By the joined paths; one folder at a time, as everything here.
  std::unique_ptr<FolderHandle> OpenFolder(const std::string& path) override;
  std::optional<FileIdentity> Identify(const std::string& path) const override;
  std::optional<FileStatus> GetFileStatus(
      const std::string& path) const override;
  // Not tried from several threads under Wine, where the tests run.
  bool ConcurrentFileStatus() const override { return false; }
  std::unique_ptr<OutputFile> CreateOutputFile(const std::string& path,
                                               std::string& error) override;
  char Separator() const override { return '\\'; }
  std::string ToUpper(std::string_view text) const override;
  std::string ToLower(std::string_view text) const override;

 private:
  // `path` against the current folder, unless it is absolute.
  std::string Absolute(std::string_view path) const;
  // The absolute path of a folder that is there, or nothing.
  std::optional<std::string> ExistingFolder(const std::string& path) const;

  // The folder relative paths start from, ending in a separator; the
  // system's own current directory cannot be longer than MAX_PATH. Empty
  // until the first SetCurrentDirectory: the system's then.
  std::string current_;
};

}  // namespace tabulon

#endif  // TABULON_PLATFORM_WIN32_WIN32_FILE_SYSTEM_H_
