# Plays the same headless run of the first level twice, with the same seed,
# frame time and driver (an input script, or a bot), and fails unless the two
# traces are identical byte for byte and the run reached the game-over state.
# Variables: BIN (the bigbump program), WORK (a scratch folder), DRIVER (options, ,-separated).
string(REPLACE "," ";" driver "${DRIVER}")
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
foreach(run a b)
  execute_process(
    COMMAND ${BIN} --headless --frames 2400 --seed 77 --fixed-dt 0.0166666666667
            --profile ${WORK}/profile-${run} --trace ${WORK}/trace-${run}.jsonl ${driver}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "run ${run} exited with ${rc}: ${out} ${err}")
  endif()
endforeach()
file(READ ${WORK}/trace-a.jsonl a)
file(READ ${WORK}/trace-b.jsonl b)
string(LENGTH "${a}" len)
if(len LESS 100)
  message(FATAL_ERROR "the trace is nearly empty (${len} bytes)")
endif()
string(FIND "${a}" "\"state\":\"inGame\"" started)
string(FIND "${a}" "\"state\":\"gameOver\"" ended)
if(started EQUAL -1 OR ended EQUAL -1)
  message(FATAL_ERROR "the run did not start and end: ${WORK}/trace-a.jsonl")
endif()
if(NOT a STREQUAL b)
  message(FATAL_ERROR "two identical headless runs wrote different traces: ${WORK}")
endif()
message(STATUS "identical traces of ${len} bytes")
