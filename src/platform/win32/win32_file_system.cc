#include "platform/win32/win32_file_system.h"

#include <windows.h>

// <windows.h> maps these names to the A/W calls; here they are our methods.
#undef GetDriveType
#undef SetCurrentDirectory

#include <cstdio>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/sorted_search.h"

namespace tabulon {
namespace {

constexpr std::size_t kDriveEntrySize = 4;
// Past this length a folder's path takes the "\\?\" form (MAX_PATH less the
// room CreateDirectory keeps for an 8.3 name).
constexpr std::size_t kShortPathLimit = MAX_PATH - 12;

std::wstring Widen(std::string_view text) { return WidenUtf8(text); }

}  // namespace

std::wstring WidenUtf8(std::string_view text) {
  if (text.empty()) return {};
  const int length = MultiByteToWideChar(
      CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                      wide.data(), length);
  return wide;
}

namespace {

std::string Narrow(std::wstring_view text) {
  if (text.empty()) return {};
  const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(),
                                         static_cast<int>(text.size()), nullptr,
                                         0, nullptr, nullptr);
  std::string narrow(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                      narrow.data(), length, nullptr, nullptr);
  return narrow;
}

bool IsAbsolute(std::string_view path) {
  const bool drive =
      path.size() >= 3 && path[1] == ':' && (path[2] == '\\' || path[2] == '/');
  const bool network = path.size() >= 2 &&
                       (path[0] == '\\' || path[0] == '/') &&
                       (path[1] == '\\' || path[1] == '/');
  return drive || network;
}

// An absolute path as the wide calls take it: past the limit in the
// "\\?\" form, which lifts it (and takes backslashes only).
std::wstring LongPath(std::string_view path) {
  std::wstring wide = Widen(path);
  if (path.size() < kShortPathLimit || !IsAbsolute(path) ||
      path.starts_with("\\\\?\\")) {
    return wide;
  }
  for (wchar_t& c : wide) {
    if (c == L'/') c = L'\\';
  }
  if (wide[1] == L':') return L"\\\\?\\" + wide;
  return L"\\\\?\\UNC\\" + wide.substr(2);
}
constexpr DWORD kDriveStringsBufferSize = 1024;

std::string Describe(DWORD error) {
  char* message = nullptr;
  DWORD length = FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
          FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<char*>(&message), 0, nullptr);
  std::string text;
  if (length != 0 && message != nullptr) text.assign(message, length);
  if (message != nullptr) LocalFree(message);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' ||
                           text.back() == ' ' || text.back() == '.')) {
    text.pop_back();
  }
  if (text.empty()) text = "Error " + std::to_string(error);
  return text;
}

// Written beside its target under a hidden name, then moved over the target,
// so a failed write never leaves the target half written.
class Win32OutputFile : public OutputFile {
 public:
  Win32OutputFile(std::string target, std::string temp, HANDLE handle,
                  DWORD final_attributes)
      : target_(std::move(target)),
        temp_(std::move(temp)),
        handle_(handle),
        final_attributes_(final_attributes) {}

  ~Win32OutputFile() override {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
    if (!committed_) DeleteFileW(LongPath(temp_).c_str());
  }
  Win32OutputFile(const Win32OutputFile&) = delete;
  Win32OutputFile& operator=(const Win32OutputFile&) = delete;

  bool Write(std::string_view data) override {
    if (handle_ == INVALID_HANDLE_VALUE) return false;
    while (!data.empty()) {
      DWORD chunk = data.size() > 0x10000000 ? 0x10000000
                                             : static_cast<DWORD>(data.size());
      DWORD written = 0;
      if (!WriteFile(handle_, data.data(), chunk, &written, nullptr)) {
        error_ = Describe(GetLastError());
        return false;
      }
      data.remove_prefix(written);
    }
    return true;
  }

  bool Commit() override {
    if (handle_ == INVALID_HANDLE_VALUE || committed_) return committed_;
    bool ok = FlushFileBuffers(handle_) != 0;
    if (!ok) error_ = Describe(GetLastError());
    if (!CloseHandle(handle_) && ok) {
      ok = false;
      error_ = Describe(GetLastError());
    }
    handle_ = INVALID_HANDLE_VALUE;
    if (ok) SetFileAttributesW(LongPath(temp_).c_str(), final_attributes_);
    if (ok &&
        !MoveFileExW(LongPath(temp_).c_str(), LongPath(target_).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      ok = false;
      error_ = Describe(GetLastError());
    }
    committed_ = ok;
    return ok;
  }

  std::string Error() const override { return error_; }

 private:
  std::string target_;
  std::string temp_;
  HANDLE handle_;
  DWORD final_attributes_;
  bool committed_ = false;
  std::string error_;
};

// CharUpperA's and CharLowerA's mapping. In a single-byte code page it is
// theirs, in place. With UTF-8 as the code page a letter's other case may
// need more bytes than the text had, so the mapping goes through UTF-16;
// bytes that are not UTF-8 keep all but their ASCII letters unchanged.
std::string MapCase(std::string_view text, bool upper) {
  std::string result(text);
  if (result.empty()) return result;
  if (GetACP() != CP_UTF8) {
    DWORD length = static_cast<DWORD>(result.size());
    upper ? CharUpperBuffA(result.data(), length)
          : CharLowerBuffA(result.data(), length);
    return result;
  }
  int length = static_cast<int>(text.size());
  int wide_length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS,
                                        text.data(), length, nullptr, 0);
  if (wide_length <= 0) {
    for (char& c : result) {
      if (upper && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
      if (!upper && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return result;
  }
  std::wstring wide(static_cast<std::size_t>(wide_length), L'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), length,
                      wide.data(), wide_length);
  upper ? CharUpperBuffW(wide.data(), static_cast<DWORD>(wide_length))
        : CharLowerBuffW(wide.data(), static_cast<DWORD>(wide_length));
  int narrow_length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), wide_length,
                                          nullptr, 0, nullptr, nullptr);
  result.assign(static_cast<std::size_t>(narrow_length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), wide_length, result.data(),
                      narrow_length, nullptr, nullptr);
  return result;
}

}  // namespace

std::vector<std::string> PairDriveStrings(std::uint32_t mask,
                                          std::string_view strings) {
  std::vector<std::string> drives;
  std::size_t position = 0;
  for (; mask != 0; mask >>= 1) {
    if ((mask & 1) == 0) continue;
    // The mask may name more drives than the buffer holds (a drive came or
    // went between the two calls): nothing lies past the last entry.
    if (position + kDriveEntrySize > strings.size()) break;
    std::string_view entry = strings.substr(position, kDriveEntrySize);
    if (entry[0] == '\0' || entry[kDriveEntrySize - 1] != '\0') break;
    drives.emplace_back(entry.substr(0, kDriveEntrySize - 1));
    position += kDriveEntrySize;
  }
  return drives;
}

std::vector<std::string> Win32FileSystem::LogicalDriveStrings() const {
  DWORD mask = GetLogicalDrives();
  char buffer[kDriveStringsBufferSize] = {};
  DWORD length = GetLogicalDriveStringsA(kDriveStringsBufferSize, buffer);
  // Zero is failure; a larger value is the size the list would need.
  if (length == 0 || length >= kDriveStringsBufferSize) return {};
  // The length leaves out the list's final null; each entry keeps its own.
  return PairDriveStrings(mask, std::string_view(buffer, length));
}

std::uint32_t Win32FileSystem::GetDriveType(const std::string& root) const {
  return GetDriveTypeA(root.c_str());
}

VolumeFacts Win32FileSystem::ReadVolume(const std::string& root) const {
  VolumeFacts facts;
  if (root.empty() || root.find('\0') != std::string::npos) return facts;
  const std::wstring wide = Widen(root);
  wchar_t label[MAX_PATH + 1] = {};
  wchar_t file_system[MAX_PATH + 1] = {};
  DWORD serial = 0;
  if (GetVolumeInformationW(wide.c_str(), label, MAX_PATH + 1, &serial, nullptr,
                            nullptr, file_system, MAX_PATH + 1)) {
    facts.label = Narrow(label);
    facts.fs_type = Narrow(file_system);
    char serial_text[10];
    std::snprintf(serial_text, sizeof serial_text, "%04lX-%04lX",
                  static_cast<unsigned long>(serial >> 16),
                  static_cast<unsigned long>(serial & 0xFFFF));
    facts.uuid = serial_text;
  }
  ULARGE_INTEGER free_to_caller{};
  ULARGE_INTEGER total{};
  if (GetDiskFreeSpaceExW(wide.c_str(), &free_to_caller, &total, nullptr) &&
      total.QuadPart > 0) {
    facts.capacity = total.QuadPart;
    facts.free = free_to_caller.QuadPart;
  }
  facts.mount_point = root;
  return facts;
}

std::string Win32FileSystem::Absolute(std::string_view path) const {
  if (IsAbsolute(path)) return std::string(path);
  std::string base = current_;
  if (base.empty()) {
    wchar_t buffer[MAX_PATH + 1] = {};
    const DWORD length = GetCurrentDirectoryW(MAX_PATH + 1, buffer);
    base = Narrow(std::wstring_view(buffer, length <= MAX_PATH ? length : 0));
    if (!base.empty() && base.back() != '\\') base += '\\';
  }
  return base + std::string(path);
}

std::optional<std::string> Win32FileSystem::ExistingFolder(
    const std::string& path) const {
  if (path.empty() || path.find('\0') != std::string::npos) return std::nullopt;
  std::string folder = Absolute(path);
  const DWORD attributes = GetFileAttributesW(LongPath(folder).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES ||
      (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    return std::nullopt;
  }
  return folder;
}

bool Win32FileSystem::SetCurrentDirectory(const std::string& path) {
  std::optional<std::string> folder = ExistingFolder(path);
  if (!folder) return false;
  // The system's current directory stays within MAX_PATH; deeper folders
  // are this object's alone, the base of its relative paths.
  if (folder->size() < MAX_PATH &&
      !SetCurrentDirectoryW(Widen(*folder).c_str())) {
    return false;
  }
  if (folder->back() != '\\' && folder->back() != '/') *folder += '\\';
  current_ = std::move(*folder);
  return true;
}

std::unique_ptr<DirectorySearch> Win32FileSystem::FindFirst(
    std::string_view pattern) {
  if (pattern.empty()) return nullptr;
  WIN32_FIND_DATAW data;
  HANDLE handle = FindFirstFileW(LongPath(Absolute(pattern)).c_str(), &data);
  if (handle == INVALID_HANDLE_VALUE) return nullptr;
  SortedSearch::Entries entries;
  do {
    entries.Add(Narrow(data.cFileName),
                (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0);
  } while (FindNextFileW(handle, &data));
  FindClose(handle);
  // In the one order of names that the tree and every listing share.
  return SortedSearch::Of(std::move(entries));
}

namespace {

class Win32Folder : public FolderHandle {
 public:
  Win32Folder(Win32FileSystem& fs, std::string path)
      : fs_(fs), path_(std::move(path)) {}
  std::unique_ptr<DirectorySearch> FindFirst(
      std::string_view pattern) override {
    return fs_.FindFirst(path_ + std::string(pattern));
  }
  std::optional<FileStatus> GetFileStatus(
      const std::string& name) const override {
    return fs_.GetFileStatus(path_ + name);
  }

 private:
  Win32FileSystem& fs_;
  std::string path_;  // ends in a separator
};

}  // namespace

std::unique_ptr<FolderHandle> Win32FileSystem::OpenFolder(
    const std::string& path) {
  std::optional<std::string> folder = ExistingFolder(path);
  if (!folder) return nullptr;
  if (folder->back() != '\\' && folder->back() != '/') *folder += '\\';
  return std::make_unique<Win32Folder>(*this, std::move(*folder));
}

std::optional<FileIdentity> Win32FileSystem::Identify(
    const std::string& path) const {
  // Backup semantics let CreateFileW open a directory; no access is asked
  // for, only its identity.
  if (path.empty() || path.find('\0') != std::string::npos) return std::nullopt;
  HANDLE handle =
      CreateFileW(LongPath(Absolute(path)).c_str(), 0,
                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
  BY_HANDLE_FILE_INFORMATION info;
  BOOL ok = GetFileInformationByHandle(handle, &info);
  CloseHandle(handle);
  if (!ok) return std::nullopt;
  FileIdentity identity;
  identity.device = info.dwVolumeSerialNumber;
  identity.inode = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) |
                   info.nFileIndexLow;
  return identity;
}

std::optional<FileStatus> Win32FileSystem::GetFileStatus(
    const std::string& path) const {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (path.find('\0') != std::string::npos ||
      !GetFileAttributesExW(LongPath(Absolute(path)).c_str(),
                            GetFileExInfoStandard, &data)) {
    return std::nullopt;
  }
  FileStatus status;
  status.regular_file = (data.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY |
                                                  FILE_ATTRIBUTE_DEVICE)) == 0;
  status.size = (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) |
                data.nFileSizeLow;
  // FILETIME counts 100 ns from 1601; the clock counts from 1970.
  const std::uint64_t ticks =
      (static_cast<std::uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) |
      data.ftLastWriteTime.dwLowDateTime;
  constexpr std::int64_t kTicksTo1970 = 116444736000000000LL;
  const std::int64_t since_1970 =
      static_cast<std::int64_t>(ticks) - kTicksTo1970;
  status.modified = std::chrono::system_clock::time_point(
      std::chrono::duration_cast<std::chrono::system_clock::duration>(
          std::chrono::duration<std::int64_t, std::ratio<1, 10000000>>(
              since_1970)));
  return status;
}

std::unique_ptr<OutputFile> Win32FileSystem::CreateOutputFile(
    const std::string& path, std::string& error) {
  DWORD final_attributes = FILE_ATTRIBUTE_NORMAL;
  DWORD existing = GetFileAttributesW(LongPath(Absolute(path)).c_str());
  if (existing != INVALID_FILE_ATTRIBUTES) {
    // A folder is never replaced, and a read-only file stays as it is, as
    // the user expects of one; Windows says "access denied" to both.
    if (existing & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) {
      error = Describe(ERROR_ACCESS_DENIED);
      return nullptr;
    }
    // The new content keeps the old file's hidden, system and archive marks.
    final_attributes =
        existing &
        (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
         FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED);
    if (final_attributes == 0) final_attributes = FILE_ATTRIBUTE_NORMAL;
  }

  std::string::size_type cut = path.find_last_of("\\/:");
  std::string folder = cut == std::string::npos ? "" : path.substr(0, cut + 1);
  std::string name = cut == std::string::npos ? path : path.substr(cut + 1);
  if (name.empty()) {
    error = Describe(ERROR_INVALID_NAME);
    return nullptr;
  }
  DWORD seed = GetCurrentProcessId() ^ GetTickCount();
  DWORD last_error = ERROR_FILE_EXISTS;
  for (int attempt = 0; attempt < 100; ++attempt) {
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, ".%08lx",
                  static_cast<unsigned long>(seed + attempt * 7919u));
    // A short name, so a target near the path limit still has room beside it.
    std::string temp = folder + "~tabulon" + suffix + ".tmp";
    HANDLE handle = CreateFileW(
        LongPath(Absolute(temp)).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
        FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_TEMPORARY, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
      return std::make_unique<Win32OutputFile>(Absolute(path), Absolute(temp),
                                               handle, final_attributes);
    }
    last_error = GetLastError();
    if (last_error != ERROR_FILE_EXISTS && last_error != ERROR_ALREADY_EXISTS) {
      break;
    }
  }
  error = Describe(last_error);
  return nullptr;
}

std::string Win32FileSystem::ToUpper(std::string_view text) const {
  return MapCase(text, /*upper=*/true);
}

std::string Win32FileSystem::ToLower(std::string_view text) const {
  return MapCase(text, /*upper=*/false);
}

}  // namespace tabulon
