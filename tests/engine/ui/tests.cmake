# The 2D UI and the tool GUI drawn by their overlay passes in a real window under a virtual
# X server, pixels checked. One xvfb test at a time (the render tests share the lock).
# Leak checks are off here only: Mesa and D-Bus keep allocations past exit (the other runs check ours).
find_program(XVFB_RUN xvfb-run)
if(XVFB_RUN)
  add_test(NAME engine_ui_screenshot
    COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x1024x24" $<TARGET_FILE:engine_tests> --gtest_filter=UIScreenshotTest.*)
  set_tests_properties(engine_ui_screenshot PROPERTIES
    ENVIRONMENT "LIBGL_ALWAYS_SOFTWARE=1;GAME_REQUIRE_GL=1;SDL_AUDIODRIVER=dummy;ALSOFT_DRIVERS=null;ASAN_OPTIONS=detect_leaks=0"
    RESOURCE_LOCK xvfb LABELS "engine;xvfb" TIMEOUT 120)
endif()
