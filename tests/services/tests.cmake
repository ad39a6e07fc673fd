# The house-advert download is tested against the loopback test server.
if(TARGET services_tests AND TARGET testserver)
  target_link_libraries(services_tests PRIVATE testserver)
endif()
# The house-advert media and more-games tests run against the local advert host.
if(TARGET services_tests AND TARGET adhost_lib)
  target_link_libraries(services_tests PRIVATE adhost_lib)
endif()
