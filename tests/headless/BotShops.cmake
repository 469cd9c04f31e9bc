# A bot that shops: the greedy bot plays the first levels with --bot-shops,
# buys an outfit with the coins it banks and wears it; a second start of the
# game on the same profile dresses the hero in it again.
# Variables: BIN (the bigbump program), WORK (a scratch folder).
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(
  COMMAND ${BIN} --headless --bot greedy --bot-shops --frames 4500 --profile ${WORK}/profile --trace ${WORK}/play.jsonl
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the shopping run exited with ${rc}: ${out} ${err}")
endif()
file(STRINGS ${WORK}/play.jsonl bought REGEX "\"kind\":\"shop\",\"op\":\"buy\"")
if(NOT bought MATCHES "\"id\":([0-9]+),\"price\":([0-9]+)")
  message(FATAL_ERROR "the bot bought nothing (${WORK}/play.jsonl)")
endif()
set(id ${CMAKE_MATCH_1})
file(READ ${WORK}/profile/prefs.txt prefs)
if(NOT prefs MATCHES "ShopWorn=([0-9]+)\n" OR CMAKE_MATCH_1 EQUAL 0)
  message(FATAL_ERROR "no outfit is stored as worn: ${prefs}")
endif()
set(worn ${CMAKE_MATCH_1})
execute_process(
  COMMAND ${BIN} --headless --frames 20 --profile ${WORK}/profile --trace ${WORK}/again.jsonl
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the second start exited with ${rc}: ${out} ${err}")
endif()
file(STRINGS ${WORK}/again.jsonl dressed REGEX "\"kind\":\"shop\",\"op\":\"wear\"")
if(NOT dressed MATCHES "\"id\":${worn}}")
  message(FATAL_ERROR "after a restart the hero does not wear outfit ${worn}: '${dressed}'")
endif()
message(STATUS "bought outfit ${id}, wears ${worn} after a restart")
