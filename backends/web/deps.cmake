# The libraries of the browser build, prepared by tools/web_deps.sh: SDL2 (built from
# Debian's source for Emscripten), SQLite (its amalgamation), stb compiled from its
# headers, OpenAL from Emscripten itself. They take the names the desktop build finds,
# so that the layers link the same way in both builds.
if(NOT ZV_SDL2_PREFIX OR NOT ZV_SQLITE_DIR OR NOT ZV_QRENCODE_DIR)
  message(FATAL_ERROR "the browser build needs -DZV_SDL2_PREFIX, -DZV_SQLITE_DIR and -DZV_QRENCODE_DIR (tools/web.sh sets them)")
endif()

# The C++20 pieces clang 14 / libc++ 13 keep elsewhere.
include_directories(BEFORE SYSTEM "${CMAKE_SOURCE_DIR}/backends/web/shim")
add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wno-deprecated-experimental-coroutine>)

add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
# Before Emscripten's own SDL 1 headers, which would shadow <SDL.h>.
target_include_directories(PkgConfig::SDL2 BEFORE INTERFACE "${ZV_SDL2_PREFIX}/include/SDL2")
target_link_libraries(PkgConfig::SDL2 INTERFACE "${ZV_SDL2_PREFIX}/lib/libSDL2.a")

add_library(PkgConfig::OPENAL INTERFACE IMPORTED)
target_link_options(PkgConfig::OPENAL INTERFACE -lopenal)

add_library(zv_sqlite STATIC "${ZV_SQLITE_DIR}/sqlite3.c")
target_include_directories(zv_sqlite SYSTEM PUBLIC "${ZV_SQLITE_DIR}")
target_compile_definitions(zv_sqlite PRIVATE SQLITE_THREADSAFE=0 SQLITE_OMIT_LOAD_EXTENSION
                                             SQLITE_DEFAULT_MEMSTATUS=0
                                             # One connection per store: the WAL index lives in
                                             # the heap, as the browser can map no shared memory.
                                             SQLITE_DEFAULT_LOCKING_MODE=1
                                             # What one table of integers never uses, left out
                                             # of the download (options the amalgamation takes).
                                             SQLITE_OMIT_JSON SQLITE_OMIT_DEPRECATED
                                             SQLITE_OMIT_SHARED_CACHE SQLITE_OMIT_PROGRESS_CALLBACK
                                             SQLITE_OMIT_DECLTYPE SQLITE_DQS=0
                                             SQLITE_LIKE_DOESNT_MATCH_BLOBS SQLITE_MAX_EXPR_DEPTH=0
                                             SQLITE_OMIT_UTF16 SQLITE_OMIT_COMPLETE
                                             SQLITE_OMIT_GET_TABLE SQLITE_UNTESTABLE
                                             SQLITE_OMIT_LOAD_EXTENSION SQLITE_OMIT_AUTHORIZATION
                                             SQLITE_OMIT_TRACE SQLITE_OMIT_INTROSPECTION_PRAGMAS
                                             SQLITE_DEFAULT_MEMSTATUS=0)
target_compile_options(zv_sqlite PRIVATE -Os -w)
add_library(SQLite::SQLite3 ALIAS zv_sqlite)

add_library(CURL::libcurl INTERFACE IMPORTED)

# libqrencode's own C files (its command-line tool and tests left out).
add_library(zv_qrencode STATIC
            "${ZV_QRENCODE_DIR}/bitstream.c" "${ZV_QRENCODE_DIR}/mask.c" "${ZV_QRENCODE_DIR}/mmask.c"
            "${ZV_QRENCODE_DIR}/mqrspec.c" "${ZV_QRENCODE_DIR}/qrencode.c" "${ZV_QRENCODE_DIR}/qrinput.c"
            "${ZV_QRENCODE_DIR}/qrspec.c" "${ZV_QRENCODE_DIR}/rsecc.c" "${ZV_QRENCODE_DIR}/split.c")
target_include_directories(zv_qrencode SYSTEM PUBLIC "${ZV_QRENCODE_DIR}")
target_compile_definitions(zv_qrencode PRIVATE STATIC_IN_RELEASE=static MAJOR_VERSION=4
                                               MINOR_VERSION=1 MICRO_VERSION=1 VERSION="4.1.1")
target_compile_options(zv_qrencode PRIVATE -Os -w)
add_library(PkgConfig::QRENCODE ALIAS zv_qrencode)

find_path(STB_INCLUDE_DIR stb_truetype.h PATH_SUFFIXES stb REQUIRED
          PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH)
add_library(zv_stb STATIC "${CMAKE_SOURCE_DIR}/backends/web/stb.c")
target_include_directories(zv_stb SYSTEM PRIVATE "${STB_INCLUDE_DIR}")
target_compile_options(zv_stb PRIVATE -O2 -w)
set(STB_LIBRARY zv_stb)

# Emscripten's optimiser at the link needs the acorn module, which Debian keeps here.
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
