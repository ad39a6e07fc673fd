# The house-advert download is tested against the loopback test server.
if(TARGET services_tests AND TARGET testserver)
  target_link_libraries(services_tests PRIVATE testserver)
endif()
# The house-advert media and more-games tests run against the local advert host.
if(TARGET services_tests AND TARGET adhost_lib)
  target_link_libraries(services_tests PRIVATE adhost_lib)
endif()

# House adverts and the more-games page in a real window under a virtual X server.
find_program(XVFB_RUN xvfb-run)
if(XVFB_RUN AND TARGET services_tests)
  add_test(NAME services_houseads_screenshot
    COMMAND ${XVFB_RUN} -a -s "-screen 0 640x960x24" $<TARGET_FILE:services_tests> --gtest_filter=HouseAdScreenshot.*)
  set_tests_properties(services_houseads_screenshot PROPERTIES
    ENVIRONMENT "LIBGL_ALWAYS_SOFTWARE=1;GAME_REQUIRE_GL=1;SDL_AUDIODRIVER=dummy;ALSOFT_DRIVERS=null;ASAN_OPTIONS=detect_leaks=0"
    RESOURCE_LOCK xvfb LABELS "services;xvfb" TIMEOUT 120)
endif()

# The display adverts and the rewarded video in a real window under a virtual X server.
if(XVFB_RUN AND TARGET services_tests)
  add_test(NAME services_advert_screenshot
    COMMAND ${XVFB_RUN} -a -s "-screen 0 640x960x24" $<TARGET_FILE:services_tests> --gtest_filter=AdvertScreenshot.*)
  set_tests_properties(services_advert_screenshot PROPERTIES
    ENVIRONMENT "LIBGL_ALWAYS_SOFTWARE=1;GAME_REQUIRE_GL=1;SDL_AUDIODRIVER=dummy;ALSOFT_DRIVERS=null;ASAN_OPTIONS=detect_leaks=0"
    RESOURCE_LOCK xvfb LABELS "services;xvfb" TIMEOUT 120)
endif()
