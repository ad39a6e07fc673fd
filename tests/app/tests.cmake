# The thirty-minute soak (108,000 frames at 60 per second) under the asan build; the normal suite runs
# a three-minute one. `./test asan` runs it, or `ctest --preset asan -L soak` alone.
if(GAME_ASAN AND TARGET app_tests)
  add_test(NAME soak_30_minutes COMMAND app_tests --gtest_filter=*Soak*)
  set_tests_properties(soak_30_minutes PROPERTIES LABELS soak TIMEOUT 5400
    ENVIRONMENT "GAME_SOAK_FRAMES=108000;ALSOFT_DRIVERS=null;SDL_AUDIODRIVER=dummy;ASAN_OPTIONS=quarantine_size_mb=16:detect_leaks=1")
endif()

# The loading scene's start-up is tested against the loopback test server.
if(TARGET app_tests AND TARGET testserver)
  target_link_libraries(app_tests PRIVATE testserver)
endif()
