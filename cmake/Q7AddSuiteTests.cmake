# Run by CTest before it runs anything (a directory's TEST_INCLUDE_FILES): asks a test program for
# its test suites and registers them as CTest tests, each run with a filter for its suites. Every
# start of a test program with the toolkit costs about a second of CPU under the sanitizers, so
# the tests of a suite share one start, and short suites of a GUI program share one too:
# consecutive suites join a start until it holds Q7_TESTS_PER_START tests (a suite is never
# split). Headless programs, and GUI programs whose suites take long each (a main window per
# test), set it to 1, so that each suite runs on its own and the longest ones can start first.
#
# Expects: Q7_EXECUTABLE, Q7_LABELS, Q7_TIMEOUT, Q7_ENVIRONMENT, Q7_SERIAL (TRUE/FALSE),
# Q7_RESOURCE_LOCK (may be empty), Q7_TESTS_PER_START (empty: the default below).

if(NOT EXISTS "${Q7_EXECUTABLE}")
  # Not built (yet): nothing to register; CTest reports no tests of it.
  return()
endif()
# A program's listing is kept beside it until the program is built again: every CTest start
# registers every program's suites, and ./scripts/test starts CTest three times in a tree, which
# started the sixty instrumented test programs three times over (16 s each time, one core busy).
set(listing_file "${Q7_EXECUTABLE}.tests")
if(EXISTS "${listing_file}" AND NOT "${Q7_EXECUTABLE}" IS_NEWER_THAN "${listing_file}")
  file(READ "${listing_file}" listing)
else()
  execute_process(COMMAND "${Q7_EXECUTABLE}" --gtest_list_tests
                  OUTPUT_VARIABLE listing
                  ERROR_VARIABLE errors
                  RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    # A program that cannot list its tests (one its loader refuses, say) must fail the run, not
    # drop its suites from it unseen: it stands as one test that lists them, and fails.
    message(WARNING "Listing the tests of ${Q7_EXECUTABLE} failed (${result}): ${errors}")
    get_filename_component(program "${Q7_EXECUTABLE}" NAME)
    add_test("${program}.ListsItsTests" "${Q7_EXECUTABLE}" --gtest_list_tests)
    set_tests_properties("${program}.ListsItsTests" PROPERTIES LABELS "${Q7_LABELS}")
    return()
  endif()
  # Written aside and renamed, so that a CTest started meanwhile never reads half a listing.
  string(RANDOM LENGTH 12 token)
  file(WRITE "${listing_file}.${token}" "${listing}")
  file(RENAME "${listing_file}.${token}" "${listing_file}")
endif()

include("${CMAKE_CURRENT_LIST_DIR}/Q7GuiTestPlacement.cmake")

if(NOT Q7_TESTS_PER_START)
  # About 15 s of the short window suites under the sanitizers, so that two cores keep busy to
  # the end of the run.
  set(Q7_TESTS_PER_START 40)
endif()

# Registers the suites gathered so far as one test, named after its first and last suite
# ("First.*..Last.*", the program's order; a single suite as "Suite.*").
function(q7_register_suites suites)
  if(NOT suites)
    return()
  endif()
  list(TRANSFORM suites APPEND ".*")
  string(JOIN ":" filter ${suites})
  list(GET suites 0 name)
  list(LENGTH suites count)
  if(count GREATER 1)
    list(GET suites -1 last)
    string(APPEND name "..${last}")
  endif()
  add_test("${name}" "${Q7_EXECUTABLE}" "--gtest_filter=${filter}")
  set(properties LABELS "${Q7_LABELS}" TIMEOUT "${Q7_TIMEOUT}" ENVIRONMENT "${Q7_ENVIRONMENT}")
  if(Q7_RESOURCE_LOCK)
    list(APPEND properties RESOURCE_LOCK "${Q7_RESOURCE_LOCK}")
  endif()
  set_tests_properties("${name}" PROPERTIES ${properties})
  q7_place_gui_test("${name}" ${Q7_SERIAL})
endfunction()

string(REPLACE "\n" ";" lines "${listing}")
# The suites in the program's order, each with its number of tests.
set(suites "")
foreach(line IN LISTS lines)
  # Suite lines start in the first column and end with a dot (before an optional comment on
  # the type of a typed suite); test lines are indented.
  if(line MATCHES "^([^ #]+)\\.")
    list(APPEND suites "${CMAKE_MATCH_1}")
    set(tests_of_${CMAKE_MATCH_1} 0)
  elseif(line MATCHES "^  [^ ]" AND suites)
    list(GET suites -1 suite)
    math(EXPR tests_of_${suite} "${tests_of_${suite}} + 1")
  endif()
endforeach()

set(group "")
set(group_tests 0)
foreach(suite IN LISTS suites)
  math(EXPR with "${group_tests} + ${tests_of_${suite}}")
  if(group AND with GREATER Q7_TESTS_PER_START)
    q7_register_suites("${group}")
    set(group "")
    set(with ${tests_of_${suite}})
  endif()
  list(APPEND group "${suite}")
  set(group_tests ${with})
endforeach()
q7_register_suites("${group}")
