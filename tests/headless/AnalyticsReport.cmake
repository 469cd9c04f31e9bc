# Two players' sessions leave their analytics queues in their profile folders;
# the report reads both and prints the level funnel. A file that is not a
# queue is named, the others still counted, and the exit code is 3.
# Variables: BIN (bigbump), REPORT (analytics_report), WORK (a scratch folder).
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
foreach(seed 3 4)
  execute_process(
    COMMAND ${BIN} --headless --frames 3000 --seed ${seed} --bot greedy --profile ${WORK}/player-${seed}
    RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the session of seed ${seed} exited with ${rc}")
  endif()
endforeach()
# A profile folder stands for its queue.
execute_process(COMMAND ${REPORT} ${WORK}/player-3/analytics.sqlite3 ${WORK}/player-4 --plot ${WORK}/funnel.png
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the report exited with ${rc}: ${err}")
endif()
file(READ ${WORK}/funnel.png head LIMIT 8 HEX)
if(NOT head STREQUAL "89504e470d0a1a0a")
  message(FATAL_ERROR "--plot wrote no PNG (${head})")
endif()
foreach(want "2 queues, " "level          starts  completions  failures  win rate  mean score" "Level_0 " "all levels ")
  string(FIND "${out}" "${want}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the report lacks '${want}':\n${out}")
  endif()
endforeach()
# Every run that ended was first started: the starts are at least the ends.
string(REGEX MATCH "all levels +([0-9]+) +([0-9]+) +([0-9]+)" row "${out}")
math(EXPR ended "${CMAKE_MATCH_2} + ${CMAKE_MATCH_3}")
if(CMAKE_MATCH_1 LESS 2 OR ended LESS 2 OR CMAKE_MATCH_1 LESS ended)
  message(FATAL_ERROR "implausible funnel (starts ${CMAKE_MATCH_1}, ended ${ended}):\n${out}")
endif()

file(WRITE ${WORK}/notes.sqlite3 "a text file, not a queue")
execute_process(COMMAND ${REPORT} ${WORK}/player-3/analytics.sqlite3 ${WORK}/notes.sqlite3 ${WORK}/missing.sqlite3
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 3)
  message(FATAL_ERROR "a bad queue file should give exit code 3, got ${rc}")
endif()
foreach(want "notes.sqlite3: " "missing.sqlite3: no such file")
  string(FIND "${err}" "${want}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the report's errors lack '${want}':\n${err}")
  endif()
endforeach()
string(FIND "${out}" "1 queue, " at)
if(at EQUAL -1)
  message(FATAL_ERROR "the good queue was not counted:\n${out}")
endif()
message(STATUS "${out}")
