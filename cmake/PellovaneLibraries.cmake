# One static library per layer. Each layer's sources are every .cpp/.h below its folder, so adding a file
# to a tool folder needs no CMake edit.

set(PELLOVANE_SOURCE_ROOT "${CMAKE_CURRENT_LIST_DIR}/../src")

function(pv_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
endfunction()

# pv_add_layer(<name> [DIRS dir...] [EXCLUDE regex] [LINKS lib...])
# DIRS defaults to the calling folder.
function(pv_add_layer name)
  cmake_parse_arguments(ARG "" "EXCLUDE" "DIRS;LINKS" ${ARGN})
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
  target_link_libraries(${name} PUBLIC ${ARG_LINKS})
  target_compile_definitions(${name} PUBLIC QT_NO_KEYWORDS POINTERHOLDER_TRANSITION=4)
  pv_warnings(${name})
endfunction()
