#!/usr/bin/env bash
# The editor never damages a scene file: bad content ends it with exit 3 at
# whatever step meets it, a save writes only what an edit changed, and a file
# that changed on disk, is read-only, is a link or has its own permissions is
# treated as its author would want. Usage: EditFiles.sh BIN CONTENT WORK
bin=$1 content=$2 work=$3
rm -rf "$work" && mkdir -p "$work"
status=0
fail() { echo "FAIL: $*"; status=1; }
crate='{"objects": [{"id": 1, "name": "Crate", "components": [{"type": "MeshRenderer", "fields": {"primitive": "Box"}}]}]}'
printf '[{"do": "rename", "object": 1, "name": "Box"}]' >"$work/rename.json"
edit() { timeout 120 "$bin" --headless --edit "$@"; }

# Bad content, wherever it is met, ends the edit as play ends it: exit 3 and a line naming the file.
cp -r "$content" "$work/content"
printf '{"objects": [{"id": 1, "name": "Block", "components": [{"type": "MeshRenderer", "fields": {"primitive": 5}}]}]}' \
  >"$work/content/templates/Bad Block.json"
printf '{"objects": [{"id": 1, "name": "Path"}, {"id": 2, "name": "Prepper", "components": [{"type": "MeterBlockPrepper", "fields": {"meterBlockTemplate": "templates/Bad Block", "meterPath": 1}}]}]}' \
  >"$work/Meter.json"
python3 -c "print('{\"objects\": [' + '[' * 100000 + ']' * 100000 + ']}')" >"$work/Deep.json"
truncate -s 76M "$work/Huge.json"
for case in "Meter.json:primitive" "Deep.json:nest deeper" "Huge.json:MB a content file"; do
  file=${case%%:*} want=${case#*:}
  edit "$work/$file" --content "$work/content" --frames 2 >"$work/out" 2>&1
  rc=$?
  [ "$rc" = 3 ] && grep -q "$want" "$work/out" || fail "$file: exit $rc, expected 3 saying '$want': $(head -c 300 "$work/out")"
done

# Only edits change a file: with nothing edited nothing is written (not even
# the same bytes again), and an edit leaves every byte it does not touch:
# the byte order mark, CRLF line ends, tabs, the spelling of numbers.
printf '\xef\xbb\xbf{\r\n\t"objects": [\r\n\t\t{ "id": 1, "name": "Crate", "position": [1.10, 0, 2e0],\r\n\t\t  "components": [{"type": "MeshRenderer", "fields": {"primitive": "Box"}}] }\r\n\t]\r\n}\r\n' \
  >"$work/Hand.json"
before=$(stat -c '%i %Y' "$work/Hand.json")
cp "$work/Hand.json" "$work/Hand.orig"
sleep 1.1
edit "$work/Hand.json" --save >"$work/out" 2>&1 || fail "an untouched save exited $?: $(cat "$work/out")"
[ "$(stat -c '%i %Y' "$work/Hand.json")" = "$before" ] || fail "saving without an edit wrote the file"
edit "$work/Hand.json" --commands "$work/rename.json" --save >"$work/out" 2>&1 || fail "the rename exited $?: $(cat "$work/out")"
expected=$(sed 's/"Crate"/"Box"/' "$work/Hand.orig" | od -c)
[ "$(od -c <"$work/Hand.json")" = "$expected" ] || fail "the rename changed more than the name: $(od -c "$work/Hand.json" | head -20)"

# Every shipped scene opened and saved without an edit is left byte for byte.
for scene in "$content"/scenes/*.json; do
  cp "$scene" "$work/shipped.json"
  edit "$work/shipped.json" --content "$content" --save >"$work/out" 2>&1
  rc=$?
  [ "$rc" = 0 ] || fail "$(basename "$scene"): exit $rc: $(cat "$work/out")"
  cmp -s "$scene" "$work/shipped.json" || fail "$(basename "$scene") changed by a save without an edit"
done

# A lock with nothing to change, on a child of a turned and scaled parent, changes nothing: an edit
# elsewhere (the parent's name) is all that is written.
printf '{"objects": [\n {"id": 1, "name": "Parent", "rotation": [0, 30, 0], "scale": [1.7, 1.3, 0.9]},\n {"id": 2, "name": "Child", "parent": 1, "position": [1.1, 0, 2.3], "rotation": [10, 0, 0],\n  "components": [{"type": "LockTransformAxis", "fields": {"PositionY": true}}]}\n]}\n' >"$work/Lock.json"
cp "$work/Lock.json" "$work/Lock.orig"
edit "$work/Lock.json" --commands "$work/rename.json" --save --frames 3 >"$work/out" 2>&1 ||
  fail "the lock scene exited $?: $(cat "$work/out")"
[ "$(sed 's/"Parent"/"Box"/' "$work/Lock.orig")" = "$(cat "$work/Lock.json")" ] ||
  fail "a lock with nothing to change rewrote: $(cat "$work/Lock.json")"

# A read-only scene is refused with a message and stays as it was, read-only.
printf '%s' "$crate" >"$work/Locked.json" && chmod 444 "$work/Locked.json"
edit "$work/Locked.json" --commands "$work/rename.json" --save >"$work/out" 2>&1
rc=$?
[ "$rc" = 3 ] && grep -q "read-only" "$work/out" || fail "a read-only scene: exit $rc: $(cat "$work/out")"
grep -q Crate "$work/Locked.json" && [ "$(stat -c %a "$work/Locked.json")" = 444 ] || fail "the read-only scene changed"

# Permissions stay; a link is written through to its file and stays a link.
printf '%s' "$crate" >"$work/Real.json" && chmod 640 "$work/Real.json"
ln -s Real.json "$work/Link.json"
edit "$work/Link.json" --commands "$work/rename.json" --save >"$work/out" 2>&1 || fail "saving through a link exited $?: $(cat "$work/out")"
[ -L "$work/Link.json" ] || fail "the link was replaced by a file"
grep -q '"Box"' "$work/Real.json" || fail "the linked file did not get the edit"
[ "$(stat -c %a "$work/Real.json")" = 640 ] || fail "the permissions became $(stat -c %a "$work/Real.json")"

# A FIFO under the old temporary's name is never waited on.
printf '%s' "$crate" >"$work/Piped.json" && mkfifo "$work/Piped.json.saving"
edit "$work/Piped.json" --commands "$work/rename.json" --save >"$work/out" 2>&1 || fail "a FIFO beside the scene: exit $?: $(cat "$work/out")"
grep -q '"Box"' "$work/Piped.json" || fail "the scene beside a FIFO was not saved"

# A scene another program changed during the session is not overwritten: its
# change stays and the edits go beside it.
printf '%s' "$crate" >"$work/Shared.json"
rm -f "$work/shared.out"
# --foreground: a timeout that is sent TERM passes it to the editor alone; without it, it also signals
# its whole group, and a second TERM is the editor's "end now, whatever you are doing".
timeout --foreground 120 "$bin" --headless --edit "$work/Shared.json" --commands "$work/rename.json" --save --frames 1000000000 \
  >"$work/shared.out" 2>&1 &
pid=$!
for _ in $(seq 600); do grep -q rename "$work/shared.out" && break; sleep 0.1; done
printf '%s' "${crate/Crate/Theirs}" >"$work/Shared.json"
kill -TERM "$pid"
wait "$pid"
rc=$?
grep -q Theirs "$work/Shared.json" || fail "the other program's change was lost: $(cat "$work/Shared.json")"
grep -q '"Box"' "$work/Shared.edited.json" 2>/dev/null || fail "the edits were not saved beside (exit $rc): $(cat "$work/shared.out")"
grep -q "changed on disk" "$work/shared.out" || fail "no word of the change on disk: $(cat "$work/shared.out")"
exit $status
