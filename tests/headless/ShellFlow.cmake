# The shell as a session plays it: the launch scene's loader loads the game
# scene and the stored level over it, the bot plays, reads the game-over
# screen and goes on, level after level, in one headless run; a scene that
# is not a level (the dummy game) opens alone, and a level named on the
# command line leaves the stored level where it was.
# Variables: BIN (bigbump), WORK.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

function(play name)
  execute_process(COMMAND ${BIN} --headless --profile ${WORK}/profile-${name} --trace ${WORK}/${name}.jsonl ${ARGN}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${name}: exited with ${rc}: ${out} ${err}")
  endif()
  file(READ ${WORK}/${name}.jsonl trace)
  set(out "${out}" PARENT_SCOPE)
  set(trace "${trace}" PARENT_SCOPE)
endfunction()

function(expect name text)
  string(FIND "${trace}" "${text}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${name}: the trace lacks ${text}: ${WORK}/${name}.jsonl")
  endif()
endfunction()

# Many levels in a row from a fresh profile.
play(session --bot greedy --frames 4500)
foreach(line
    "\"op\":\"begin\",\"name\":\"Launch\",\"mode\":\"single\""
    "\"op\":\"begin\",\"name\":\"GameScene\",\"mode\":\"single\""
    "\"op\":\"begin\",\"name\":\"Level_1\",\"mode\":\"additive\""
    "\"op\":\"active\",\"name\":\"GameScene\"")
  expect(session "${line}")
endforeach()
string(REGEX MATCH "levels played: ([0-9]+)  wins: ([0-9]+)  losses: ([0-9]+)" counts "${out}")
if(NOT counts OR CMAKE_MATCH_1 LESS 2)
  message(FATAL_ERROR "session: expected two levels or more in one run: ${out}")
endif()
math(EXPR ended "${CMAKE_MATCH_2} + ${CMAKE_MATCH_3}")
if(ended LESS 1)
  message(FATAL_ERROR "session: no run ended: ${out}")
endif()

# The dummy game opens alone, without the game scene.
play(dummy --scene DummyGame --frames 120)
expect(dummy "\"op\":\"begin\",\"name\":\"DummyGame\",\"mode\":\"single\"")
string(FIND "${trace}" "\"name\":\"GameScene\"" game)
if(NOT game EQUAL -1)
  message(FATAL_ERROR "dummy: the dummy game loaded the game scene: ${WORK}/dummy.jsonl")
endif()
expect(dummy "\"state\":\"homeScreen\"")

# A level named on the command line plays over the game scene, not the stored level.
play(pinned --scene Level_2 --frames 60)
expect(pinned "\"op\":\"begin\",\"name\":\"GameScene\",\"mode\":\"single\"")
expect(pinned "\"op\":\"begin\",\"name\":\"Level_2\",\"mode\":\"additive\"")
string(FIND "${trace}" "\"name\":\"Level_1\"" first)
if(NOT first EQUAL -1)
  message(FATAL_ERROR "pinned: the stored level was loaded instead of Level_2: ${WORK}/pinned.jsonl")
endif()
