# Run by CTest when it registers a GUI test: where that test may run.
#
# scripts/test runs the GUI tests over several virtual displays, handed out as CTest resources of
# the type "displays" with Q7_DISPLAY_SLOTS slots each (see its resource file): a test takes one
# slot of a display, a serial test all of them, since the real pointer and keyboard are one per
# display. The test main connects to the display it was given. Without those resources (CTest
# run under one display) a serial test runs while no other test runs.
function(q7_place_gui_test name serial)
  if(DEFINED ENV{Q7_DISPLAY_SLOTS})
    set(slots 1)
    if(serial)
      set(slots $ENV{Q7_DISPLAY_SLOTS})
    endif()
    set_tests_properties("${name}" PROPERTIES RESOURCE_GROUPS "displays:${slots}")
  elseif(serial)
    set_tests_properties("${name}" PROPERTIES RUN_SERIAL TRUE)
  endif()
endfunction()
