# OpenGL tests need a display: they run under a virtual X server with Mesa's software renderer.
# One at a time, since parallel xvfb-run -a can pick the same display number.
xvfb_test(engine_render_screenshot engine_tests GLScreenshot.*:GLLetterbox.*:RenderTargetScreenshot.* "engine;xvfb" 120)
if(XVFB_RUN)
  add_test(NAME app_windowed_screenshot
           COMMAND ${CMAKE_COMMAND} -DXVFB_RUN=${XVFB_RUN} -DGAME=$<TARGET_FILE:game>
                   -DOUT=${CMAKE_CURRENT_BINARY_DIR}/windowed-screenshot.png
                   -P ${CMAKE_CURRENT_LIST_DIR}/WindowedScreenshot.cmake)
  # The GL driver keeps allocations to the end of the process, which leak checking would report.
  set_tests_properties(app_windowed_screenshot PROPERTIES
    ENVIRONMENT "LIBGL_ALWAYS_SOFTWARE=1;GAME_REQUIRE_GL=1;SDL_AUDIODRIVER=dummy;ALSOFT_DRIVERS=null;ASAN_OPTIONS=detect_leaks=0"
    RESOURCE_LOCK xvfb LABELS "engine;xvfb" TIMEOUT 120)
  if(GAME_BUILD_BENCH)
    # The game scene is also measured in a 1920 x 1080 window, so the screen must hold one.
    add_test(NAME bench_render_xvfb COMMAND ${XVFB_RUN} -a -s "-screen 0 1920x1080x24" $<TARGET_FILE:bench_render>
                                            --benchmark_min_time=0.01)
    set_tests_properties(bench_render_xvfb PROPERTIES
      ENVIRONMENT "LIBGL_ALWAYS_SOFTWARE=1;ALSOFT_DRIVERS=null" RESOURCE_LOCK xvfb LABELS "bench;xvfb" TIMEOUT 120)
  endif()
endif()

# The video decoder without its libraries: files that are not libraries stand first on the
# library path under the names it opens.
string(REGEX MATCH "^[0-9]+" _avutil_major "${FFMPEG_libavutil_VERSION}")
set(_no_video_libs ${CMAKE_CURRENT_BINARY_DIR}/no-video-libraries)
file(WRITE ${_no_video_libs}/libavutil.so.${_avutil_major} "not a library\n")
gtest_cases_test(engine_video_without_libraries engine_tests VideoWithoutLibraries.*)
set_tests_properties(engine_video_without_libraries PROPERTIES
  ENVIRONMENT "LD_LIBRARY_PATH=${_no_video_libs};GAME_VIDEO_LIBRARIES_HIDDEN=1;ALSOFT_DRIVERS=null;SDL_AUDIODRIVER=dummy"
  FAIL_REGULAR_EXPRESSION "\\[  SKIPPED \\]" LABELS engine)
