# The house-advert download is tested against the loopback test server.
if(TARGET services_tests AND TARGET testserver)
  target_link_libraries(services_tests PRIVATE testserver)
endif()
# The house-advert media and more-games tests run against the local advert host.
if(TARGET services_tests AND TARGET adhost_lib)
  target_link_libraries(services_tests PRIVATE adhost_lib)
endif()

# House adverts and the more-games page in a real window under a virtual X server.
xvfb_test(services_houseads_screenshot services_tests HouseAdScreenshot.* "services;xvfb" 120)

# The display adverts and the rewarded video in a real window under a virtual X server.
xvfb_test(services_advert_screenshot services_tests AdvertScreenshot.* "services;xvfb" 120)
