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

# The bot plays ten minutes of the shipped track on seeds 1-10; at least nine runs end without a crash.
if(TARGET game)
  add_test(NAME bot_ten_minute_runs
    COMMAND ${CMAKE_SOURCE_DIR}/tools/bot/seed_runs.sh $<TARGET_FILE:game> ${CMAKE_SOURCE_DIR}/resources)
  set_tests_properties(bot_ten_minute_runs PROPERTIES TIMEOUT 600 PROCESSORS 5
    ENVIRONMENT "ALSOFT_DRIVERS=null;SDL_AUDIODRIVER=dummy")
  # Five minutes on seeds 1-3 at 20, 30 and 60 frames a second, every run without a crash: a slow
  # device plays the run as a fast one does.
  foreach(fps 20 30 60)
    math(EXPR frames "${fps} * 300")
    add_test(NAME bot_runs_at_${fps}_fps
      COMMAND ${CMAKE_SOURCE_DIR}/tools/bot/seed_runs.sh $<TARGET_FILE:game> ${CMAKE_SOURCE_DIR}/resources
              ${frames} 3 ${fps} 3)
    set_tests_properties(bot_runs_at_${fps}_fps PROPERTIES TIMEOUT 300 PROCESSORS 3
      ENVIRONMENT "ALSOFT_DRIVERS=null;SDL_AUDIODRIVER=dummy")
  endforeach()
  # Start-up finds every resource the game asks for.
  add_test(NAME startup_finds_every_resource
    COMMAND sh -c "out=$($<TARGET_FILE:game> --resources ${CMAKE_SOURCE_DIR}/resources --headless --autoplay --frames 120 --data-dir $(mktemp -d) 2>&1); echo \"$out\" | tail -1; ! echo \"$out\" | grep 'no resource at'")
  set_tests_properties(startup_finds_every_resource PROPERTIES TIMEOUT 120
    ENVIRONMENT "ALSOFT_DRIVERS=null;SDL_AUDIODRIVER=dummy")
endif()

# The advert host's tests run it in-process and run its executable.
if(TARGET tools_tests AND TARGET adhost_lib)
  target_link_libraries(tools_tests PRIVATE adhost_lib)
  add_dependencies(tools_tests adhost)
  target_compile_definitions(tools_tests PRIVATE ADHOST_PATH="$<TARGET_FILE:adhost>")
endif()

# The format check of tools/lint.sh passes a formatted file and fails on a mis-formatted one.
add_test(NAME lint_format_check COMMAND ${CMAKE_SOURCE_DIR}/tests/tools/lint_format_test.sh)
set_tests_properties(lint_format_check PROPERTIES LABELS tools TIMEOUT 60)
