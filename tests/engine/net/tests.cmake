# The HTTP tests talk to the loopback server.
target_link_libraries(engine_tests PRIVATE testserver)
