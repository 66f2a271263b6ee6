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
# The suites against the local test service (POCO's servers).
set(Q7_PCH_SERVICE <Poco/Net/NetException.h>)

# The precompiled headers are made once per set and shared: each host below compiles one set,
# and every library or test program with the same set reuses its artefact instead of spending
# half a minute on its own copy. (Should the compiler find a shared artefact unusable for a
# target, it reads the headers as text: slower, never wrong; -Winvalid-pch reports it.) Hosts
# link Boost as every library does, so the Boost macros the artefacts were made with match.
# A FLAVOUR names what else must match besides the headers: "poco" for targets that see POCO's
# large-file macros (the host links POCO too), "tsan" for ThreadSanitizer builds (the host is
# compiled with their OPTIONS).
function(q7_add_pch_host name)
  set(source ${CMAKE_BINARY_DIR}/pch/${name}.cpp)
  if(NOT EXISTS ${source})
    file(WRITE ${source} "// Host of a shared precompiled header.\n")
  endif()
  add_library(${name} STATIC ${source})
  cmake_parse_arguments(ARG "" "FLAVOUR" "LIBS;HEADERS;OPTIONS" ${ARGN})
  target_compile_options(${name} PRIVATE ${Q7_WARNINGS} ${ARG_OPTIONS})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  target_precompile_headers(${name} PRIVATE ${ARG_HEADERS})
  set_property(GLOBAL APPEND PROPERTY Q7_PCH_HOSTS ${name})
  set_property(GLOBAL PROPERTY Q7_PCH_HEADERS_${name} "${ARG_HEADERS}")
  set_property(GLOBAL PROPERTY Q7_PCH_FLAVOUR_${name} "${ARG_FLAVOUR}")
endfunction()

# q7_use_pch(<target> <headers> [<flavour>]) gives the target its precompiled headers, shared
# with the host of the same set and flavour when there is one (hosts are made in tests/support
# and src/CMakeLists.txt).
function(q7_use_pch target headers)
  set(flavour "")
  if(ARGC GREATER 2)
    set(flavour "${ARGV2}")
  endif()
  get_property(hosts GLOBAL PROPERTY Q7_PCH_HOSTS)
  foreach(host IN LISTS hosts)
    get_property(host_headers GLOBAL PROPERTY Q7_PCH_HEADERS_${host})
    get_property(host_flavour GLOBAL PROPERTY Q7_PCH_FLAVOUR_${host})
    if("${headers}" STREQUAL "${host_headers}" AND "${flavour}" STREQUAL "${host_flavour}")
      target_precompile_headers(${target} REUSE_FROM ${host})
      return()
    endif()
  endforeach()
  target_precompile_headers(${target} PRIVATE ${headers})
endfunction()

# q7_pch_flavour(<out> <targets>) names the flavour of precompiled header for a target that links
# <targets>: "poco" when it sees POCO's definitions (the local test service passes them on).
function(q7_pch_flavour out)
  set(${out} "" PARENT_SCOPE)
  foreach(target IN LISTS ARGN)
    if(target MATCHES "^Poco::" OR target STREQUAL "q7_testservice")
      set(${out} poco PARENT_SCOPE)
    endif()
  endforeach()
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
  # POCO's targets define large-file macros: such a library shares the artefact made with them.
  if(ARG_PCH)
    q7_pch_flavour(flavour ${ARG_DEPS} ${ARG_PRIVATE_DEPS})
    q7_use_pch(${name} "${ARG_PCH}" "${flavour}")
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
    target_compile_options(${name} PRIVATE ${Q7_SANITIZE_ACCESS_CHECKS})
  endif()
endfunction()

# q7_test_install_source(<out> <name> [GUI] <libraries>) writes the source of
# `installTestedLibraries()` for the test program <name>: it calls the install function of each
# of our libraries that <libraries> link, directly or through others, lowest layer first. A
# window program (GUI) that links the service transport also fails every request made on its
# main thread.
function(q7_test_install_source out name)
  set(pending ${ARGN})
  set(gui FALSE)
  if(pending)
    list(GET pending 0 first)
    if(first STREQUAL "GUI")
      set(gui TRUE)
      list(POP_FRONT pending)
    endif()
  endif()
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
  set(installed "")
  get_property(libraries GLOBAL PROPERTY Q7_LIBRARIES)
  foreach(library IN LISTS libraries)
    if(library IN_LIST linked)
      get_target_property(function ${library} Q7_INSTALL_FUNCTION)
      get_target_property(header ${library} Q7_INSTALL_HEADER)
      if(function)
        string(APPEND includes "#include \"${header}\"\n")
        string(APPEND calls "    ${function}();\n")
        list(APPEND installed ${library})
      endif()
    endif()
  endforeach()
  if(gui AND q7_transport IN_LIST linked AND NOT name IN_LIST Q7_SUITES_WITH_MAIN_THREAD_REQUESTS)
    string(APPEND includes "#include \"support/MainThreadRequests.h\"\n")
    string(APPEND calls "    failRequestsOnTheMainThread();\n")
  endif()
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
  set(${out}_LIBRARIES ${installed} PARENT_SCOPE)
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
  set(gui_flag "")
  if(ARG_GUI)
    set(gui_flag GUI)
  endif()
  q7_test_install_source(install_source ${name} ${gui_flag} ${ARG_LIBS})
  add_executable(${name} ${sources} ${install_source})
  target_compile_options(${name} PRIVATE ${Q7_TEST_WARNINGS})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} q7_testsupport ${main} GTest::gmock GTest::gtest)
  # The install functions of libraries linked only privately by others are called too.
  foreach(installed IN LISTS install_source_LIBRARIES)
    target_include_directories(${name} PRIVATE
                               $<TARGET_PROPERTY:${installed},INTERFACE_INCLUDE_DIRECTORIES>)
  endforeach()
  list(APPEND pch ${ARG_PCH})
  q7_pch_flavour(flavour ${ARG_LIBS})
  q7_use_pch(${name} "${pch}" "${flavour}")
  set(label core)
  set(timeout 300)
  if(ARG_GUI)
    set(label gui)
    # A GUI suite shares one program start for all its tests; the main reports a hang shortly
    # before this.
    set(timeout 300)
  endif()
  # One CTest test per test suite or run of short suites (see Q7AddSuiteTests.cmake; the
  # target's property Q7_TESTS_PER_START), registered when CTest starts. A headless suite has a
  # start of its own: its tests take milliseconds, but a start of an instrumented program with its
  # leak check at the end costs a fifth of a second of CPU, which a start per test paid 1,500
  # times.
  set(serial FALSE)
  if(ARG_SERIAL)
    # Tests that drive the real pointer and keyboard: no other window may appear meanwhile.
    set(serial TRUE)
  endif()
  set(per_start_default "")
  if(NOT ARG_GUI)
    set(per_start_default 1)
  endif()
  set(per_start "$<TARGET_PROPERTY:${name},Q7_TESTS_PER_START>")
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_suites.cmake)
  file(GENERATE OUTPUT ${include_file} CONTENT
"set(Q7_EXECUTABLE \"$<TARGET_FILE:${name}>\")
set(Q7_LABELS ${label})
set(Q7_TIMEOUT ${timeout})
set(Q7_ENVIRONMENT \"Q7_TEST_SOURCE_DIR=${CMAKE_SOURCE_DIR}\")
set(Q7_SERIAL ${serial})
set(Q7_RESOURCE_LOCK \"${ARG_RESOURCE_LOCK}\")
set(Q7_TESTS_PER_START \"$<IF:$<BOOL:${per_start}>,${per_start},${per_start_default}>\")
include(\"${PROJECT_SOURCE_DIR}/cmake/Q7AddSuiteTests.cmake\")
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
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
  target_compile_options(${name} PRIVATE ${Q7_TEST_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark benchmark::benchmark_main)
  # The precompiled headers of the libraries: window benchmarks share the window set. (In the
  # sanitized tree the benchmarks are instrumented like everything else; uninstrumented, they
  # could not share the libraries' headers and took a quarter longer, reading them as text.)
  set(headers ${Q7_PCH_WXBASE})
  get_property(headless GLOBAL PROPERTY Q7_HEADLESS_LIBRARIES)
  get_property(libraries GLOBAL PROPERTY Q7_LIBRARIES)
  foreach(library IN LISTS ARG_LIBS)
    if(library IN_LIST libraries AND NOT library IN_LIST headless)
      set(headers ${Q7_PCH_WXGUI})
    endif()
  endforeach()
  q7_pch_flavour(flavour ${ARG_LIBS})
  q7_use_pch(${name} "${headers}" "${flavour}")
endfunction()

# The options of the ThreadSanitizer suites: the sanitizer advises a little optimisation.
set(Q7_TSAN_OPTIONS -fsanitize=thread -O1 -g1)

# q7_add_tsan_sources(<target>) compiles the target's sources with ThreadSanitizer. They see
# POCO's definitions like every ThreadSanitizer suite here, so they share one precompiled header.
function(q7_add_tsan_sources target)
  target_compile_options(${target} PRIVATE ${Q7_TEST_WARNINGS} ${Q7_TSAN_OPTIONS})
  q7_use_pch(${target} "${Q7_PCH_WXBASE};${Q7_PCH_TEST};${Q7_PCH_SERVICE}" tsan)
endfunction()
