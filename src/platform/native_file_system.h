// The file system of the machine the program runs on.
#ifndef TABULON_PLATFORM_NATIVE_FILE_SYSTEM_H_
#define TABULON_PLATFORM_NATIVE_FILE_SYSTEM_H_

#include <memory>

#include "platform/file_system.h"

namespace tabulon {

std::unique_ptr<FileSystem> MakeNativeFileSystem();

}  // namespace tabulon

#endif  // TABULON_PLATFORM_NATIVE_FILE_SYSTEM_H_
