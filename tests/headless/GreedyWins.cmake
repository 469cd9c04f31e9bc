# The greedy bot plays the first level headless, twice, and wins it: the two
# traces are identical, the finale shows in its order (end line, gauge in, a
# jump of the gauge for each final small character, the punch zone, the punch,
# the timing tap, one landing, the zoom to its label, the coins it multiplied,
# the won game over), and the stored keys
# hold the run's coins and its high score, the multiplier times the followers.
# Variables: BIN (the bigbump program), WORK (a scratch folder).
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
foreach(run a b)
  execute_process(
    COMMAND ${BIN} --headless --bot greedy --frames 2600 --seed 5 --profile ${WORK}/profile-${run}
            --trace ${WORK}/trace-${run}.jsonl
    RESULT_VARIABLE rc OUTPUT_VARIABLE out-${run} ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "run ${run} exited with ${rc}: ${out-${run}} ${err}")
  endif()
endforeach()
file(READ ${WORK}/trace-a.jsonl a)
file(READ ${WORK}/trace-b.jsonl b)
if(NOT a STREQUAL b)
  message(FATAL_ERROR "two identical greedy runs wrote different traces: ${WORK}")
endif()

# The finale's steps up to the first game over, in order, and what the run scored.
file(STRINGS ${WORK}/trace-a.jsonl lines)
set(steps "")
set(followers 0)
set(storedHigh "")
set(storedCoins "")
foreach(line IN LISTS lines)
  if(line MATCHES "\"kind\":\"state\",\"state\":\"gameOver\",\"result\":(true|false)")
    list(APPEND steps "gameOver:${CMAKE_MATCH_1}")
    break()
  elseif(line MATCHES "\"kind\":\"finale\",\"op\":\"GaugeJump\",\"label\":\"(x[0-9]+)\"")
    list(APPEND steps "GaugeJump:${CMAKE_MATCH_1}")
  elseif(line MATCHES "\"kind\":\"finale\",\"op\":\"(Landed|Zoom)\",\"object\":\"([^\"]+)\"")
    list(APPEND steps "${CMAKE_MATCH_1}:${CMAKE_MATCH_2}")
  elseif(line MATCHES "\"kind\":\"finale\",\"op\":\"([A-Za-z]+)\"" AND NOT CMAKE_MATCH_1 STREQUAL "zone")
    list(APPEND steps "${CMAKE_MATCH_1}")
  elseif(line MATCHES "\"object\":\"Player\",\"label\":\"bump \\+\"")
    math(EXPR followers "${followers} + 1")
  elseif(line MATCHES "\"kind\":\"prefs\",\"op\":\"set\",\"key\":\"CurrentHIGHXP\",\"value\":([0-9]+)")
    set(storedHigh ${CMAKE_MATCH_1})
  elseif(line MATCHES "\"kind\":\"prefs\",\"op\":\"set\",\"key\":\"CurrentCOINS\",\"value\":([0-9]+)")
    set(storedCoins ${CMAKE_MATCH_1})
  endif()
endforeach()
list(JOIN steps " " got)
# The shipped settings add the timing tap after the punch zone and the coins the landing multiplies.
if(NOT got MATCHES "^PassedLine GaugeIn (GaugeJump:x[0-9] )+BeginEnd TimingStart Tap BeginPunch GaugeOut Fly Landed:(Meter Block [0-9]+) Zoom:(Meter Block [0-9]+) Coins gameOver:true$")
  message(FATAL_ERROR "the finale did not run in order to a win: ${got} (${WORK}/trace-a.jsonl)")
endif()
if(NOT CMAKE_MATCH_2 STREQUAL CMAKE_MATCH_3)
  message(FATAL_ERROR "the zoom went to ${CMAKE_MATCH_3}, not to the block landed on, ${CMAKE_MATCH_2}")
endif()
set(block ${CMAKE_MATCH_2})

# A won run's score is the multiplier (the final small characters knocked) times the followers.
string(REGEX MATCHALL "GaugeJump" jumps "${got}")
list(LENGTH jumps mult)
math(EXPR score "${mult} * ${followers}")
if(NOT storedHigh STREQUAL "${score}")
  message(FATAL_ERROR "stored high score '${storedHigh}', expected ${mult} x ${followers} followers = ${score}")
endif()
if(storedCoins STREQUAL "" OR storedCoins LESS 1)
  message(FATAL_ERROR "the won run stored no coins")
endif()
file(READ ${WORK}/profile-a/prefs.txt prefs)
if(NOT prefs MATCHES "CurrentHIGHXP=${score}\n" OR NOT prefs MATCHES "CurrentCOINS=${storedCoins}\n")
  message(FATAL_ERROR "the profile's stored keys differ from the run's: ${prefs}")
endif()
if(NOT out-a MATCHES "coins: ${storedCoins}  high score: ${score}")
  message(FATAL_ERROR "the summary does not show the banked coins and high score: ${out-a}")
endif()
message(STATUS "won on ${block}: ${followers} followers x ${mult} = ${score}, ${storedCoins} coins stored")
