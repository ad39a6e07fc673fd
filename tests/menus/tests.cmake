# The message box over the pause menu in a real window under a virtual X server (one xvfb test at a time).
find_program(XVFB_RUN xvfb-run)
if(XVFB_RUN AND TARGET menus_tests)
  add_test(NAME menus_message_box_screenshot
    COMMAND ${XVFB_RUN} -a -s "-screen 0 640x960x24" $<TARGET_FILE:menus_tests> --gtest_filter=MessageBoxScreenshot.*)
  set_tests_properties(menus_message_box_screenshot PROPERTIES
    ENVIRONMENT "LIBGL_ALWAYS_SOFTWARE=1;GAME_REQUIRE_GL=1;SDL_AUDIODRIVER=dummy;ALSOFT_DRIVERS=null;ASAN_OPTIONS=detect_leaks=0"
    RESOURCE_LOCK xvfb LABELS "menus;xvfb" TIMEOUT 120)
endif()
# The rewards screen, the twelve-day card and the mission-complete screen in a real window.
if(XVFB_RUN AND TARGET menus_tests)
  add_test(NAME menus_rewards_screenshots
    COMMAND ${XVFB_RUN} -a -s "-screen 0 640x960x24" $<TARGET_FILE:menus_tests> --gtest_filter=RewardsScreenshot.*)
  set_tests_properties(menus_rewards_screenshots PROPERTIES
    ENVIRONMENT "LIBGL_ALWAYS_SOFTWARE=1;GAME_REQUIRE_GL=1;SDL_AUDIODRIVER=dummy;ALSOFT_DRIVERS=null;ASAN_OPTIONS=detect_leaks=0"
    RESOURCE_LOCK xvfb LABELS "menus;xvfb" TIMEOUT 180)
endif()

# The revive, run-end, gift-box, mega-box and last-cat screens in a real window.
if(XVFB_RUN AND TARGET menus_tests)
  add_test(NAME menus_run_end_screenshots
    COMMAND ${XVFB_RUN} -a -s "-screen 0 640x960x24" $<TARGET_FILE:menus_tests> --gtest_filter=RunEndScreens.*)
  set_tests_properties(menus_run_end_screenshots PROPERTIES
    ENVIRONMENT "LIBGL_ALWAYS_SOFTWARE=1;GAME_REQUIRE_GL=1;SDL_AUDIODRIVER=dummy;ALSOFT_DRIVERS=null;ASAN_OPTIONS=detect_leaks=0"
    RESOURCE_LOCK xvfb LABELS "menus;xvfb" TIMEOUT 120)
endif()

# The store page, the shop and the not-enough prompts in a real window.
if(XVFB_RUN AND TARGET menus_tests)
  add_test(NAME menus_store_screenshots
    COMMAND ${XVFB_RUN} -a -s "-screen 0 640x960x24" $<TARGET_FILE:menus_tests> --gtest_filter=StoreScreens.*)
  set_tests_properties(menus_store_screenshots PROPERTIES
    ENVIRONMENT "LIBGL_ALWAYS_SOFTWARE=1;GAME_REQUIRE_GL=1;SDL_AUDIODRIVER=dummy;ALSOFT_DRIVERS=null;ASAN_OPTIONS=detect_leaks=0"
    RESOURCE_LOCK xvfb LABELS "menus;xvfb" TIMEOUT 120)
endif()

# The cat selection screen with its preview model, in a real window under a virtual X server.
if(XVFB_RUN AND TARGET menus_tests)
  add_test(NAME menus_character_select_screenshot
    COMMAND ${XVFB_RUN} -a -s "-screen 0 640x960x24" $<TARGET_FILE:menus_tests> --gtest_filter=CharacterSelectScreenshot.*)
  set_tests_properties(menus_character_select_screenshot PROPERTIES
    ENVIRONMENT "LIBGL_ALWAYS_SOFTWARE=1;GAME_REQUIRE_GL=1;SDL_AUDIODRIVER=dummy;ALSOFT_DRIVERS=null;ASAN_OPTIONS=detect_leaks=0"
    RESOURCE_LOCK xvfb LABELS "menus;xvfb" TIMEOUT 120)
endif()

# The title's first play, quit question, shield window, offline notice and two-cat pick screen.
if(XVFB_RUN AND TARGET menus_tests)
  add_test(NAME menus_title_screenshots
    COMMAND ${XVFB_RUN} -a -s "-screen 0 640x960x24" $<TARGET_FILE:menus_tests> --gtest_filter=TitleScreens.*:FirstPlayTitle.*)
  set_tests_properties(menus_title_screenshots PROPERTIES
    ENVIRONMENT "LIBGL_ALWAYS_SOFTWARE=1;GAME_REQUIRE_GL=1;SDL_AUDIODRIVER=dummy;ALSOFT_DRIVERS=null;ASAN_OPTIONS=detect_leaks=0"
    RESOURCE_LOCK xvfb LABELS "menus;xvfb" TIMEOUT 180)
endif()

# The shop's upgrade states, its prizes and free-coins pages and the store's purchase dialog.
if(XVFB_RUN AND TARGET menus_tests)
  add_test(NAME menus_shop_screenshots
    COMMAND ${XVFB_RUN} -a -s "-screen 0 640x960x24" $<TARGET_FILE:menus_tests> --gtest_filter=ShopScreens.*:ShopAtTheTop.*:ShopWithoutCoins.*:StoreUnreachable.*:VideoResults.*)
  set_tests_properties(menus_shop_screenshots PROPERTIES
    ENVIRONMENT "LIBGL_ALWAYS_SOFTWARE=1;GAME_REQUIRE_GL=1;SDL_AUDIODRIVER=dummy;ALSOFT_DRIVERS=null;ASAN_OPTIONS=detect_leaks=0"
    RESOURCE_LOCK xvfb LABELS "menus;xvfb" TIMEOUT 180)
endif()

# The HUD's notices, the prompts over the pause and revive menus, the interstitial and the rating prompts.
if(XVFB_RUN AND TARGET menus_tests)
  add_test(NAME menus_run_screenshots
    COMMAND ${XVFB_RUN} -a -s "-screen 0 640x960x24" $<TARGET_FILE:menus_tests> --gtest_filter=RunScreens.*:FirstRevive.*:ThirdRunEnd.*:RegionalRevive.*)
  set_tests_properties(menus_run_screenshots PROPERTIES
    ENVIRONMENT "LIBGL_ALWAYS_SOFTWARE=1;GAME_REQUIRE_GL=1;SDL_AUDIODRIVER=dummy;ALSOFT_DRIVERS=null;ASAN_OPTIONS=detect_leaks=0"
    RESOURCE_LOCK xvfb LABELS "menus;xvfb" TIMEOUT 180)
endif()

# The cat selection screen's purchase states: a locked cat, the token panel, the unlock question.
if(XVFB_RUN AND TARGET menus_tests)
  add_test(NAME menus_character_screenshots
    COMMAND ${XVFB_RUN} -a -s "-screen 0 640x960x24" $<TARGET_FILE:menus_tests> --gtest_filter=CharacterScreens.*:CharacterWithTokens.*)
  set_tests_properties(menus_character_screenshots PROPERTIES
    ENVIRONMENT "LIBGL_ALWAYS_SOFTWARE=1;GAME_REQUIRE_GL=1;SDL_AUDIODRIVER=dummy;ALSOFT_DRIVERS=null;ASAN_OPTIONS=detect_leaks=0"
    RESOURCE_LOCK xvfb LABELS "menus;xvfb" TIMEOUT 180)
endif()

# The house adverts of the title's quit question and of the fourth run end, from the local advert host.
if(TARGET menus_tests AND TARGET adhost_lib)
  target_link_libraries(menus_tests PRIVATE adhost_lib)
endif()
if(XVFB_RUN AND TARGET menus_tests)
  add_test(NAME menus_house_advert_screenshots
    COMMAND ${XVFB_RUN} -a -s "-screen 0 640x960x24" $<TARGET_FILE:menus_tests> --gtest_filter=HouseAdScreens.*)
  set_tests_properties(menus_house_advert_screenshots PROPERTIES
    ENVIRONMENT "LIBGL_ALWAYS_SOFTWARE=1;GAME_REQUIRE_GL=1;SDL_AUDIODRIVER=dummy;ALSOFT_DRIVERS=null;ASAN_OPTIONS=detect_leaks=0"
    RESOURCE_LOCK xvfb LABELS "menus;xvfb" TIMEOUT 180)
endif()
