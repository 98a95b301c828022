#include "platform/volume_facts.h"
// Before <windows.h>, whose DRIVE_ macros would clash with the port's.
#include "platform/win32/win32_file_system.h"
// clang-format off
#include <windows.h>
// clang-format on

#include <cstdio>
#include <string_view>

namespace tabulon {
namespace {

std::string Narrow(const wchar_t* text) {
  const int length =
      WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (length <= 1) return {};
  std::string narrow(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, -1, narrow.data(), length, nullptr,
                      nullptr);
  narrow.pop_back();
  return narrow;
}

// The root the volume calls take for `folder`: the folder itself while it
// is short; past MAX_PATH, where they fail, the drive or share it is on.
std::wstring VolumeQuery(const std::string& folder) {
  std::wstring path = WidenUtf8(folder);
  if (path.starts_with(L"\\\\?\\UNC\\")) {
    path = L"\\\\" + path.substr(8);
  } else if (path.starts_with(L"\\\\?\\")) {
    path = path.substr(4);
  }
  for (wchar_t& c : path) {
    if (c == L'/') c = L'\\';
  }
  if (path.size() < MAX_PATH - 12) return path;
  if (path.size() >= 3 && path[1] == L':') return path.substr(0, 3);
  // \\server\share\...
  std::size_t end = path.find(L'\\', 2);
  if (end != std::wstring::npos) end = path.find(L'\\', end + 1);
  return end == std::wstring::npos ? path : path.substr(0, end + 1);
}

// The serial as Windows shows it ("1A2B-3C4D"), the UUID's stand-in.
std::string SerialText(DWORD serial) {
  char text[10];
  std::snprintf(text, sizeof text, "%04lX-%04lX",
                static_cast<unsigned long>(serial >> 16),
                static_cast<unsigned long>(serial & 0xFFFF));
  return text;
}

}  // namespace

VolumeFacts ReadVolumeFacts(const std::string& folder) {
  VolumeFacts facts;
  const std::wstring query = VolumeQuery(folder);
  if (query.empty() ||
      GetFileAttributesW(query.c_str()) == INVALID_FILE_ATTRIBUTES) {
    return facts;
  }
  wchar_t point[MAX_PATH + 1] = {};
  if (!GetVolumePathNameW(query.c_str(), point, MAX_PATH)) return facts;
  facts.mount_point = Narrow(point);
  if (!facts.mount_point.empty() && facts.mount_point.back() != '\\') {
    facts.mount_point += '\\';
  }
  wchar_t label[MAX_PATH + 1] = {};
  wchar_t file_system[MAX_PATH + 1] = {};
  DWORD serial = 0;
  if (GetVolumeInformationW(point, label, MAX_PATH, &serial, nullptr, nullptr,
                            file_system, MAX_PATH)) {
    facts.label = Narrow(label);
    facts.fs_type = Narrow(file_system);
    if (serial != 0) facts.uuid = SerialText(serial);
  }
  wchar_t device[MAX_PATH + 1] = {};
  if (GetVolumeNameForVolumeMountPointW(point, device, MAX_PATH)) {
    facts.device = Narrow(device);
  }
  ULARGE_INTEGER available, total;
  if (GetDiskFreeSpaceExW(point, &available, &total, nullptr) &&
      total.QuadPart > 0) {
    facts.capacity = total.QuadPart;
    facts.free = available.QuadPart;
  }
  return facts;
}

std::string MountPointOfVolume(const std::string& uuid) {
  if (uuid.empty()) return "";
  wchar_t drives[1024] = {};
  const DWORD length = GetLogicalDriveStringsW(1023, drives);
  if (length == 0 || length > 1023) return "";
  for (const wchar_t* root = drives; *root != L'\0'; root += wcslen(root) + 1) {
    // No disc in a drive: no message box asking for one.
    const UINT mode = SetErrorMode(SEM_FAILCRITICALERRORS);
    DWORD serial = 0;
    const bool read = GetVolumeInformationW(root, nullptr, 0, &serial, nullptr,
                                            nullptr, nullptr, 0);
    SetErrorMode(mode);
    if (read && serial != 0 && SerialText(serial) == uuid) return Narrow(root);
  }
  return "";
}

}  // namespace tabulon
