/*
 * Gives callers a new, separately owned Win32 file system on each call.
 */
#include "platform/native_file_system.h"

#include "platform/win32/win32_file_system.h"

namespace tabulon {

std::unique_ptr<FileSystem> MakeNativeFileSystem() {
  return std::make_unique<Win32FileSystem>();
}

}  // namespace tabulon
