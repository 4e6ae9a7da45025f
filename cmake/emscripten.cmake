# The web build: Debian's Emscripten, whose JavaScript tools need the system's Node.js modules
# (acorn) on NODE_PATH at every compile and link, not only when a shell happens to set it. Its
# system libraries come built, in the package's own frozen cache: a fresh tree compiles nothing
# but Tavik.
set(TAVIK_NODE_PATH /usr/share/nodejs CACHE PATH "Where Emscripten's tools find Node.js modules")
set(ENV{NODE_PATH} ${TAVIK_NODE_PATH})
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=${TAVIK_NODE_PATH})
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=${TAVIK_NODE_PATH})
