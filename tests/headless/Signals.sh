#!/usr/bin/env bash
# SIGTERM and SIGINT end a headless run promptly with 143 and 130, the trace
# flushed and whole (every line JSON), whatever the audio device does.
# Usage: Signals.sh BIGBUMP WORKDIR
set -u
bin=$1
work=$2
rm -rf "$work" && mkdir -p "$work"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
status=0
for case in TERM:143 INT:130; do
  sig=${case%%:*}
  want=${case##*:}
  "$bin" --headless --frames 1000000000 --bot sine --trace "$work/$sig.jsonl" --profile "$work/p$sig" \
    >"$work/$sig.out" 2>&1 &
  pid=$!
  # Signal a run that is playing: once its trace has lines (a slow sanitizer start takes seconds).
  # They go to a temporary beside the file until the run ends.
  for _ in $(seq 200); do
    for f in "$work/.$sig.jsonl.tmp-"*; do [ -s "$f" ] && break 2; done
    sleep 0.1
  done
  sleep 0.2
  kill -"$sig" "$pid"
  # Prompt: within two seconds, or the run ignored the signal.
  for _ in $(seq 20); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$pid" 2>/dev/null; then
    echo "SIG$sig: still running two seconds later"
    kill -KILL "$pid"
    status=1
    continue
  fi
  wait "$pid"
  rc=$?
  if [ "$rc" != "$want" ]; then
    echo "SIG$sig: exit $rc, expected $want"; cat "$work/$sig.out"; status=1
  fi
  # Whole lines only: the file ends with a newline and no line is cut.
  if [ ! -s "$work/$sig.jsonl" ] || [ "$(tail -c 1 "$work/$sig.jsonl" | od -An -c | tr -d ' ')" != '\n' ]; then
    echo "SIG$sig: the trace is empty or ends inside a line"; status=1
  fi
  if grep -qv '^{.*}$' "$work/$sig.jsonl"; then
    echo "SIG$sig: a trace line is not a JSON object"; status=1
  fi
done
# The editor stops on SIGTERM too, and with --save it writes its edit as
# closing the window would.
printf '{"objects": [{"id": 1, "name": "Crate", "components": [{"type": "MeshRenderer", "fields": {"primitive": "Box"}}]}]}' \
  >"$work/Crate.json"
printf '[{"do": "rename", "object": 1, "name": "Box"}]' >"$work/rename.json"
"$bin" --headless --edit "$work/Crate.json" --commands "$work/rename.json" --save --frames 1000000000 >"$work/edit.out" 2>&1 &
pid=$!
sleep 1
kill -TERM "$pid"
for _ in $(seq 20); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$pid" 2>/dev/null; then
  echo "edit: still running two seconds after SIGTERM"
  kill -KILL "$pid"
  status=1
else
  wait "$pid"
  rc=$?
  if [ "$rc" != 143 ] || ! grep -q "wrote" "$work/edit.out"; then
    echo "edit: exit $rc, expected 143 with the scene written"; cat "$work/edit.out"; status=1
  fi
fi
exit $status
