# Cross build for 32-bit Windows with Debian's mingw-w64; its programs run
# under the 32-bit Wine loader.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(TABULON_MINGW_TRIPLE i686-w64-mingw32)
set(TABULON_WINE_NAMES wine)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
