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

# A faster linker when one is installed: many test programs link against wx.
find_program(Q7_MOLD mold)
if(Q7_MOLD)
  add_link_options(-fuse-ld=mold)
endif()

set(Q7_WARNINGS -Wall -Wextra -Winvalid-pch)
if(CMAKE_UNITY_BUILD)
  # A batch includes its sources like headers, so GCC would take every test fixture in an
  # anonymous namespace for one that a header exposes.
  list(APPEND Q7_WARNINGS -Wno-subobject-linkage)
endif()
