// wine_drive LETTER [UNIX-FOLDER [removable]]: gives a drive letter to a
// folder, a fixed disk or a memory stick, or takes the letter away, through
// Wine's mount manager, as Wine's own drive settings do: the mount manager
// makes or removes the dosdevices link. Then it tells every window of the
// desktop, as Windows does when a volume comes or goes (Wine's mount manager
// runs on a desktop of its own, so its word does not reach the programs). For
// the window tests only.
#include <windows.h>
#include <winioctl.h>
// After windows.h, which it needs.
#include <dbt.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Wine's request to define a drive (its mountmgr.h, Wine 8).
struct UnixDrive {
  ULONG size;
  ULONG type;  // a DRIVE_* value; DRIVE_NO_ROOT_DIR removes the letter
  ULONG fs_type;
  DWORD serial;
  ULONGLONG unix_dev;
  WCHAR letter;
  USHORT mount_point_offset;
  USHORT device_offset;
  USHORT label_offset;
};
constexpr DWORD kDefineUnixDrive =
    CTL_CODE(0x6D, 32, METHOD_BUFFERED, FILE_READ_ACCESS | FILE_WRITE_ACCESS);

// What the windows are told: a volume came or went.
struct Word {
  WPARAM event;
  DEV_BROADCAST_VOLUME volume;
};

BOOL CALLBACK TellWindow(HWND window, LPARAM lparam) {
  auto* word = reinterpret_cast<Word*>(lparam);
  DWORD_PTR answer = 0;
  SendMessageTimeoutW(window, WM_DEVICECHANGE, word->event,
                      reinterpret_cast<LPARAM>(&word->volume), SMTO_ABORTIFHUNG,
                      5000, &answer);
  return TRUE;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 4 || std::strlen(argv[1]) < 1 ||
      (argc == 4 && std::strcmp(argv[3], "removable") != 0)) {
    std::fprintf(stderr,
                 "usage: wine_drive LETTER [UNIX-FOLDER [removable]]\n");
    return 64;
  }
  const char* folder = argc >= 3 ? argv[2] : nullptr;
  const std::size_t length = folder ? std::strlen(folder) + 1 : 0;
  std::vector<char> request(sizeof(UnixDrive) + length, '\0');
  auto* drive = reinterpret_cast<UnixDrive*>(request.data());
  drive->size = static_cast<ULONG>(request.size());
  drive->type = !folder     ? DRIVE_NO_ROOT_DIR
                : argc == 4 ? DRIVE_REMOVABLE
                            : DRIVE_FIXED;
  drive->letter = static_cast<WCHAR>(argv[1][0] | 0x20);
  if (folder) {
    drive->mount_point_offset = sizeof(UnixDrive);
    std::memcpy(request.data() + sizeof(UnixDrive), folder, length);
  }
  HANDLE manager = CreateFileW(
      L"\\\\.\\MountPointManager", GENERIC_READ | GENERIC_WRITE,
      FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
  if (manager == INVALID_HANDLE_VALUE) {
    std::fprintf(stderr, "wine_drive: no mount manager (%lu)\n",
                 GetLastError());
    return 1;
  }
  DWORD returned = 0;
  const BOOL done =
      DeviceIoControl(manager, kDefineUnixDrive, request.data(), drive->size,
                      nullptr, 0, &returned, nullptr);
  CloseHandle(manager);
  if (!done) {
    std::fprintf(stderr, "wine_drive: refused (%lu)\n", GetLastError());
    return 1;
  }
  // Each top-level window in turn, as a broadcast reaches them (Wine's
  // BroadcastSystemMessage reaches none here).
  Word word{folder ? DBT_DEVICEARRIVAL : DBT_DEVICEREMOVECOMPLETE, {}};
  word.volume.dbcv_size = sizeof word.volume;
  word.volume.dbcv_devicetype = DBT_DEVTYP_VOLUME;
  word.volume.dbcv_unitmask = 1u << (drive->letter - L'a');
  EnumWindows(TellWindow, reinterpret_cast<LPARAM>(&word));
  return 0;
}
