# Cross build for Windows with Debian's mingw-w64 (posix thread model).
# Included by the toolchain file of each architecture, which sets
# CMAKE_SYSTEM_PROCESSOR, TABULON_MINGW_TRIPLE and TABULON_WINE_NAMES first.
set(CMAKE_SYSTEM_NAME Windows)

set(CMAKE_C_COMPILER ${TABULON_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TABULON_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${TABULON_MINGW_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${TABULON_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Static runtime: the programs then run under Wine (or on a bare Windows)
# without libstdc++, libgcc or winpthread DLLs beside them.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Lets CTest run the .exe files under Wine.
find_program(TABULON_WINE NAMES ${TABULON_WINE_NAMES} PATHS /usr/lib/wine
             NO_CMAKE_FIND_ROOT_PATH)
if(TABULON_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${TABULON_WINE})
endif()
