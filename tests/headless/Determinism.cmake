# Plays the same headless run twice, with the same seed, frame time and input
# script, and fails unless the two traces are identical byte for byte.
# Variables: BIN (the bigbump program), WORK (a scratch folder), ARGS (extra options, ;-separated).
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
foreach(run a b)
  execute_process(
    COMMAND ${BIN} --headless --frames 900 --seed 77 --fixed-dt 0.0166666666667
            --profile ${WORK}/profile-${run} --trace ${WORK}/trace-${run}.jsonl
            --input ${CMAKE_CURRENT_LIST_DIR}/steer.json ${ARGS}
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
if(NOT a STREQUAL b)
  message(FATAL_ERROR "two identical headless runs wrote different traces: ${WORK}")
endif()
message(STATUS "identical traces of ${len} bytes")
