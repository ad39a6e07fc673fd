# The UI and tool GUI drawn by their GL passes under a virtual X server, pixels checked.
# Leak checks are off here only: Mesa and D-Bus keep allocations past exit (the other runs check ours).
add_test(NAME engine_ui_screenshot
  COMMAND xvfb-run -a -s "-screen 0 1280x1024x24" $<TARGET_FILE:engine_tests> --gtest_filter=UIScreenshotTest.*)
set_tests_properties(engine_ui_screenshot PROPERTIES LABELS engine
  ENVIRONMENT "GAME_SCREENSHOT_TESTS=1;SDL_VIDEODRIVER=x11;LIBGL_ALWAYS_SOFTWARE=1;ALSOFT_DRIVERS=null;SDL_AUDIODRIVER=dummy;ASAN_OPTIONS=detect_leaks=0")
