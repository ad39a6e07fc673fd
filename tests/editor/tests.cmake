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
xvfb_test(editor_obstacle_preview_screenshot editor_tests ObstaclePreviewScreenshot.* "editor;xvfb" 120)

# The desktop editor, its windows and the phone screen, in a screen wide enough for the desktop layout.
xvfb_test(editor_screens_screenshots editor_tests EditorScreens.*:EditorTileScreens.* "editor;xvfb" 180 SCREEN 1280x960)
