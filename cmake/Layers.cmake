# The layers of the tree: one static library each, linked only to the layers below it.
#
#   ym_layer(<target> DIRS <folders under src/> [EXCLUDE <folders>] [DEPS <targets>] [NO_LIBRARY])
#
# makes <target> from every .cpp under DIRS (but those under EXCLUDE, which belong to other layers)
# and links it PUBLIC to DEPS. DEPS may name other layers and outside libraries; the layers among them
# are the ones whose headers the layer may include, together with everything below those. NO_LIBRARY
# records a layer's folders and rules without building it (the window host in a headless build, the
# executables), so that an include of them from below is still caught.
#
# ym_check_layers() then adds the check that enforces the rules at every build: before any layer
# compiles, cmake/CheckLayers.cmake reads the includes of every file under src/ and fails the build
# on one that reaches a layer its own layer may not use. The linker alone would let a header-only
# use slip through, and a symbol that happens to be pulled in by a layer above; reading the includes
# catches both, and says in one line what to move.

set_property(GLOBAL PROPERTY YM_LAYERS "")

function(ym_layer name)
  cmake_parse_arguments(ARG "NO_LIBRARY" "" "DIRS;EXCLUDE;DEPS" ${ARGN})
  set_property(GLOBAL APPEND PROPERTY YM_LAYERS ${name})
  set_property(GLOBAL PROPERTY YM_LAYER_${name}_DIRS ${ARG_DIRS})
  set_property(GLOBAL PROPERTY YM_LAYER_${name}_DEPS ${ARG_DEPS})
  if(ARG_NO_LIBRARY)
    return()
  endif()
  set(srcs)
  foreach(d IN LISTS ARG_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/src/${d}/*.cpp")
    list(APPEND srcs ${found})
  endforeach()
  foreach(d IN LISTS ARG_EXCLUDE)
    list(FILTER srcs EXCLUDE REGEX "^${CMAKE_SOURCE_DIR}/src/${d}/")
  endforeach()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}/src")
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ym_warnings)
endfunction()

# Writes what each layer may include and runs the check before every layer's compilation.
function(ym_check_layers)
  get_property(layers GLOBAL PROPERTY YM_LAYERS)
  set(rules "# Written by cmake/Layers.cmake: the folders of each layer and the folders it may include.\n")
  string(APPEND rules "set(YM_LAYERS ${layers})\n")
  foreach(layer IN LISTS layers)
    # The layers below, by walking DEPS to the bottom.
    set(below)
    get_property(todo GLOBAL PROPERTY YM_LAYER_${layer}_DEPS)
    while(todo)
      list(POP_FRONT todo dep)
      if(NOT dep IN_LIST layers OR dep IN_LIST below)
        continue()
      endif()
      list(APPEND below ${dep})
      get_property(more GLOBAL PROPERTY YM_LAYER_${dep}_DEPS)
      list(APPEND todo ${more})
    endwhile()
    get_property(dirs GLOBAL PROPERTY YM_LAYER_${layer}_DIRS)
    string(APPEND rules "set(YM_LAYER_${layer}_DIRS ${dirs})\n")
    string(APPEND rules "set(YM_LAYER_${layer}_BELOW ${below})\n")
  endforeach()
  set(rules_file "${CMAKE_BINARY_DIR}/LayerRules.cmake")
  file(WRITE "${rules_file}" "${rules}")

  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/src/*.h" "${CMAKE_SOURCE_DIR}/src/*.cpp")
  set(stamp "${CMAKE_BINARY_DIR}/LayerCheck.stamp")
  add_custom_command(
    OUTPUT "${stamp}"
    COMMAND "${CMAKE_COMMAND}" -DYM_LAYER_RULES=${rules_file} -DYM_SOURCE_ROOT=${CMAKE_SOURCE_DIR}/src
            -DYM_STAMP=${stamp} -P "${CMAKE_SOURCE_DIR}/cmake/CheckLayers.cmake"
    DEPENDS ${sources} "${rules_file}" "${CMAKE_SOURCE_DIR}/cmake/CheckLayers.cmake"
    COMMENT "Checking that every include keeps to its layer"
    VERBATIM)
  add_custom_target(ym_layer_check DEPENDS "${stamp}")
  foreach(layer IN LISTS layers)
    if(TARGET ${layer})
      add_dependencies(${layer} ym_layer_check)
    endif()
  endforeach()
endfunction()
