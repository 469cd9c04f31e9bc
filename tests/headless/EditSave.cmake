# The edit mode, headless: --edit FILE --commands --save --frames 1 runs the
# layout helpers' edit-time steps once and writes the edit and the layout
# back; the written file plays, and the same edit again changes nothing.
# Variables: BIN (bigbump), WORK.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(scene ${WORK}/Row.json)
file(WRITE ${scene} [=[{
 "objects": [
  {"id": 1, "name": "Row", "position": [0, 0, 5], "components": [
    {"type": "SimpleObjectGrid", "fields": {"direction": "Red", "prefix": "Blocks"}}]},
  {"id": 2, "name": "A", "parent": 1, "position": [7, 1, 2], "components": [{"type": "MeshRenderer", "fields": {"primitive": "Box"}}]},
  {"id": 3, "name": "B", "parent": 1, "components": [{"type": "MeshRenderer", "fields": {"primitive": "Box"}}]},
  {"id": 4, "name": "C", "parent": 1, "position": [-3, 0, 0], "components": [{"type": "MeshRenderer", "fields": {"primitive": "Box"}}]},
  {"name": "Marker", "position": [4, 4, 4], "components": [
    {"type": "ObjectAttacher", "fields": {"parent": 1, "useParentLastChild": true, "offset": [0, 2, 0]}},
    {"type": "LockTransformAxis", "fields": {"PositionX": true}}]},
  {"id": 6, "name": "Camera", "position": [0, 6, -10], "rotation": [25, 0, 0], "components": [{"type": "Camera"}]}
 ]
}
]=])

# An edit of the camera's name: the helpers' layout is written along with it.
file(WRITE ${WORK}/rename.json [=[[{"do": "rename", "object": 6, "name": "View"}]]=])
function(edit_and_save expect)
  execute_process(COMMAND ${BIN} --headless --edit ${scene} --commands ${WORK}/rename.json --save --frames 1
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0 OR NOT out MATCHES "${expect}")
    message(FATAL_ERROR "--edit --save exited with ${rc}: ${out} ${err}")
  endif()
endfunction()

edit_and_save("wrote")
file(READ ${scene} saved)
string(JSON name GET "${saved}" objects 0 name)
if(NOT name STREQUAL "Blocks [Red Grid]")
  message(FATAL_ERROR "the grid was not renamed: '${name}'\n${saved}")
endif()
foreach(pair "1;-1" "2;0" "3;1")
  list(GET pair 0 i)
  list(GET pair 1 want)
  # A child that already stood where the row puts it keeps no position of its own.
  string(JSON x ERROR_VARIABLE missing GET "${saved}" objects ${i} position 0)
  string(JSON y ERROR_VARIABLE missing GET "${saved}" objects ${i} position 1)
  if(missing)
    set(x 0)
    set(y 0)
  endif()
  if(NOT x EQUAL want OR NOT y EQUAL 0)
    message(FATAL_ERROR "child ${i} is at x ${x}, y ${y}; expected x ${want}, y 0\n${saved}")
  endif()
endforeach()
# The marker sits on the row's last child, two up, with its world x locked to 0.
string(JSON marker GET "${saved}" objects 4 position)
if(NOT marker MATCHES "^\\[ *0(\\.0)?, *2(\\.0)?, *5(\\.0)? *\\]$")
  message(FATAL_ERROR "the marker is at ${marker}\n${saved}")
endif()

execute_process(COMMAND ${BIN} --headless --scene ${scene} --frames 30 --profile ${WORK}/profile
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the saved scene does not play (${rc}): ${out} ${err}")
endif()

# Nothing left to change: the file is not even written.
edit_and_save("nothing changed")
file(READ ${scene} again)
if(NOT again STREQUAL saved)
  message(FATAL_ERROR "editing the saved scene again changed it:\n${again}")
endif()

# An author's hand, scripted: a click picks the crate in the middle of the
# view, a drag moves it along X, Y switches the axis and a drag lifts it.
file(WRITE ${WORK}/Crate.json [=[{"objects": [
  {"id": 1, "name": "Crate", "components": [{"type": "MeshRenderer", "fields": {"primitive": "Box"}}]}]}]=])
file(WRITE ${WORK}/hand.json [=[{"events": [
  {"frame": 2, "click": [270, 480]},
  {"frame": 5, "button": 0, "down": true},
  {"frame": 6, "drag": [3, 0], "frames": 10},
  {"frame": 20, "button": 0, "down": false},
  {"frame": 21, "key": "Y", "down": true},
  {"frame": 22, "key": "Y", "down": false},
  {"frame": 23, "button": 0, "down": true},
  {"frame": 24, "drag": [0, 2], "frames": 5},
  {"frame": 30, "button": 0, "down": false}]}]=])
execute_process(COMMAND ${BIN} --headless --edit ${WORK}/Crate.json --input ${WORK}/hand.json --save --frames 32
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(READ ${WORK}/Crate.json crate)
string(JSON x ERROR_VARIABLE none GET "${crate}" objects 0 position 0)
string(JSON y ERROR_VARIABLE none GET "${crate}" objects 0 position 1)
string(JSON z ERROR_VARIABLE none GET "${crate}" objects 0 position 2)
if(NOT rc EQUAL 0 OR none OR NOT x GREATER 0.5 OR NOT y GREATER 0.05 OR NOT z EQUAL 0)
  message(FATAL_ERROR "the dragged crate was saved at ${x}, ${y}, ${z} (exit ${rc}: ${out} ${err})\n${crate}")
endif()

# The same hand on a crate standing where two long grounds overlap, each
# centred nearer the camera than the crate on one side: the click picks what
# it lands on, the crate, not the ground under it.
file(WRITE ${WORK}/OnGround.json [=[{"objects": [
  {"id": 1, "name": "Ground A", "position": [0, -0.5, -30], "scale": [20, 1, 100], "components": [{"type": "MeshRenderer", "fields": {"primitive": "Box"}}]},
  {"id": 2, "name": "Ground B", "position": [0, -0.75, 30], "scale": [20, 1, 100], "components": [{"type": "MeshRenderer", "fields": {"primitive": "Box"}}]},
  {"id": 3, "name": "Crate", "position": [0, 0.5, 0], "components": [{"type": "MeshRenderer", "fields": {"primitive": "Box"}}]}]}]=])
execute_process(COMMAND ${BIN} --headless --edit ${WORK}/OnGround.json --input ${WORK}/hand.json --save --frames 32
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(READ ${WORK}/OnGround.json onGround)
string(JSON x ERROR_VARIABLE none GET "${onGround}" objects 2 position 0)
string(JSON gax GET "${onGround}" objects 0 position 0)
string(JSON gbx GET "${onGround}" objects 1 position 0)
string(JSON gay GET "${onGround}" objects 0 position 1)
string(JSON gby GET "${onGround}" objects 1 position 1)
if(NOT rc EQUAL 0 OR none OR NOT x GREATER 0.5 OR NOT gax EQUAL 0 OR NOT gbx EQUAL 0 OR NOT gay STREQUAL "-0.5"
   OR NOT gby STREQUAL "-0.75")
  message(FATAL_ERROR "the click on the crate moved something else: crate x ${x}, grounds at ${gax} ${gay}, ${gbx} ${gby} (exit ${rc}: ${out} ${err})\n${onGround}")
endif()

execute_process(COMMAND ${BIN} --headless --edit NoSuchScene --save RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
if(NOT rc EQUAL 2)
  message(FATAL_ERROR "--edit of an unknown scene exited with ${rc}, not 2")
endif()
file(WRITE ${WORK}/Bad.json [=[{"objects": [{"id": 1, "name": "X", "components": [{"type": "SimpleObjectGrid", "fields": {"spacing": "far"}}]}]}]=])
execute_process(COMMAND ${BIN} --headless --edit ${WORK}/Bad.json --save RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
file(READ ${WORK}/Bad.json bad)
if(NOT rc EQUAL 3 OR NOT err MATCHES "spacing" OR NOT bad MATCHES "far")
  message(FATAL_ERROR "a bad scene exited with ${rc} (${err}) and reads ${bad}")
endif()
