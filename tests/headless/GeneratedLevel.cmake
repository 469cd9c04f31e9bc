# A level written by the level generator plays from its file, outside the
# build list: the crowd level of 200 characters, with the sine bot.
# Variables: BIN (bigbump), LEVELGEN, WORK.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${LEVELGEN} crowd 200 ${WORK}/Crowd_200.json RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "levelgen exited with ${rc}: ${err}")
endif()
execute_process(COMMAND ${BIN} --headless --scene ${WORK}/Crowd_200.json --bot sine --frames 240
                        --profile ${WORK}/profile --trace ${WORK}/trace.jsonl
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the generated level exited with ${rc}: ${out} ${err}")
endif()
file(READ ${WORK}/trace.jsonl trace)
string(FIND "${trace}" "\"name\":\"Crowd_200\"" loaded)
string(FIND "${out}" "bumps: " summary)
if(loaded EQUAL -1 OR summary EQUAL -1)
  message(FATAL_ERROR "the generated level did not load and play: ${out}")
endif()
