# The content test runs the generator, so it must be built first.
if(TARGET tools_tests AND TARGET content_gen)
  add_dependencies(tools_tests content_gen)
  target_compile_definitions(tools_tests PRIVATE CONTENT_GEN_PATH="$<TARGET_FILE:content_gen>")
endif()

# The advert host's tests run it in-process.
if(TARGET tools_tests AND TARGET adhost_lib)
  target_link_libraries(tools_tests PRIVATE adhost_lib)
endif()
