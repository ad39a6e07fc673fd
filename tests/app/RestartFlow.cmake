# A flow by taps across a restart: the game headless from a fresh data folder with one input script,
# then a second process on the same data folder; each summary line is checked.
#   -DGAME=<game> -DRESOURCES=<dir> -DDATA=<scratch dir>
#   -DSCRIPT=<file> -DFRAMES=<n> -DEXPECT=<regex>        the first process (starts on the title)
#   [-DSCRIPT2=<file>] -DFRAMES2=<n> -DEXPECT2=<regex>   the second one, on what the first saved
file(REMOVE_RECURSE ${DATA})
file(MAKE_DIRECTORY ${DATA})

function(play frames script expect)
  set(input)
  if(script)
    set(input --script ${script})
  endif()
  execute_process(COMMAND ${GAME} --headless --frames ${frames} ${input} --resources ${RESOURCES} --data-dir ${DATA}
                  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the game ended with ${rc}\n${err}")
  endif()
  string(REGEX MATCH "summary: [^\n]*" summary "${out}")
  if(NOT summary MATCHES "${expect}")
    message(FATAL_ERROR "summary line does not match ${expect}:\n${summary}\n${err}")
  endif()
  # A name that matched nothing means the flow went somewhere else than it says.
  if(err MATCHES "InputScript: [^\n]*skipped")
    string(REGEX MATCH "InputScript: [^\n]*skipped" skipped "${err}")
    message(FATAL_ERROR "a tap found nothing to press: ${skipped}")
  endif()
  message(STATUS "${summary}")
endfunction()

play(${FRAMES} "${SCRIPT}" "${EXPECT}")
if(NOT EXISTS ${DATA}/prefs.db)
  message(FATAL_ERROR "the first process saved no prefs.db in ${DATA}")
endif()
play(${FRAMES2} "${SCRIPT2}" "${EXPECT2}")
