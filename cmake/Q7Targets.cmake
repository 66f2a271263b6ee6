# Helpers that give every area the same shape: a static library from the sources of its folder,
# a GoogleTest program from the matching folder under tests/, and a benchmark program.
#
# Each library exposes only its own folder on the include path (through a link farm in the build
# tree), so a header can include another area's header only when its library links that area:
# a model header that reaches for a window header fails to compile.

set(Q7_PCH_STD <algorithm> <functional> <map> <memory> <mutex> <optional> <set> <string>
               <string_view> <unordered_map> <utility> <vector>)
set(Q7_PCH_WXBASE ${Q7_PCH_STD} <wx/string.h> <wx/hashmap.h> <wx/event.h>)
set(Q7_PCH_WXGUI ${Q7_PCH_STD} <wx/wx.h>)

# q7_expose_folder(<target> <folder below src>) puts src/<folder> on the target's public include
# path as "<folder>/...".
function(q7_expose_folder target folder)
  set(farm ${CMAKE_BINARY_DIR}/include/${target})
  get_filename_component(parent "${farm}/${folder}" DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  if(NOT EXISTS "${farm}/${folder}")
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${folder} ${farm}/${folder} SYMBOLIC)
  endif()
  target_include_directories(${target} PUBLIC ${farm})
endfunction()

# q7_add_library(<name> FOLDERS <folders below src> [DEPS <targets>] [PCH <headers>])
# The first folder is the area's own; sources are the .cpp files directly inside each folder.
function(q7_add_library name)
  cmake_parse_arguments(ARG "" "" "FOLDERS;DEPS;PRIVATE_DEPS;PCH" ${ARGN})
  set(sources "")
  foreach(folder IN LISTS ARG_FOLDERS)
    file(GLOB found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${folder}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  add_library(${name} STATIC ${sources})
  foreach(folder IN LISTS ARG_FOLDERS)
    q7_expose_folder(${name} ${folder})
  endforeach()
  target_compile_options(${name} PRIVATE ${Q7_WARNINGS})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  if(ARG_PCH)
    target_precompile_headers(${name} PRIVATE ${ARG_PCH})
  endif()
  set_property(GLOBAL APPEND PROPERTY Q7_LIBRARIES ${name})
endfunction()

# q7_add_test_suite(<name> FOLDERS <folders below tests> LIBS <targets> [GUI] [PCH <headers>])
# GUI suites are labelled "gui" and run under a virtual display.
function(q7_add_test_suite name)
  cmake_parse_arguments(ARG "GUI" "" "FOLDERS;LIBS;PCH" ${ARGN})
  set(sources "")
  foreach(folder IN LISTS ARG_FOLDERS)
    file(GLOB found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${folder}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  add_executable(${name} ${sources})
  target_compile_options(${name} PRIVATE ${Q7_WARNINGS})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} q7_testsupport GTest::gmock GTest::gtest)
  target_precompile_headers(${name} PRIVATE ${Q7_PCH_STD} <gtest/gtest.h> <gmock/gmock.h> ${ARG_PCH})
  set(label core)
  if(ARG_GUI)
    set(label gui)
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
                       PROPERTIES LABELS ${label}
                                  ENVIRONMENT "Q7_TEST_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
endfunction()

# q7_add_benchmark(<name> FOLDERS <folders below bench> LIBS <targets>)
function(q7_add_benchmark name)
  cmake_parse_arguments(ARG "" "" "FOLDERS;LIBS" ${ARGN})
  set(sources "")
  foreach(folder IN LISTS ARG_FOLDERS)
    file(GLOB found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/bench/${folder}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  add_executable(${name} ${sources})
  target_compile_options(${name} PRIVATE ${Q7_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark benchmark::benchmark_main)
endfunction()
