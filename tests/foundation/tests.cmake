# The request and queue tests talk to the loopback server.
target_link_libraries(foundation_tests PRIVATE testserver)
