# Imported targets for the Debian packages q7 builds on. Each area links only what it uses.

find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

# wxWidgets through wx-config: wxBase for the GUI-free core, the GTK toolkit for windows.
find_program(Q7_WX_CONFIG NAMES wx-config REQUIRED)
function(q7_wx_target name)
  execute_process(COMMAND ${Q7_WX_CONFIG} --cxxflags ${ARGN}
                  OUTPUT_VARIABLE cxxflags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND ${Q7_WX_CONFIG} --libs ${ARGN}
                  OUTPUT_VARIABLE libs OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  separate_arguments(cxxflags UNIX_COMMAND "${cxxflags}")
  separate_arguments(libs UNIX_COMMAND "${libs}")
  set(includes "")
  set(defines "")
  set(options "")
  foreach(flag IN LISTS cxxflags)
    if(flag MATCHES "^-I(.*)")
      list(APPEND includes "${CMAKE_MATCH_1}")
    elseif(flag MATCHES "^-DwxUSE_GUI=0$")
      # Base and GUI code share one set of definitions, so a program that links both sees
      # every wx header the same way; the GUI-free core still links wxBase only.
    elseif(flag MATCHES "^-D(.*)")
      list(APPEND defines "${CMAKE_MATCH_1}")
    else()
      list(APPEND options "${flag}")
    endif()
  endforeach()
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  # System include directories keep the toolkit's own warnings out of our builds.
  target_include_directories(${name} SYSTEM INTERFACE ${includes})
  target_compile_definitions(${name} INTERFACE ${defines})
  target_compile_options(${name} INTERFACE ${options})
  target_link_libraries(${name} INTERFACE ${libs})
endfunction()
q7_wx_target(q7::wxbase base)
q7_wx_target(q7::wxgui core base html)

# Boost: header parts plus the compiled libraries we use.
find_package(Boost 1.74 REQUIRED COMPONENTS filesystem system thread iostreams regex date_time)
add_library(q7::boost INTERFACE IMPORTED GLOBAL)
target_link_libraries(q7::boost INTERFACE Boost::headers Boost::filesystem Boost::system
                                          Boost::thread Boost::iostreams Boost::regex
                                          Boost::date_time)
target_compile_definitions(q7::boost INTERFACE BOOST_BIND_GLOBAL_PLACEHOLDERS
                                               BOOST_ALLOW_DEPRECATED_HEADERS)

# Stack traces with function names and source lines through libbacktrace.
find_library(Q7_BOOST_STACKTRACE boost_stacktrace_backtrace REQUIRED)
add_library(q7::stacktrace INTERFACE IMPORTED GLOBAL)
target_link_libraries(q7::stacktrace INTERFACE ${Q7_BOOST_STACKTRACE} ${CMAKE_DL_LIBS})
target_compile_definitions(q7::stacktrace INTERFACE BOOST_STACKTRACE_LINK
                                                    BOOST_STACKTRACE_USE_BACKTRACE)

# POCO
find_package(Poco REQUIRED COMPONENTS Foundation Net NetSSL Crypto JSON Zip Util XML)

# Libraries found through pkg-config.
pkg_check_modules(Q7_XERCES REQUIRED IMPORTED_TARGET GLOBAL xerces-c)
pkg_check_modules(Q7_TINYXML2 REQUIRED IMPORTED_TARGET GLOBAL tinyxml2)
pkg_check_modules(Q7_JANSSON REQUIRED IMPORTED_TARGET GLOBAL jansson)
pkg_check_modules(Q7_CRYPTOPP REQUIRED IMPORTED_TARGET GLOBAL libcrypto++)
pkg_check_modules(Q7_ICU REQUIRED IMPORTED_TARGET GLOBAL icu-uc icu-i18n)
pkg_check_modules(Q7_XLSXWRITER REQUIRED IMPORTED_TARGET GLOBAL xlsxwriter)
pkg_check_modules(Q7_PCRE2 REQUIRED IMPORTED_TARGET GLOBAL libpcre2-8)
pkg_check_modules(Q7_HIDAPI REQUIRED IMPORTED_TARGET GLOBAL hidapi-hidraw)
pkg_check_modules(Q7_MPV REQUIRED IMPORTED_TARGET GLOBAL mpv)
pkg_check_modules(Q7_SECRET REQUIRED IMPORTED_TARGET GLOBAL libsecret-1)
pkg_check_modules(Q7_ZLIB REQUIRED IMPORTED_TARGET GLOBAL zlib)
# GTK itself (wxGTK's toolkit): the editor's input-method layer talks to its IM context.
pkg_check_modules(Q7_GTK3 REQUIRED IMPORTED_TARGET GLOBAL gtk+-3.0)
find_package(OpenSSL 3 REQUIRED)
find_path(Q7_UTFCPP_INCLUDE utf8.h PATH_SUFFIXES utf8cpp REQUIRED)
add_library(q7::utfcpp INTERFACE IMPORTED GLOBAL)
target_include_directories(q7::utfcpp SYSTEM INTERFACE ${Q7_UTFCPP_INCLUDE})

if(Q7_BUILD_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()
if(Q7_BUILD_BENCHMARKS)
  find_package(benchmark REQUIRED)
endif()
