# Compiler launcher and warnings shared by every target.

find_program(Q7_CCACHE ccache)
if(Q7_CCACHE)
  # BASEDIR makes paths relative so a fresh clone in another folder hits the same cache entries;
  # the sloppiness settings let ccache cache compilations that use precompiled headers.
  set(Q7_LAUNCHER
      ${CMAKE_COMMAND} -E env
      CCACHE_BASEDIR=${CMAKE_SOURCE_DIR}
      CCACHE_NOHASHDIR=true
      "CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime"
      ${Q7_CCACHE})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${Q7_LAUNCHER})
endif()

# A faster linker when one is installed: many test programs link against wx. Each segment starts
# on a page of its own: without it, mold can start the read-only-after-relocation area inside the
# page before it (seen with a one-byte thread-local block), and the loader then refuses the program
# ("cannot apply additional memory protection after relocation"), depending only on section sizes,
# so on where the tree was cloned.
# A program records only the shared libraries it calls: each one more is loaded, relocated and
# initialised at every start (a test program's start with the toolkit's unused web view and its
# hundred libraries took twice as long).
add_link_options(-Wl,--as-needed)

find_program(Q7_MOLD mold)
if(Q7_MOLD)
  add_link_options(-fuse-ld=mold -Wl,-z,separate-loadable-segments)
endif()

set(Q7_WARNINGS -Wall -Wextra -Winvalid-pch)
if(CMAKE_UNITY_BUILD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # A batch includes its sources like headers, so GCC would take every test fixture in an
  # anonymous namespace for one that a header exposes.
  list(APPEND Q7_WARNINGS -Wno-subobject-linkage)
endif()

# Suites and benchmarks: optimised, GCC 12 inlines the standard library's string copies into the
# tables of cases and then reports bounds, overlaps and uninitialised reads in <bits/char_traits.h>
# and <bits/basic_string.h> that cannot happen (the strings are built and copied whole); the
# program's own libraries keep every warning.
set(Q7_TEST_WARNINGS ${Q7_WARNINGS})
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  set(gcc12_string_copies -Wno-array-bounds -Wno-stringop-overflow -Wno-stringop-overread
                          -Wno-restrict -Wno-maybe-uninitialized)
  list(JOIN gcc12_string_copies "$<SEMICOLON>" gcc12_string_copies)
  list(APPEND Q7_TEST_WARNINGS $<$<NOT:$<CONFIG:Debug>>:${gcc12_string_copies}>)
endif()

# The sanitized build (./scripts/test turns it on): AddressSanitizer with its leak check and
# UndefinedBehaviorSanitizer in every library, program, suite and benchmark, frame pointers kept
# for the stack traces. A report ends the program with an error, so the test that caused it fails.
# The checks made at every memory access (alignment, null; the object size needs optimisation),
# at every pointer computation and array index take half of the sanitizers' compile time at -O0:
# they run in the headless libraries, which decode files, media and network data, and not in the
# window libraries and test programs, where AddressSanitizer still stops an access through null
# or out of bounds.
# The undefined-behaviour checks include the one of the dynamic type (vptr): a headless library
# that reads a window-library class through a reference then refers to that class's type
# information, and its headless test program fails to link, as the fuzz programs' would.
# The ThreadSanitizer suites cannot share these libraries; ./scripts/test builds them in a tree
# of their own without this option.
option(Q7_SANITIZE "Build everything with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
set(Q7_SANITIZE_ACCESS_CHECKS "")
if(Q7_SANITIZE)
  if(Q7_FUZZ)
    message(FATAL_ERROR "Q7_FUZZ instruments the build itself; leave Q7_SANITIZE off")
  endif()
  add_compile_options(-fsanitize=address,undefined
                      -fno-sanitize=alignment,null,object-size,pointer-overflow,bounds
                      -fno-sanitize-recover=all -fno-omit-frame-pointer
                      -mno-omit-leaf-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
  # Instrumented code with line tables takes a third longer to compile. Without them a report
  # still names every function of its stack; a developer chasing one turns them on.
  option(Q7_SANITIZE_LINE_TABLES "Keep line tables in the sanitized build (reports name lines)" OFF)
  if(NOT Q7_SANITIZE_LINE_TABLES)
    add_compile_options(-g0)
  endif()
  # The instrumented test programs are large (600 MB each with the window libraries): without
  # position-independent code they need no run-time relocations, and each function and datum in a
  # section of its own lets the linker drop the template copies no one calls, a third of the size.
  add_compile_options(-fno-pie -ffunction-sections -fdata-sections)
  add_link_options(-no-pie -Wl,--gc-sections)
  set(Q7_SANITIZE_ACCESS_CHECKS -fsanitize=alignment,null,pointer-overflow,bounds)
  # The tree's static libraries are only linked into its own programs: thin archives name their
  # objects instead of copying them (the instrumented objects of all libraries are gigabytes).
  set(CMAKE_CXX_ARCHIVE_CREATE "<CMAKE_AR> qcT <TARGET> <LINK_FLAGS> <OBJECTS>")
  set(CMAKE_CXX_ARCHIVE_APPEND "<CMAKE_AR> qT <TARGET> <LINK_FLAGS> <OBJECTS>")
endif()
