# The level-server client tests talk to the local level server and the loopback test server.
if(TARGET editor_tests)
  target_link_libraries(editor_tests PRIVATE levelserver_lib testserver)
endif()
