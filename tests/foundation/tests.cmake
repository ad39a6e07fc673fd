# The request and queue tests talk to the loopback server.
target_link_libraries(foundation_tests PRIVATE testserver)
# The tools test includes the build stamp header.
add_dependencies(foundation_tests current_compile_time)
