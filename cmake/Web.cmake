# The browser build: the same game and host compiled to WebAssembly by Debian's emscripten, with
# its libraries from scripts/web-deps. Included right after project() when EMSCRIPTEN is set (the
# `web` preset); the targets' own settings wait for the end of the configuration.

# The libraries' prefix, built on first use (minutes, once; then cached outside the clone). Asked
# at every configuration, which a change of the recipe brings about, so that it is never stale.
message(STATUS "Finding the WebAssembly libraries (scripts/web-deps; the first time builds them)")
execute_process(
  COMMAND "${CMAKE_SOURCE_DIR}/scripts/web-deps"
  OUTPUT_VARIABLE YM_WASM_PREFIX
  OUTPUT_STRIP_TRAILING_WHITESPACE
  RESULT_VARIABLE deps_result)
if(NOT deps_result EQUAL 0)
  message(FATAL_ERROR "scripts/web-deps failed; see above")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/scripts/web-deps")

# The prefix is searched first (emscripten's own SDL2 package would pull in its downloading
# port) and pkg-config sees nothing else: the machine's own libraries are for another processor.
list(PREPEND CMAKE_FIND_ROOT_PATH "${YM_WASM_PREFIX}")
list(PREPEND CMAKE_PREFIX_PATH "${YM_WASM_PREFIX}")
set(ENV{PKG_CONFIG_LIBDIR} "${YM_WASM_PREFIX}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

# Debian's emscripten runs its JavaScript tools with modules (acorn) from Debian's node path.
set(CMAKE_CXX_LINKER_LAUNCHER "${CMAKE_COMMAND};-E;env;NODE_PATH=/usr/share/nodejs")

# Its libc++ has coroutines only as <experimental/coroutine>: cmake/web/include gives them the
# standard names.
include_directories(BEFORE SYSTEM "${CMAKE_CURRENT_LIST_DIR}/web/include")
# Exceptions (the readers catch parse errors) as WebAssembly's own, which cost nothing until thrown.
add_compile_options(-fwasm-exceptions -Wno-deprecated-experimental-coroutine)
add_link_options(-fwasm-exceptions -sALLOW_MEMORY_GROWTH=1)

# The unit tests and benchmarks run natively; here only the game and the headless tools.
set(YM_BUILD_TESTS OFF CACHE BOOL "Build the tests")
set(YM_BUILD_BENCH OFF CACHE BOOL "Build the benchmarks")

set(YM_WEB_SITE_DIR "${CMAKE_BINARY_DIR}/site")
set(YM_WEB_PAGE_DIR "${CMAKE_CURRENT_LIST_DIR}/../web")
cmake_path(NORMAL_PATH YM_WEB_PAGE_DIR)

function(ym_web_targets)
  # The prefix's SDL2_mixer and SDL2_ttf are static only and name their targets so.
  foreach(lib SDL2_mixer SDL2_ttf)
    if(TARGET ${lib}::${lib}-static AND NOT TARGET ${lib}::${lib})
      add_library(${lib}::${lib} INTERFACE IMPORTED)
      target_link_libraries(${lib}::${lib} INTERFACE ${lib}::${lib}-static)
    endif()
  endforeach()

  # The headless tools run under node, on the machine's own files.
  foreach(tool yardmaster-sim yardmaster-levels)
    if(TARGET ${tool})
      target_link_options(${tool} PRIVATE -O2 -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1)
    endif()
  endforeach()

  if(NOT TARGET yardmaster)
    return()
  endif()
  set(fonts "/usr/share/fonts/truetype/dejavu")
  target_link_options(yardmaster PRIVATE
    -O2
    -sENVIRONMENT=web
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
    -sINITIAL_MEMORY=64MB
    # SDL's audio code calls these from its JavaScript, where the linker cannot see it: without
    # them the page stays black. (Their names start with a $, which a file keeps from the shell.)
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_CURRENT_FUNCTION_LIST_DIR}/web/sdl-library-functions.json"
    -lidbfs.js
    "--pre-js=${CMAKE_SOURCE_DIR}/src/platform/sdl/BrowserPage.js"
    # The files the game reads, at the paths it reads them from.
    "--preload-file=${YM_RESOURCE_DIR}@${YM_RESOURCE_DIR}"
    "--preload-file=${fonts}/DejaVuSans.ttf@${fonts}/DejaVuSans.ttf"
    "--preload-file=${fonts}/DejaVuSans-Bold.ttf@${fonts}/DejaVuSans-Bold.ttf")
  # The link packs those files: a changed level or clip links again.
  file(GLOB_RECURSE resource_files CONFIGURE_DEPENDS "${YM_RESOURCE_DIR}/*")
  set_property(TARGET yardmaster APPEND PROPERTY LINK_DEPENDS
    "${CMAKE_SOURCE_DIR}/src/platform/sdl/BrowserPage.js" ${resource_files})
  set_target_properties(yardmaster PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${YM_WEB_SITE_DIR}")

  # The page around it, with its service worker stamped with this build's files.
  # (Cheap enough to run on every build: a copy and a hash of a few megabytes.)
  add_custom_target(web-page ALL
    COMMAND "${CMAKE_COMMAND}" -DPAGE_DIR=${YM_WEB_PAGE_DIR} -DSITE_DIR=${YM_WEB_SITE_DIR}
            -P "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/web/MakeSite.cmake"
    DEPENDS yardmaster
    VERBATIM)
endfunction()
cmake_language(DEFER CALL ym_web_targets)
