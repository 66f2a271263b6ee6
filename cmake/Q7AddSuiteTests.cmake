# Run by CTest before it runs anything (a directory's TEST_INCLUDE_FILES): asks a GUI test
# program for its test suites and registers one test per suite, run with a filter for that
# suite. Every test program starting the toolkit costs about half a second, so a suite of
# windows tests shares one start instead of paying it for each test.
#
# Expects: Q7_EXECUTABLE, Q7_LABELS, Q7_TIMEOUT, Q7_ENVIRONMENT, Q7_SERIAL (TRUE/FALSE),
# Q7_RESOURCE_LOCK (may be empty).

if(NOT EXISTS "${Q7_EXECUTABLE}")
  # Not built (yet): nothing to register; CTest reports no tests of it.
  return()
endif()
execute_process(COMMAND "${Q7_EXECUTABLE}" --gtest_list_tests
                OUTPUT_VARIABLE listing
                ERROR_VARIABLE errors
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(WARNING "Listing the tests of ${Q7_EXECUTABLE} failed (${result}): ${errors}")
  return()
endif()

include("${CMAKE_CURRENT_LIST_DIR}/Q7GuiTestPlacement.cmake")

string(REPLACE "\n" ";" lines "${listing}")
foreach(line IN LISTS lines)
  # Suite lines start in the first column and end with a dot (before an optional comment on
  # the type of a typed suite); test lines are indented.
  if(line MATCHES "^([^ #]+)\\.")
    set(suite "${CMAKE_MATCH_1}")
    set(name "${suite}.*")
    add_test("${name}" "${Q7_EXECUTABLE}" "--gtest_filter=${suite}.*")
    set(properties LABELS "${Q7_LABELS}" TIMEOUT "${Q7_TIMEOUT}"
                   ENVIRONMENT "${Q7_ENVIRONMENT}")
    if(Q7_RESOURCE_LOCK)
      list(APPEND properties RESOURCE_LOCK "${Q7_RESOURCE_LOCK}")
    endif()
    set_tests_properties("${name}" PROPERTIES ${properties})
    q7_place_gui_test("${name}" ${Q7_SERIAL})
  endif()
endforeach()
