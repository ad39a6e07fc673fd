# The content test runs the generator, so it must be built first.
if(TARGET tools_tests AND TARGET content_gen)
  add_dependencies(tools_tests content_gen)
  target_compile_definitions(tools_tests PRIVATE CONTENT_GEN_PATH="$<TARGET_FILE:content_gen>")
endif()
# The level server tests run it in-process, run its executable and play a headless bot run.
if(TARGET tools_tests AND TARGET levelserver_lib)
  pkg_check_modules(TOOLS_TESTS_HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
  target_link_libraries(tools_tests PRIVATE levelserver_lib PkgConfig::TOOLS_TESTS_HTTPLIB)
  add_dependencies(tools_tests levelserver game)
  target_compile_definitions(tools_tests PRIVATE LEVELSERVER_PATH="$<TARGET_FILE:levelserver>"
    GAME_PATH="$<TARGET_FILE:game>")
endif()

# The advert host's tests run it in-process.
if(TARGET tools_tests AND TARGET adhost_lib)
  target_link_libraries(tools_tests PRIVATE adhost_lib)
endif()
