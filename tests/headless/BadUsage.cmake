# Each bad command line must exit with its code and a one-line message that
# names the problem, never crash.
# Variables: BIN, WORK.
file(MAKE_DIRECTORY ${WORK})
file(WRITE "${WORK}/nobuild/GameSOs/Game Settings.json" "{}")
file(WRITE "${WORK}/badsettings/GameSOs/Game Settings.json" "{\"forwardSpeed\": \"fast\"}")
file(WRITE ${WORK}/bad-input.json "{\"events\": [{\"frame\": 1, \"key\": \"Q1\", \"down\": true}]}")
set(cases
  "2|--frames,-5|'-5' cannot be negative"
  "2|--frames,0x10|'0x10' is not a non-negative decimal integer"
  "2|--frames,99999999999999999999|'99999999999999999999' is out of range"
  "2|--frames,+5|'+5' is not a non-negative decimal integer"
  "2|--seed,-1|'-1' cannot be negative"
  "2|--seed,18446744073709551616|'18446744073709551616' is out of range (0 to 18446744073709551615)"
  "2|--screenshot,x.png,--at-frame,0|'0' is out of range (1 to"
  "2|--platform,tv|--platform"
  "2|--ads,sometimes|--ads"
  "2|--backend,maybe|--backend"
  "2|--tracking,yes,--platform,phone-tracking|--tracking"
  "2|--tracking,denied|--tracking answers the prompt of --platform phone-tracking only"
  "2|--fixed-dt,0|--fixed-dt must be in"
  "2|--screenshot,x.png|--at-frame"
  "2|--bot,nobody|unknown bot 'nobody'"
  "2|--no-such-option|no-such-option"
  "3|--input,${WORK}/bad-input.json|event 0: field 'key': unknown key \"Q1\""
  "3|--input,${WORK}/missing.json|missing.json: the file is missing"
  "2|--scene,Nowhere|no scene 'Nowhere' in the build list"
  "2|--scene,${WORK}/nope.json|--scene: no scene file"
  "2|--content,${WORK}/absent|--content: no folder"
  "3|--content,${WORK}/nobuild|build.json"
  "3|--content,${WORK}/badsettings|field 'forwardSpeed': expected a number")
foreach(c IN LISTS cases)
  string(REPLACE "|" ";" parts "${c}")
  list(GET parts 0 want)
  list(GET parts -1 text)
  list(REMOVE_AT parts 0 -1)
  string(REPLACE "," ";" args "${parts}")
  execute_process(COMMAND ${BIN} --headless --profile ${WORK}/p ${args}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc STREQUAL want)
    message(FATAL_ERROR "'${args}' exited with ${rc}, expected ${want}: ${err}")
  endif()
  string(FIND "${err}" "${text}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "'${args}' said '${err}', expected it to mention '${text}'")
  endif()
endforeach()

# Integer options are decimal: a leading zero is no octal prefix.
execute_process(COMMAND ${BIN} --headless --profile ${WORK}/p --frames 010 --seed 007
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
string(FIND "${out}" "10 frames" at)
if(NOT rc EQUAL 0 OR at EQUAL -1)
  message(FATAL_ERROR "--frames 010 exited with ${rc} and said '${out}${err}', expected 10 frames")
endif()
