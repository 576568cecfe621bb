# Writes the ctest tests of a GoogleTest binary: one test a suite, which runs the suite's
# tests in one process, and one test a test for the suites named in ALONE, whose tests
# take seconds each and are spread over the cores one by one. A start of the sanitized
# test binary costs a tenth of a second, so a suite of small tests run in one process
# costs a tenth of what it costs run test by test.
#
# Run after each link of the binary:
#   cmake -D TEST_EXECUTABLE=... -D CTEST_FILE=... -D ALONE=<suite,suite,...>
#         -D PROPERTIES_FILE=<file> -D TIMEOUT=<seconds> -P gtest_suites.cmake
# PROPERTIES_FILE sets TEST_ENVIRONMENT and TEST_ENVIRONMENT_MODIFICATION, the lists the
# tests' properties of those names get.
# The tests of the ALONE suites are given a COST that ctest starts them by, ahead of the
# small suites, where it has no times of an earlier run.
#
# A suite whose tests are all skipped (gtest's "[  PASSED  ] 0 tests.") is shown as skipped;
# one with some tests skipped passes, and its output names them.
cmake_minimum_required(VERSION 3.20)

execute_process(COMMAND "${TEST_EXECUTABLE}" --gtest_list_tests
                OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE status TIMEOUT 60)
if(NOT status EQUAL 0)
  file(REMOVE "${CTEST_FILE}")
  message(FATAL_ERROR "${TEST_EXECUTABLE} --gtest_list_tests failed (${status}):\n${listing}${errors}")
endif()

# The listing: "Suite." on a line of its own, then "  Test" for each of its tests; a
# parameterized or typed one ends in "  # GetParam() = ..." or "  # TypeParam = ...".
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(suites "")
set(suite "")
foreach(line IN LISTS lines)
  string(REGEX REPLACE " *#.*$" "" line "${line}")
  if(line MATCHES "^([^ ]+)\\.$")
    set(suite "${CMAKE_MATCH_1}")
    list(APPEND suites "${suite}")
    set("tests_of_${suite}" "")
  elseif(line MATCHES "^  ([^ ]+)$" AND suite)
    list(APPEND "tests_of_${suite}" "${CMAKE_MATCH_1}")
  endif()
endforeach()

# A list in a ctest file, quoted as CMake reads it back.
function(quoted_list out text)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\"" "\\\"" text "${text}")
  string(REPLACE "$" "\\$" text "${text}")
  set(${out} "\"${text}\"" PARENT_SCOPE)
endfunction()
# A name, which stays one word whatever it holds.
function(quoted out text)
  string(REPLACE ";" "\\;" text "${text}")
  quoted_list(q "${text}")
  set(${out} "${q}" PARENT_SCOPE)
endfunction()

string(REPLACE "," ";" ALONE "${ALONE}")
foreach(suite IN LISTS ALONE)
  if(NOT suite IN_LIST suites)
    message(FATAL_ERROR "${TEST_EXECUTABLE} has no suite ${suite} to run test by test")
  endif()
endforeach()

include("${PROPERTIES_FILE}")
quoted_list(environment "${TEST_ENVIRONMENT}")
quoted_list(modification "${TEST_ENVIRONMENT_MODIFICATION}")
set(properties " ENVIRONMENT ${environment} ENVIRONMENT_MODIFICATION ${modification} TIMEOUT ${TIMEOUT}")
quoted(executable "${TEST_EXECUTABLE}")

set(script "")
function(add_one name filter extra)
  quoted(n "${name}")
  quoted(f "--gtest_filter=${filter}")
  string(APPEND script "add_test(${n} ${executable} ${f})\n")
  string(APPEND script "set_tests_properties(${n} PROPERTIES SKIP_REGULAR_EXPRESSION \"\\\\[  PASSED  \\\\] 0 tests\\\\.\"${properties}${extra})\n")
  set(script "${script}" PARENT_SCOPE)
endfunction()

foreach(suite IN LISTS suites)
  list(FIND ALONE "${suite}" alone)
  if(alone EQUAL -1)
    add_one("${suite}" "${suite}.*" "")
  else()
    foreach(test IN LISTS "tests_of_${suite}")
      add_one("${suite}.${test}" "${suite}.${test}" " COST 10")
    endforeach()
  endif()
endforeach()
file(WRITE "${CTEST_FILE}" "${script}")
