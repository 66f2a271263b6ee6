# Helpers that give every area the same shape: a static library from the sources of its folder,
# a GoogleTest program from the matching folder under tests/, and a benchmark program.
#
# Each library exposes only its own folder on the include path (through a link farm in the build
# tree), so a header can include another area's header only when its library links that area:
# a model header that reaches for a window header fails to compile.

set(Q7_PCH_STD <algorithm> <functional> <map> <memory> <mutex> <optional> <set> <string>
               <string_view> <unordered_map> <utility> <vector>)
# The signal templates under every observable (utils/RegistryActionObserveable.h) and the
# logger's path type: most sources include them, and parsing them took seconds per source.
set(Q7_PCH_BOOST <boost/bind/bind.hpp> <boost/signals2/connection.hpp>
                 <boost/signals2/signal.hpp> <boost/signals2/trackable.hpp>
                 <boost/filesystem/path.hpp>)
set(Q7_PCH_WXBASE ${Q7_PCH_STD} ${Q7_PCH_BOOST} <wx/string.h> <wx/hashmap.h> <wx/event.h>)
set(Q7_PCH_WXGUI ${Q7_PCH_STD} ${Q7_PCH_BOOST} <wx/wx.h>)
set(Q7_PCH_TEST <gtest/gtest.h> <gmock/gmock.h>)

# The precompiled headers are made once per set and shared: each host below compiles one set,
# and every library or test program with the same set reuses its artefact instead of spending
# half a minute on its own copy. (Should the compiler find a shared artefact unusable for a
# target, it reads the headers as text: slower, never wrong; -Winvalid-pch reports it.) Hosts
# link Boost as every library does, so the Boost macros the artefacts were made with match.
function(q7_add_pch_host name)
  set(source ${CMAKE_BINARY_DIR}/pch/${name}.cpp)
  if(NOT EXISTS ${source})
    file(WRITE ${source} "// Host of a shared precompiled header.\n")
  endif()
  add_library(${name} STATIC ${source})
  target_compile_options(${name} PRIVATE ${Q7_WARNINGS})
  cmake_parse_arguments(ARG "" "" "LIBS;HEADERS" ${ARGN})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  target_precompile_headers(${name} PRIVATE ${ARG_HEADERS})
  set_property(GLOBAL APPEND PROPERTY Q7_PCH_HOSTS ${name})
  set_property(GLOBAL PROPERTY Q7_PCH_HEADERS_${name} "${ARG_HEADERS}")
endfunction()

# q7_use_pch(<target> <headers>) gives the target its precompiled headers, shared with the host
# of the same set when there is one (hosts are made in tests/support and src/CMakeLists.txt).
function(q7_use_pch target headers)
  get_property(hosts GLOBAL PROPERTY Q7_PCH_HOSTS)
  foreach(host IN LISTS hosts)
    get_property(host_headers GLOBAL PROPERTY Q7_PCH_HEADERS_${host})
    if("${headers}" STREQUAL "${host_headers}")
      target_precompile_headers(${target} REUSE_FROM ${host})
      return()
    endif()
  endforeach()
  target_precompile_headers(${target} PRIVATE ${headers})
endfunction()

# q7_expose_folder(<target> <folder below src>) puts src/<folder> on the target's public include
# path as "<folder>/...". A folder inside one already exposed for the target is reachable through
# it and gets no link of its own.
function(q7_expose_folder target folder)
  set(farm ${CMAKE_BINARY_DIR}/include/${target})
  get_filename_component(above "${folder}" DIRECTORY)
  while(above)
    if(IS_SYMLINK "${farm}/${above}")
      return()
    endif()
    get_filename_component(above "${above}" DIRECTORY)
  endwhile()
  get_filename_component(parent "${farm}/${folder}" DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  if(NOT EXISTS "${farm}/${folder}")
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${folder} ${farm}/${folder} SYMBOLIC)
  endif()
  target_include_directories(${target} PUBLIC ${farm})
endfunction()

# q7_glob_sources(<out> <root> <folders>) collects the .cpp files directly inside each folder
# below <root>.
function(q7_glob_sources out root)
  set(sources "")
  foreach(folder IN LISTS ARGN)
    file(GLOB found CONFIGURE_DEPENDS ${root}/${folder}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

# q7_all_targets_exist(<out> <targets>) tells whether every named target is defined.
function(q7_all_targets_exist out)
  foreach(target IN LISTS ARGN)
    if(NOT TARGET ${target})
      set(${out} FALSE PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out} TRUE PARENT_SCOPE)
endfunction()

# q7_add_library(<name> [GUI] FOLDERS <folders below src> [DEPS <targets>]
#                [PRIVATE_DEPS <targets>] [PCH <headers>] [INSTALL <function> <header>])
# Sources are the .cpp files directly inside each folder. A library whose folders hold no source
# yet is not created, so an area can be declared before its first file lands.
# Only a GUI library may link the window library (q7::wxgui); the archives of all others are
# checked for references to it by a test (tests/layers).
# INSTALL names the library's install function (declared in <header>), which puts its
# implementations into the hooks of the libraries below it. The application calls it at
# start-up; every test program that links the library calls it before its tests run.
function(q7_add_library name)
  cmake_parse_arguments(ARG "GUI" "" "FOLDERS;DEPS;PRIVATE_DEPS;PCH;INSTALL" ${ARGN})
  if(NOT ARG_GUI AND ("q7::wxgui" IN_LIST ARG_DEPS OR "q7::wxgui" IN_LIST ARG_PRIVATE_DEPS))
    message(FATAL_ERROR "${name} links the window library but is not declared GUI")
  endif()
  q7_glob_sources(sources ${CMAKE_SOURCE_DIR}/src ${ARG_FOLDERS})
  if(NOT sources)
    return()
  endif()
  add_library(${name} STATIC ${sources})
  foreach(folder IN LISTS ARG_FOLDERS)
    q7_expose_folder(${name} ${folder})
  endforeach()
  target_compile_options(${name} PRIVATE ${Q7_WARNINGS})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  # POCO's targets define large-file macros that the shared artefacts were not made with.
  set(own_pch FALSE)
  foreach(dep IN LISTS ARG_DEPS ARG_PRIVATE_DEPS)
    if(dep MATCHES "^Poco::")
      set(own_pch TRUE)
    endif()
  endforeach()
  if(ARG_PCH AND own_pch)
    target_precompile_headers(${name} PRIVATE ${ARG_PCH})
  elseif(ARG_PCH)
    q7_use_pch(${name} "${ARG_PCH}")
  endif()
  set_property(GLOBAL APPEND PROPERTY Q7_LIBRARIES ${name})
  if(ARG_INSTALL)
    list(GET ARG_INSTALL 0 function)
    list(GET ARG_INSTALL 1 header)
    set_target_properties(${name} PROPERTIES Q7_INSTALL_FUNCTION ${function}
                                             Q7_INSTALL_HEADER ${header})
  endif()
  if(NOT ARG_GUI)
    set_property(GLOBAL APPEND PROPERTY Q7_HEADLESS_LIBRARIES ${name})
  endif()
endfunction()

# q7_test_install_source(<out> <name> <libraries>) writes the source of
# `installTestedLibraries()` for the test program <name>: it calls the install function of each
# of our libraries that <libraries> link, directly or through others, lowest layer first.
function(q7_test_install_source out name)
  set(pending ${ARGN})
  set(linked "")
  while(pending)
    list(POP_FRONT pending target)
    if(NOT TARGET ${target} OR target IN_LIST linked)
      continue()
    endif()
    list(APPEND linked ${target})
    get_target_property(imported ${target} IMPORTED)
    get_target_property(links ${target} LINK_LIBRARIES)
    if(NOT imported AND links)
      list(APPEND pending ${links})
    endif()
  endwhile()
  set(includes "")
  set(calls "")
  get_property(libraries GLOBAL PROPERTY Q7_LIBRARIES)
  foreach(library IN LISTS libraries)
    if(library IN_LIST linked)
      get_target_property(function ${library} Q7_INSTALL_FUNCTION)
      get_target_property(header ${library} Q7_INSTALL_HEADER)
      if(function)
        string(APPEND includes "#include \"${header}\"\n")
        string(APPEND calls "    ${function}();\n")
      endif()
    endif()
  endforeach()
  set(source ${CMAKE_BINARY_DIR}/tests/install/${name}.cpp)
  file(CONFIGURE OUTPUT ${source} CONTENT
"// Generated by q7_test_install_source: the install functions of the libraries this test
// program links, lowest layer first.
#include \"support/InstallTestedLibraries.h\"
${includes}
void installTestedLibraries()
{
${calls}}
")
  set(${out} ${source} PARENT_SCOPE)
endfunction()

# q7_add_test_suite(<name> FOLDERS <folders below tests> LIBS <targets> [GUI] [SERIAL]
#                   [PCH <headers>] [RESOURCE_LOCK <name>])
# GUI suites are labelled "gui" and run under a virtual display. Tests of suites that share a
# resource lock never run at the same time (the X11 clipboard is one for the whole display);
# tests of a SERIAL suite have a display to themselves (the real pointer is one for the display;
# see Q7GuiTestPlacement.cmake).
function(q7_add_test_suite name)
  cmake_parse_arguments(ARG "GUI;SERIAL" "RESOURCE_LOCK" "FOLDERS;LIBS;PCH" ${ARGN})
  q7_glob_sources(sources ${CMAKE_SOURCE_DIR}/tests ${ARG_FOLDERS})
  q7_all_targets_exist(libs_exist ${ARG_LIBS})
  if(NOT libs_exist OR NOT sources)
    return()
  endif()
  # Test sources include the same heavy headers as the library they test.
  set(main q7_testmain)
  set(pch ${Q7_PCH_WXBASE} ${Q7_PCH_TEST})
  if(ARG_GUI)
    set(main q7_guitestmain)
    set(pch ${Q7_PCH_WXGUI} ${Q7_PCH_TEST})
  endif()
  q7_test_install_source(install_source ${name} ${ARG_LIBS})
  add_executable(${name} ${sources} ${install_source})
  target_compile_options(${name} PRIVATE ${Q7_WARNINGS})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} q7_testsupport ${main} GTest::gmock GTest::gtest)
  list(APPEND pch ${ARG_PCH})
  q7_use_pch(${name} "${pch}")
  set(label core)
  set(timeout 300)
  if(ARG_GUI)
    set(label gui)
    # A GUI suite shares one program start for all its tests; the main reports a hang shortly
    # before this.
    set(timeout 300)
  endif()
  set(lock "")
  if(ARG_RESOURCE_LOCK)
    set(lock RESOURCE_LOCK ${ARG_RESOURCE_LOCK})
  endif()
  if(ARG_SERIAL)
    # Tests that drive the real pointer and keyboard: no other window may appear meanwhile.
    list(APPEND lock RUN_SERIAL TRUE)
  endif()
  if(ARG_GUI)
    # One CTest test per test suite (see Q7AddSuiteTests.cmake), registered when CTest starts.
    set(serial FALSE)
    if(ARG_SERIAL)
      set(serial TRUE)
    endif()
    set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_suites.cmake)
    file(GENERATE OUTPUT ${include_file} CONTENT
"set(Q7_EXECUTABLE \"$<TARGET_FILE:${name}>\")
set(Q7_LABELS ${label})
set(Q7_TIMEOUT ${timeout})
set(Q7_ENVIRONMENT \"Q7_TEST_SOURCE_DIR=${CMAKE_SOURCE_DIR}\")
set(Q7_SERIAL ${serial})
set(Q7_RESOURCE_LOCK \"${ARG_RESOURCE_LOCK}\")
include(\"${PROJECT_SOURCE_DIR}/cmake/Q7AddSuiteTests.cmake\")
")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
    return()
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
                       PROPERTIES LABELS ${label}
                                  ENVIRONMENT "Q7_TEST_SOURCE_DIR=${CMAKE_SOURCE_DIR}"
                                  # a hung test fails instead of holding the run
                                  TIMEOUT ${timeout}
                                  ${lock})
endfunction()

# q7_add_benchmark(<name> FOLDERS <folders below bench> LIBS <targets>)
function(q7_add_benchmark name)
  cmake_parse_arguments(ARG "" "" "FOLDERS;LIBS" ${ARGN})
  q7_glob_sources(sources ${CMAKE_SOURCE_DIR}/bench ${ARG_FOLDERS})
  q7_all_targets_exist(libs_exist ${ARG_LIBS})
  if(NOT libs_exist OR NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_compile_options(${name} PRIVATE ${Q7_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark benchmark::benchmark_main)
endfunction()
