# Starts the game in a window under Xvfb as a player does, from the loading scene, with --autoplay
# --bot, and checks that the run began after the loader and is under way when the game ends.
# The window's loop is not paced under Xvfb (no vsync), so frames pass far faster than the loader's
# wall-clock work: 3000 frames leave the run some seconds even when the loader is slow.
#   -DXVFB_RUN=<xvfb-run> -DGAME=<game> -DRESOURCES=<dir> -DDATA=<scratch dir>
file(REMOVE_RECURSE ${DATA})
file(MAKE_DIRECTORY ${DATA})
execute_process(COMMAND ${XVFB_RUN} -a -s "-screen 0 640x960x24" ${GAME} --autoplay --bot --frames 3000
                        --resources ${RESOURCES} --data-dir ${DATA}
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the game ended with ${rc}\n${err}")
endif()
string(REGEX MATCH "summary: [^\n]*" summary "${out}")
if(NOT summary MATCHES " state=Playing distance=[1-9][0-9]* .* menu=MenuPlay ")
  message(FATAL_ERROR "the run did not start after the loader:\n${summary}")
endif()
message(STATUS "${summary}")
