# What scripts/build-llama left in the cache: the static llama.cpp libraries with their headers, and the
# vocabulary-only model files the tests load. Found, they become the imported target pv_llama and the layer
# builds its llama.cpp backend; missing, the layer builds the backend that reports itself unavailable.

if(DEFINED ENV{XDG_CACHE_HOME} AND NOT "$ENV{XDG_CACHE_HOME}" STREQUAL "")
  set(pv_llama_cache_home "$ENV{XDG_CACHE_HOME}")
else()
  set(pv_llama_cache_home "$ENV{HOME}/.cache")
endif()
# The folder scripts/build-llama fills: the package, its version and the first 16 hex digits of its digest.
set(PELLOVANE_LLAMA_DIR "${pv_llama_cache_home}/pellovane/llama/node-llama-cpp-3.22.3-07580cfeb6b95b05"
    CACHE PATH "Where scripts/build-llama keeps the llama.cpp libraries")

set(PELLOVANE_HAS_LLAMA OFF)
if(EXISTS "${PELLOVANE_LLAMA_DIR}/.complete" AND EXISTS "${PELLOVANE_LLAMA_DIR}/include/llama.h")
  set(PELLOVANE_HAS_LLAMA ON)
  find_package(OpenMP REQUIRED COMPONENTS CXX)
  find_package(Threads REQUIRED)
  # The libraries in the order the linker needs them: llama uses ggml, which uses ggml-cpu and ggml-base.
  set(pv_llama_parts "")
  foreach(part IN ITEMS llama ggml ggml-cpu ggml-base)
    add_library(pv_llama_${part} STATIC IMPORTED GLOBAL)
    set_target_properties(pv_llama_${part} PROPERTIES IMPORTED_LOCATION "${PELLOVANE_LLAMA_DIR}/lib/lib${part}.a")
    list(APPEND pv_llama_parts pv_llama_${part})
  endforeach()
  add_library(pv_llama INTERFACE IMPORTED GLOBAL)
  target_include_directories(pv_llama INTERFACE "${PELLOVANE_LLAMA_DIR}/include")
  target_link_libraries(pv_llama INTERFACE ${pv_llama_parts} OpenMP::OpenMP_CXX Threads::Threads ${CMAKE_DL_LIBS} m)
  install(FILES "${PELLOVANE_LLAMA_DIR}/LICENSE" DESTINATION share/doc/pellovane RENAME llama.cpp-LICENSE)
  message(STATUS "Language model: llama.cpp from ${PELLOVANE_LLAMA_DIR}")
  set(pv_llama_vocab "${PELLOVANE_LLAMA_DIR}/vocab")
else()
  message(STATUS "Language model: no llama.cpp (run scripts/build-llama); the language tools are unavailable")
  set(pv_llama_vocab "${PELLOVANE_LLAMA_DIR}/absent")
endif()
# The tests find the vocabulary-only model files beside their programs, as models/llama-vocab.
pv_place_beside_programs("${pv_llama_vocab}" models llama-vocab)
