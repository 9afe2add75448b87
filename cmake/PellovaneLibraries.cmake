# One static library per layer. Each layer's sources are every .cpp/.h below its folder, so adding a file
# to a tool folder needs no CMake edit.

set(PELLOVANE_SOURCE_ROOT "${CMAKE_CURRENT_LIST_DIR}/../src")

function(pv_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
endfunction()

# The sources are globbed, and CMake 3.25's Ninja generator makes moc's step depend on its settings only
# order-only: a header added to a library moc already ran for would never reach moc. Configuring runs again
# whenever a glob changes, so this is the moment to drop the step's stamp and make moc run once more.
function(pv_rerun_moc_when_sources_change target sources)
  set(list_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_sources.txt")
  set(previous "")
  if(EXISTS "${list_file}")
    file(READ "${list_file}" previous)
  endif()
  if(NOT previous STREQUAL sources)
    file(WRITE "${list_file}" "${sources}")
    file(REMOVE "${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/timestamp")
  endif()
endfunction()

# pv_add_layer(<name> [DIRS dir...] [EXCLUDE regex] [LINKS lib...] [PRIVATE_LINKS lib...]
#              [OWN_PRECOMPILED_HEADERS])
# DIRS defaults to the calling folder. LINKS are our layers and Qt, whose types appear in the layer's headers;
# PRIVATE_LINKS are the third-party libraries behind the layer, whose headers the layers above never see.
# OWN_PRECOMPILED_HEADERS: a private library changes how the layer compiles (OpenMP), so it cannot share its
# level's precompiled headers and makes its own.
function(pv_add_layer name)
  cmake_parse_arguments(ARG "OWN_PRECOMPILED_HEADERS" "EXCLUDE" "DIRS;LINKS;PRIVATE_LINKS" ${ARGN})
  if(NOT ARG_DIRS)
    set(ARG_DIRS "${CMAKE_CURRENT_SOURCE_DIR}")
  endif()
  set(sources)
  foreach(dir IN LISTS ARG_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${dir}/*.cpp" "${dir}/*.h")
    list(APPEND sources ${found})
  endforeach()
  if(ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${ARG_EXCLUDE}")
  endif()
  set(cpp_sources ${sources})
  list(FILTER cpp_sources INCLUDE REGEX "\\.cpp$")
  if(NOT cpp_sources)
    # A layer with nothing built yet still takes part in the dependency chain.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${PELLOVANE_SOURCE_ROOT}")
    target_link_libraries(${name} INTERFACE ${ARG_LINKS})
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC "${PELLOVANE_SOURCE_ROOT}")
  target_link_libraries(${name} PUBLIC ${ARG_LINKS} PRIVATE ${ARG_PRIVATE_LINKS})
  target_compile_definitions(${name} PUBLIC QT_NO_KEYWORDS POINTERHOLDER_TRANSITION=4)
  pv_rerun_moc_when_sources_change(${name} "${sources}")
  pv_warnings(${name})
  pv_precompiled_header_level(level ${ARG_LINKS})
  if(ARG_OWN_PRECOMPILED_HEADERS)
    target_precompile_headers(${name} PRIVATE ${pv_pch_${level}})
  else()
    pv_use_precompiled_headers(${name} ${level})
  endif()
endfunction()

# Links `target` as `name` inside every program folder, or removes a stale link when `target` is gone.
function(pv_place_beside_programs target subfolder name)
  foreach(folder IN ITEMS "${CMAKE_BINARY_DIR}/src" "${CMAKE_BINARY_DIR}/tests" "${CMAKE_BINARY_DIR}/bench/vision"
                      "${CMAKE_BINARY_DIR}/bench/vision/blur" "${CMAKE_BINARY_DIR}/bench/gui-latency")
    set(link "${folder}/${subfolder}/${name}")
    if(EXISTS "${target}")
      file(MAKE_DIRECTORY "${folder}/${subfolder}")
      file(CREATE_LINK "${target}" "${link}" SYMBOLIC)
    elseif(IS_SYMLINK "${link}")
      file(REMOVE "${link}")
    endif()
  endforeach()
endfunction()
