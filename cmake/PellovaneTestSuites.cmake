# Registers a GoogleTest executable with ctest as one test per suite: one process runs every case of a suite
# (`--gtest_filter=<Suite>.*`), so the cost of starting a process and its QApplication is paid once a suite
# instead of once a case. The suites are listed when ctest runs (from `--gtest_list_tests`, again only after
# the executable changed), like gtest_discover_tests's PRE_TEST mode. A failing suite's output names each
# failed case, and a crash shows as the case that started and never ended.
#
# pv_add_test_suites(<target> [CASE_TIMEOUT <seconds>] [LABELS <label>...] [ENVIRONMENT <VAR=value>...])
#   CASE_TIMEOUT  the time each case may take; a suite may take that times its number of cases
#   LABELS        ctest labels of every suite (`ctest -L <label>`)
#   ENVIRONMENT   variables set for every suite

set(PV_TEST_SUITES_SCRIPT "${CMAKE_CURRENT_LIST_DIR}/PellovaneTestSuitesList.cmake")

function(pv_add_test_suites target)
  cmake_parse_arguments(ARG "" "CASE_TIMEOUT" "LABELS;ENVIRONMENT" ${ARGN})
  if(NOT ARG_CASE_TIMEOUT)
    set(ARG_CASE_TIMEOUT 300)
  endif()
  set(base "${CMAKE_CURRENT_BINARY_DIR}/${target}")
  set(include_file "${base}_suites_include.cmake")
  set(suites_file "${base}_suites.cmake")
  # Lists within the generated file are passed on as bracket arguments, so their semicolons survive.
  file(GENERATE OUTPUT "${include_file}" CONTENT
"if(EXISTS \"$<TARGET_FILE:${target}>\")
  if(NOT EXISTS \"${suites_file}\" OR \"$<TARGET_FILE:${target}>\" IS_NEWER_THAN \"${suites_file}\"
     OR \"${PV_TEST_SUITES_SCRIPT}\" IS_NEWER_THAN \"${suites_file}\")
    set(PV_EXECUTABLE \"$<TARGET_FILE:${target}>\")
    set(PV_TARGET \"${target}\")
    set(PV_SUITES_FILE \"${suites_file}\")
    set(PV_CASE_TIMEOUT \"${ARG_CASE_TIMEOUT}\")
    set(PV_LABELS [==[${ARG_LABELS}]==])
    set(PV_ENVIRONMENT [==[${ARG_ENVIRONMENT}]==])
    set(PV_WORKING_DIRECTORY \"${CMAKE_CURRENT_BINARY_DIR}\")
    include(\"${PV_TEST_SUITES_SCRIPT}\")
  endif()
  include(\"${suites_file}\")
else()
  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)
endif()
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()
