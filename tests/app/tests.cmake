# The thirty-minute soak (108,000 frames at 60 per second) under the asan build; the normal suite runs
# a fifteen-minute one. Each game is launched from the loading scene and played run after run, the
# player answering the menus, adverts and revive offers by taps. `./test asan` runs it, or
# `ctest --preset asan -L soak` alone.
if(GAME_ASAN AND TARGET app_tests)
  gtest_cases_test(soak_30_minutes app_tests *Soak*)
  set_tests_properties(soak_30_minutes PROPERTIES LABELS soak TIMEOUT 5400
    ENVIRONMENT "GAME_SOAK_FRAMES=108000;ALSOFT_DRIVERS=null;SDL_AUDIODRIVER=dummy;ASAN_OPTIONS=quarantine_size_mb=16:detect_leaks=1")
endif()

# Scripted menu flows: the game headless, UI items tapped by name, the summary line checked.
function(headless_script_test name script frames expect)
  add_test(NAME ${name}
           COMMAND ${CMAKE_COMMAND} -DGAME=$<TARGET_FILE:game> -DRESOURCES=${PROJECT_SOURCE_DIR}/resources
                   -DDATA=${CMAKE_CURRENT_BINARY_DIR}/${name}-data -DSCRIPT=${CMAKE_CURRENT_LIST_DIR}/scripts/${script}
                   -DFRAMES=${frames} "-DEXPECT=${expect}" -P ${CMAKE_CURRENT_LIST_DIR}/HeadlessScript.cmake)
  set_tests_properties(${name} PROPERTIES LABELS app TIMEOUT 120
    ENVIRONMENT "ALSOFT_DRIVERS=null;SDL_AUDIODRIVER=dummy")
endfunction()
if(TARGET game)
  headless_script_test(app_tap_pause_by_name tap_pause.txt 200 " state=Pause .* menu=MenuPause ")
  # The game opens on its title; a tap on the tap-to-play area, by name, starts the run.
  add_test(NAME app_title_tap_to_play
           COMMAND ${CMAKE_COMMAND} -DGAME=$<TARGET_FILE:game> -DRESOURCES=${PROJECT_SOURCE_DIR}/resources
                   -DDATA=${CMAKE_CURRENT_BINARY_DIR}/app_title_tap_to_play-data
                   -DSCRIPT=${CMAKE_CURRENT_LIST_DIR}/scripts/title_tap_to_play.txt -DFRAMES=120 -DAUTOPLAY=OFF
                   "-DEXPECT= state=Playing .* menu=MenuPlay " -P ${CMAKE_CURRENT_LIST_DIR}/HeadlessScript.cmake)
  set_tests_properties(app_title_tap_to_play PROPERTIES LABELS app TIMEOUT 120
    ENVIRONMENT "ALSOFT_DRIVERS=null;SDL_AUDIODRIVER=dummy")
endif()
# Tests that run the game's executable (a restart is a second process on the same data folder).
if(TARGET app_tests AND TARGET game)
  add_dependencies(app_tests game)
  target_compile_definitions(app_tests PRIVATE GAME_PATH="$<TARGET_FILE:game>")
endif()

# --autoplay --bot in a window: the run starts once the loader has opened the game scene.
if(XVFB_RUN AND TARGET game)
  add_test(NAME app_windowed_autoplay
           COMMAND ${CMAKE_COMMAND} -DXVFB_RUN=${XVFB_RUN} -DGAME=$<TARGET_FILE:game>
                   -DRESOURCES=${PROJECT_SOURCE_DIR}/resources -DDATA=${CMAKE_CURRENT_BINARY_DIR}/app_windowed_autoplay-data
                   -P ${CMAKE_CURRENT_LIST_DIR}/WindowedAutoplay.cmake)
  set_tests_properties(app_windowed_autoplay PROPERTIES
    ENVIRONMENT "LIBGL_ALWAYS_SOFTWARE=1;SDL_AUDIODRIVER=dummy;ALSOFT_DRIVERS=null;ASAN_OPTIONS=detect_leaks=0"
    RESOURCE_LOCK xvfb LABELS "app;xvfb" TIMEOUT 180)
endif()

# The HUD of a run in a real window under a virtual X server (one xvfb test at a time).
xvfb_test(app_hud_screenshot app_tests HudScreenshot.* "app;xvfb" 120)
# The two loaders and the consent form, the same way.
xvfb_test(app_loading_screenshots app_tests LoadingScreenshot.* "app;xvfb" 120)

# The loading scene's start-up is tested against the loopback test server.
if(TARGET app_tests AND TARGET testserver)
  target_link_libraries(app_tests PRIVATE testserver)
endif()

# The title with its cat, and the options menu, in a real window under a virtual X server.
xvfb_test(app_title_screenshot app_tests TitleScreenshot.* "app;xvfb" 120)

# The in-run HUD (tutorial prompt, coin sprint) and the pause menu in a real window.
xvfb_test(app_inrun_screenshots app_tests InRunScreenshot.* "app;xvfb" 180)

# The tutorial and a revive played with the mouse through the window's SDL events.
xvfb_test(app_mouse_screenshots app_tests MouseScreenshot*.* "app;xvfb" 300)

# The flows through the game's executable start the advert host and the level server as a designer would.
if(TARGET app_tests AND TARGET game AND TARGET adhost)
  add_dependencies(app_tests adhost)
  target_compile_definitions(app_tests PRIVATE ADHOST_PATH="$<TARGET_FILE:adhost>")
endif()
if(TARGET app_tests AND TARGET game AND TARGET levelserver)
  add_dependencies(app_tests levelserver)
  target_compile_definitions(app_tests PRIVATE LEVELSERVER_PATH="$<TARGET_FILE:levelserver>")
endif()
