# Fails when a file below YM_SOURCE_ROOT includes a header of a layer that its own layer may not use,
# or reaches out of its folder with "..". The build runs it before compiling (cmake/Layers.cmake):
#
#   cmake -DYM_LAYER_RULES=<rules file> -DYM_SOURCE_ROOT=<src> [-DYM_STAMP=<file>] -P CheckLayers.cmake
#
# The rules file names the layers (YM_LAYERS), the folders of each (YM_LAYER_<name>_DIRS) and the
# layers below each (YM_LAYER_<name>_BELOW). A path belongs to the layer with the longest folder that
# holds it, so that platform/sdl/ is the window host's although platform/ is the engine's. Includes of
# paths that no layer holds (the standard library, outside libraries) are not this check's business.

cmake_minimum_required(VERSION 3.25)
if(NOT EXISTS "${YM_LAYER_RULES}" OR NOT IS_DIRECTORY "${YM_SOURCE_ROOT}")
  message(FATAL_ERROR "CheckLayers.cmake needs -DYM_LAYER_RULES=<file> -DYM_SOURCE_ROOT=<folder> before -P")
endif()
include("${YM_LAYER_RULES}")

# Sets `out` to the layer that holds `path`, or to "" when none does.
function(ym_layer_of path out)
  if(DEFINED "YM_OWNER_${path}")
    set(${out} "${YM_OWNER_${path}}" PARENT_SCOPE)
    return()
  endif()
  set(best "")
  set(bestLength 0)
  foreach(layer IN LISTS YM_LAYERS)
    foreach(dir IN LISTS "YM_LAYER_${layer}_DIRS")
      string(FIND "${path}" "${dir}/" at)
      string(LENGTH "${dir}" length)
      if(at EQUAL 0 AND length GREATER bestLength)
        set(best ${layer})
        set(bestLength ${length})
      endif()
    endforeach()
  endforeach()
  # Remembered across calls: the same few hundred headers are included over and over.
  set("YM_OWNER_${path}" "${best}" PARENT_SCOPE)
  set(${out} "${best}" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE files RELATIVE "${YM_SOURCE_ROOT}" "${YM_SOURCE_ROOT}/*.h" "${YM_SOURCE_ROOT}/*.cpp")
list(SORT files)
set(faults "")
foreach(file IN LISTS files)
  ym_layer_of("${file}" layer)
  if(NOT layer)
    continue()
  endif()
  set(allowed ${layer} ${YM_LAYER_${layer}_BELOW})
  file(STRINGS "${YM_SOURCE_ROOT}/${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "include[ \t]*[\"<]([^\">]+)[\">]")
      continue()
    endif()
    set(header "${CMAKE_MATCH_1}")
    if(header MATCHES "(^|/)\\.\\.(/|$)")
      string(APPEND faults "  src/${file}: \"${header}\" reaches out of its folder; name it from src/ instead\n")
      continue()
    endif()
    ym_layer_of("${header}" owner)
    if(owner AND NOT owner IN_LIST allowed)
      list(JOIN YM_LAYER_${layer}_BELOW " " below)
      if(NOT below)
        set(below "no other layer")
      endif()
      string(APPEND faults "  src/${file}: \"${header}\" belongs to ${owner}, which ${layer} may not use"
                           " (it uses ${below})\n")
    endif()
  endforeach()
endforeach()

if(faults)
  message(FATAL_ERROR "Includes that break the layers (a layer uses only the layers below it):\n${faults}"
                      "Move the code to the layer that may use both, or pass what is needed down from above.")
endif()
if(YM_STAMP)
  file(TOUCH "${YM_STAMP}")
endif()
