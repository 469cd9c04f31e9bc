# levelgen never writes a level the game would refuse: a crowd past the
# scene's object limit fails with a message and leaves no file.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${LEVELGEN} crowd 50000 ${WORK}/Crowd_50000.json RESULT_VARIABLE rc ERROR_VARIABLE err)
if(rc EQUAL 0 OR EXISTS ${WORK}/Crowd_50000.json)
  message(FATAL_ERROR "levelgen wrote a level over the object limit (exit ${rc})")
endif()
if(NOT err MATCHES "would refuse this level.*more than 100000 objects")
  message(FATAL_ERROR "levelgen's refusal does not say why: ${err}")
endif()
