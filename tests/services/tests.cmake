# The house-advert download is tested against the loopback test server.
if(TARGET services_tests AND TARGET testserver)
  target_link_libraries(services_tests PRIVATE testserver)
endif()
