#include "catalog/catalogs_file.h"

#include <cstdlib>

#ifdef _WIN32
#include <windows.h>
#endif

namespace tabulon {

#ifdef _WIN32
std::string DefaultCatalogsFile() {
  // Read wide: the folder of a user whose name is not ASCII.
  wchar_t wide[32768];
  const DWORD length = GetEnvironmentVariableW(L"APPDATA", wide, 32768);
  std::string base;
  if (length > 0 && length < 32768) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, wide, length, nullptr, 0,
                                         nullptr, nullptr);
    base.resize(static_cast<std::size_t>(size));
    WideCharToMultiByte(CP_UTF8, 0, wide, length, base.data(), size, nullptr,
                        nullptr);
  }
  return base + "\\Tabulon\\catalogs.db";
}
#else
std::string DefaultCatalogsFile() {
  const char* data = std::getenv("XDG_DATA_HOME");
  std::string base;
  if (data != nullptr && data[0] == '/') {
    base = data;
  } else {
    const char* home = std::getenv("HOME");
    base = std::string(home != nullptr ? home : "") + "/.local/share";
  }
  return base + "/Tabulon/catalogs.db";
}
#endif

}  // namespace tabulon
