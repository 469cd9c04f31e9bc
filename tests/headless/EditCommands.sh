#!/usr/bin/env bash
# A small level built from an empty scene by commands alone, as the panels
# make them: the saved file holds each edit, plays, and undoing every command
# step by step brings back the empty scene; redo brings the level back.
# Usage: EditCommands.sh BIN WORK
bin=$1 work=$2
rm -rf "$work" && mkdir -p "$work"
status=0
fail() { echo "FAIL: $*"; status=1; }
empty='{
  "objects": []
}
'
printf '%s' "$empty" >"$work/Empty.json"
cat >"$work/build.json" <<'JSON'
{"commands": [
  {"do": "add", "name": "Lane", "id": 1},
  {"do": "add", "name": "Ground", "parent": 1, "components": [{"type": "MeshRenderer", "fields": {"primitive": "Box", "color": "#E3D5B3"}}]},
  {"do": "scale", "object": "Ground", "scale": [18, 0.1, 120]},
  {"do": "move", "object": "Ground", "position": [0, -0.05, 50]},
  {"do": "add", "template": "templates/Obstacle Static", "name": "Wall", "position": [0, 0, 30]},
  {"do": "rotate", "object": "Wall", "rotation": [0, 15, 0]},
  {"do": "duplicate", "object": "Wall", "position": [3, 0, 60]},
  {"do": "rename", "at": 3, "name": "Second Wall"},
  {"do": "add", "name": "Marker", "components": [{"type": "MeshRenderer", "fields": {"primitive": "Sphere"}}]},
  {"do": "set", "object": "Marker", "component": "MeshRenderer", "field": "color", "value": "#FF0000"},
  {"do": "add-component", "object": "Marker", "component": "BoxCollider"},
  {"do": "remove-component", "object": "Marker", "component": "BoxCollider"},
  {"do": "reparent", "object": "Marker", "parent": 1},
  {"do": "add", "name": "Spare"},
  {"do": "delete", "object": "Spare"}
]}
JSON
n=$(python3 -c "import json,sys; print(len(json.load(open(sys.argv[1]))['commands']))" "$work/build.json")

cp "$work/Empty.json" "$work/Level.json"
"$bin" --headless --edit "$work/Level.json" --commands "$work/build.json" --save >"$work/out" 2>&1 || fail "building exited $?: $(cat "$work/out")"
python3 - "$work/Level.json" <<'PY' || status=1
import json, sys
objects = json.load(open(sys.argv[1]))["objects"]
by = {o.get("name"): o for o in objects}
def check(ok, what):
    if not ok:
        print("FAIL:", what, json.dumps(objects))
        sys.exit(1)
check([o.get("name") for o in objects] == ["Lane", "Ground", "Wall", "Second Wall", "Marker"], "the objects and their order")
check(by["Ground"]["parent"] == 1 and by["Ground"]["scale"] == [18, 0.1, 120] and by["Ground"]["position"] == [0, -0.05, 50], "the ground")
check(by["Wall"]["template"] == "templates/Obstacle Static" and by["Wall"]["rotation"] == [0, 15, 0], "the wall")
check(by["Second Wall"]["position"] == [3, 0, 60] and by["Second Wall"]["id"] != by["Wall"]["id"], "the duplicate")
check(by["Marker"]["parent"] == 1 and [c["type"] for c in by["Marker"]["components"]] == ["MeshRenderer"], "the marker")
check(by["Marker"]["components"][0]["fields"]["color"] == "#FF0000", "the marker's colour")
PY
"$bin" --headless --scene "$work/Level.json" --frames 30 --profile "$work/profile" >"$work/out" 2>&1 ||
  fail "the built level does not play ($?): $(cat "$work/out")"

# Every command undone, one by one, gives the empty scene back: the file is not even written.
python3 - "$work" "$n" <<'PY'
import json, sys
work, n = sys.argv[1], int(sys.argv[2])
doc = json.load(open(work + "/build.json"))
doc["commands"] += [{"do": "undo"}] * n
json.dump(doc, open(work + "/undone.json", "w"))
doc["commands"] += [{"do": "redo"}] * n
json.dump(doc, open(work + "/redone.json", "w"))
PY
cp "$work/Empty.json" "$work/Undone.json"
"$bin" --headless --edit "$work/Undone.json" --commands "$work/undone.json" --save >"$work/out" 2>&1 || fail "undoing exited $?: $(cat "$work/out")"
cmp -s "$work/Empty.json" "$work/Undone.json" || fail "undoing every command left $(cat "$work/Undone.json")"
grep -q "undid add 'Lane'" "$work/out" || fail "the last undo was not the first command: $(tail -3 "$work/out")"
cp "$work/Empty.json" "$work/Redone.json"
"$bin" --headless --edit "$work/Redone.json" --commands "$work/redone.json" --save >"$work/out" 2>&1 || fail "redoing exited $?: $(cat "$work/out")"
cmp -s "$work/Level.json" "$work/Redone.json" || fail "redo did not bring the level back: $(cat "$work/Redone.json")"

# A command that cannot be applied says which one and why, and nothing is written.
for bad in '{"do": "move", "object": "Nobody", "position": [0, 0, 0]}:no object named' \
           '{"do": "move", "object": 1, "position": [0, 0]}:position' \
           '{"do": "set", "object": 1, "component": "MeshRenderer", "field": "color", "value": 1}:lists no MeshRenderer' \
           '{"do": "add", "template": "templates/Nothing"}:missing template' \
           '{"do": "reparent", "object": 1, "parent": 2}:under it' \
           '{"do": "fly"}:no command'; do
  command=${bad%:*} want=${bad##*:}
  printf '[{"do": "add", "name": "A", "id": 1}, {"do": "add", "name": "B", "id": 2, "parent": 1}, %s]' "$command" >"$work/bad.json"
  cp "$work/Empty.json" "$work/Bad.json"
  "$bin" --headless --edit "$work/Bad.json" --commands "$work/bad.json" --save >"$work/out" 2>&1
  rc=$?
  [ "$rc" = 3 ] && grep -q "command 2" "$work/out" && grep -q "$want" "$work/out" ||
    fail "$command: exit $rc, expected 3 saying '$want': $(cat "$work/out")"
  cmp -s "$work/Empty.json" "$work/Bad.json" || fail "$command: the scene was written"
done
exit $status
