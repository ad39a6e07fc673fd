# The level-server client tests talk to the local level server and the loopback test server.
if(TARGET editor_tests)
  target_link_libraries(editor_tests PRIVATE levelserver_lib testserver)
endif()
# The editor's flow runs the game executable against an in-process level server.
if(TARGET editor_tests AND TARGET game)
  add_dependencies(editor_tests game)
  target_compile_definitions(editor_tests PRIVATE GAME_PATH="$<TARGET_FILE:game>")
endif()
# The obstacle preview in a real window under a virtual X server (one xvfb test at a time).
find_program(XVFB_RUN xvfb-run)
if(XVFB_RUN AND TARGET editor_tests)
  add_test(NAME editor_obstacle_preview_screenshot
    COMMAND ${XVFB_RUN} -a -s "-screen 0 640x960x24" $<TARGET_FILE:editor_tests> --gtest_filter=ObstaclePreviewScreenshot.*)
  set_tests_properties(editor_obstacle_preview_screenshot PROPERTIES
    ENVIRONMENT "LIBGL_ALWAYS_SOFTWARE=1;GAME_REQUIRE_GL=1;SDL_AUDIODRIVER=dummy;ALSOFT_DRIVERS=null;ASAN_OPTIONS=detect_leaks=0"
    RESOURCE_LOCK xvfb LABELS "editor;xvfb" TIMEOUT 120)
endif()

# The desktop editor, its windows and the phone screen, in a screen wide enough for the desktop layout.
if(XVFB_RUN AND TARGET editor_tests)
  add_test(NAME editor_screens_screenshots
    COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x960x24" $<TARGET_FILE:editor_tests> --gtest_filter=EditorScreens.*:EditorTileScreens.*)
  set_tests_properties(editor_screens_screenshots PROPERTIES
    ENVIRONMENT "LIBGL_ALWAYS_SOFTWARE=1;GAME_REQUIRE_GL=1;SDL_AUDIODRIVER=dummy;ALSOFT_DRIVERS=null;ASAN_OPTIONS=detect_leaks=0"
    RESOURCE_LOCK xvfb LABELS "editor;xvfb" TIMEOUT 180)
endif()
