# The level-server client tests talk to the local level server and the loopback test server.
if(TARGET editor_tests)
  target_link_libraries(editor_tests PRIVATE levelserver_lib testserver)
endif()
# The editor's flow runs the game executable against an in-process level server.
if(TARGET editor_tests AND TARGET game)
  add_dependencies(editor_tests game)
  target_compile_definitions(editor_tests PRIVATE GAME_PATH="$<TARGET_FILE:game>")
endif()
