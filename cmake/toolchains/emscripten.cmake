# WebAssembly with Debian's Emscripten; programs and tests run under node.
#   cmake -S . -B build/web -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/emscripten.cmake \
#     -DLUNTRAM_BUILD_UI=OFF
# No long double of the x87 format there: the software backend is chosen.
set(LUNTRAM_EMSCRIPTEN_ROOT /usr/share/emscripten CACHE PATH "Emscripten's installation")
include(${LUNTRAM_EMSCRIPTEN_ROOT}/cmake/Modules/Platform/Emscripten.cmake)

# Emscripten's JavaScript optimizer finds its parser among Debian's node
# modules only through NODE_PATH.
set(CMAKE_CXX_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs)

# Node 20's own fetch cannot load a module from a file path.
find_program(LUNTRAM_NODE node REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${LUNTRAM_NODE} --no-experimental-fetch)
