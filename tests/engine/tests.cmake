# Extra registrations of the engine's facilities, one tests.cmake per facility folder.
file(GLOB _engine_extra CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*/tests.cmake)
foreach(f IN LISTS _engine_extra)
  include(${f})
endforeach()
