# The settings panel, opened from the home screen: each row steps its setting
# and writes it to the profile at once; after a restart the panel starts from
# the stored values (the music steps on from 100 to 0, not from the default).
# Variables: BIN (bigbump), DIR (this folder), WORK (a scratch folder).
file(REMOVE_RECURSE ${WORK})
function(play script)
  execute_process(COMMAND ${BIN} --headless --frames 300 --input ${DIR}/${script} --profile ${WORK}/profile
                  RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${script}: exit ${rc}: ${err}")
  endif()
endfunction()
function(expect want)
  file(READ ${WORK}/profile/prefs.txt prefs)
  foreach(line IN LISTS want)
    string(FIND "${prefs}" "\n${line}\n" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "the profile lacks ${line}:\n${prefs}")
    endif()
  endforeach()
endfunction()
play(settings-all.json)
expect("MusicVolume=100;EffectsVolume=0;Vibration=0;CameraShake=0;FullScreen=1;FrameCap=90;ColourSafe=1")
play(settings-music.json)
expect("MusicVolume=0;EffectsVolume=0;FrameCap=90;ColourSafe=1")
