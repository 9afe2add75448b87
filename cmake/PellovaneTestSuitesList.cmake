# Run by ctest (see PellovaneTestSuites.cmake): lists the suites of PV_EXECUTABLE and writes PV_SUITES_FILE,
# one add_test per suite. A suite whose name another executable already registered is named
# "<target>.<Suite>" instead, so no suite is lost to a name clash.

execute_process(
  COMMAND "${PV_EXECUTABLE}" --gtest_list_tests
  WORKING_DIRECTORY "${PV_WORKING_DIRECTORY}"
  TIMEOUT 60
  OUTPUT_VARIABLE listing
  ERROR_VARIABLE errors
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  string(REPLACE "\n" "\n    " listing "${listing}${errors}")
  message(FATAL_ERROR "${PV_EXECUTABLE} --gtest_list_tests failed (${result}):\n    ${listing}")
endif()

# "Suite.\n  Case\n  Case\n" with "  # GetParam() = …" or "  # TypeParam = …" comments after some names.
set(suites "")
set(suite "")
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
foreach(line IN LISTS lines)
  string(REGEX REPLACE " *#.*" "" line "${line}")
  if(line STREQUAL "")
    continue()
  endif()
  if(line MATCHES "^  ")
    if(suite AND NOT line MATCHES "^  DISABLED_")
      math(EXPR "cases_${suite}" "${cases_${suite}} + 1")
    endif()
  else()
    string(REGEX REPLACE "\\.$" "" suite "${line}")
    if(suite MATCHES "(^|/)DISABLED_")
      set(suite "")
    else()
      list(APPEND suites "${suite}")
      set("cases_${suite}" 0)
    endif()
  endif()
endforeach()

set(content "# Written by PellovaneTestSuitesList.cmake from ${PV_EXECUTABLE} --gtest_list_tests.\n")
foreach(suite IN LISTS suites)
  set(cases "${cases_${suite}}")
  if(cases EQUAL 0)
    continue()
  endif()
  math(EXPR timeout "${PV_CASE_TIMEOUT} * ${cases}")
  if(timeout GREATER 1800)
    set(timeout 1800)
  endif()
  string(APPEND content
"set(pv_name [==[${suite}]==])
if(DEFINED \"pv_suite_owner_\${pv_name}\")
  set(pv_name [==[${PV_TARGET}.${suite}]==])
endif()
set(\"pv_suite_owner_\${pv_name}\" [==[${PV_TARGET}]==])
add_test(\"\${pv_name}\" [==[${PV_EXECUTABLE}]==] [==[--gtest_filter=${suite}.*]==])
set_tests_properties(\"\${pv_name}\" PROPERTIES
  WORKING_DIRECTORY [==[${PV_WORKING_DIRECTORY}]==]
  TIMEOUT ${timeout} COST ${cases} SKIP_RETURN_CODE 77
  LABELS [==[${PV_LABELS}]==]
  ENVIRONMENT [==[${PV_ENVIRONMENT};PELLOVANE_ALL_SKIPPED_EXIT_CODE=77]==])
")
endforeach()
file(WRITE "${PV_SUITES_FILE}" "${content}")
