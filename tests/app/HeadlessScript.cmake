# Plays the game headless from a fresh data folder with an input script and checks its summary line.
#   -DGAME=<game> -DRESOURCES=<dir> -DDATA=<scratch dir> -DSCRIPT=<file> -DFRAMES=<n> -DEXPECT=<regex>
#   [-DFLAGS=<extra flags, ;-separated>] [-DAUTOPLAY=OFF: the script starts the run itself]
file(REMOVE_RECURSE ${DATA})
file(MAKE_DIRECTORY ${DATA})
set(autoplay --autoplay)
if(DEFINED AUTOPLAY AND NOT AUTOPLAY)
  set(autoplay)
endif()
execute_process(COMMAND ${GAME} --headless ${autoplay} --frames ${FRAMES} --script ${SCRIPT}
                        --resources ${RESOURCES} --data-dir ${DATA} ${FLAGS}
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the game ended with ${rc}\n${err}")
endif()
string(REGEX MATCH "summary: [^\n]*" summary "${out}")
if(NOT summary MATCHES "${EXPECT}")
  message(FATAL_ERROR "summary line does not match ${EXPECT}:\n${summary}")
endif()
message(STATUS "${summary}")
