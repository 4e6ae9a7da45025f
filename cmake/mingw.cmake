# What the Windows builds share: Debian's MinGW-w64 compiler for TAVIK_MINGW_PREFIX, set by the
# toolchain file of each architecture (mingw-i686.cmake, mingw-x86_64.cmake), which includes this.
# The test programs run under Wine through CTest (the top CMakeLists.txt chooses which).

set(CMAKE_SYSTEM_NAME Windows)

# The win32 thread model: its runtime rests on the system's own threads and brings no pthread
# library into the programs (some 30 KB). It has no std::mutex before GCC 13; nothing here uses
# one, and GoogleTest is given a notification of its own (tests/googletest).
find_program(CMAKE_C_COMPILER NAMES ${TAVIK_MINGW_PREFIX}-gcc-win32 REQUIRED)
find_program(CMAKE_CXX_COMPILER NAMES ${TAVIK_MINGW_PREFIX}-g++-win32 REQUIRED)
find_program(CMAKE_RC_COMPILER NAMES ${TAVIK_MINGW_PREFIX}-windres REQUIRED)
set(CMAKE_AR ${TAVIK_MINGW_PREFIX}-ar CACHE FILEPATH "")
set(CMAKE_RANLIB ${TAVIK_MINGW_PREFIX}-ranlib CACHE FILEPATH "")

set(CMAKE_FIND_ROOT_PATH /usr/${TAVIK_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Everything but the system DLLs (kernel32, user32, gdi32, msvcrt, version, ...) goes into the
# executable itself: the saver is copied alone into the system folder and must run there.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Small release programs: optimised for size, unused functions and data dropped, the symbols
# stripped. The compile flags are given as the cache's starting values, not as *_INIT ones: CMake
# appends its own -O3 to those, and the later option wins. (A build tree configured before keeps
# its cached flags; bench/measure.sh renews them when it finds that -O3.)
set(CMAKE_CXX_FLAGS_RELEASE "-Os -DNDEBUG -ffunction-sections -fdata-sections" CACHE STRING "")
set(CMAKE_C_FLAGS_RELEASE "-Os -DNDEBUG -ffunction-sections -fdata-sections" CACHE STRING "")
set(CMAKE_EXE_LINKER_FLAGS_RELEASE_INIT "-s -Wl,--gc-sections")
