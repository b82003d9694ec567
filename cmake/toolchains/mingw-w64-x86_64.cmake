# Cross-builds the Windows x64 programs with Debian's MinGW-w64 (packages
# g++-mingw-w64-x86-64-posix and binutils-mingw-w64-x86-64):
#   cmake -S . -B build/windows -G Ninja \
#     -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/mingw-w64-x86_64.cmake
# The posix flavour gives std::thread and std::mutex through winpthread.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(LUNTRAM_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${LUNTRAM_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${LUNTRAM_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${LUNTRAM_MINGW_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${LUNTRAM_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Self-contained executables: libgcc, libstdc++ and winpthread are linked in,
# so a program needs no DLL beyond those of Windows itself.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
# Release programs without their symbol tables: a third of the size.
set(CMAKE_EXE_LINKER_FLAGS_RELEASE_INIT "-s")

# Built programs (tests) run under Wine's 64-bit loader; Debian keeps it
# outside PATH.
if(NOT DEFINED CMAKE_CROSSCOMPILING_EMULATOR)
  find_program(LUNTRAM_WINE64 NAMES wine64 PATHS /usr/lib/wine NO_CACHE)
  if(LUNTRAM_WINE64)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${LUNTRAM_WINE64})
  endif()
endif()
