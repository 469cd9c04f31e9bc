#!/usr/bin/env bash
# What a run writes never destroys what it reads or keeps, a second game on a
# profile stops at once and loses nothing, and an output that cannot be
# written whole ends the run with a message and a non-zero exit.
# Usage: Outputs.sh BIGBUMP WORKDIR
set -u
bin=$1
work=$2
rm -rf "$work" && mkdir -p "$work"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
# Exit codes are what this checks: under AddressSanitizer, the software GL driver's own leaks at exit are not.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
status=0
fail() { echo "FAIL: $*"; status=1; }

# expect CODE PATTERN ARGS...: the run exits CODE and its stderr matches PATTERN.
expect() {
  local want=$1 pattern=$2
  shift 2
  "$bin" --headless "$@" >"$work/out" 2>"$work/err"
  local rc=$?
  [ "$rc" = "$want" ] || fail "$* -> exit $rc, expected $want: $(cat "$work/err")"
  grep -q -- "$pattern" "$work/err" || fail "$* -> stderr lacks '$pattern': $(cat "$work/err")"
}

# A profile with a save worth keeping, and an input script.
mkdir -p "$work/p"
printf 'bigbump-prefs 1\nCurrentCOINS=777\nend\n' >"$work/p/prefs.txt"
printf '{"events": []}\n' >"$work/in.json"
cp "$work/p/prefs.txt" "$work/prefs.orig"
cp "$work/in.json" "$work/in.orig"
ln -s "$work/in.json" "$work/in-link.json"

# Outputs that are inputs or save files: bad usage, nothing touched.
expect 2 "is the --input script" --frames 5 --profile "$work/p" --input "$work/in.json" --trace "$work/in.json"
expect 2 "is the --input script" --frames 5 --profile "$work/p" --input "$work/in-link.json" --trace "$work/in.json"
expect 2 "save file of the profile" --frames 5 --profile "$work/p" --trace "$work/p/prefs.txt"
expect 2 "save file of the profile" --frames 5 --profile "$work/p" --trace "$work/p/./analytics.sqlite3"
expect 2 "save file of the profile" --frames 5 --profile "$work/p" --screenshot "$work/p/prefs.txt" --at-frame 2
expect 2 "the same file" --frames 5 --profile "$work/p" --trace "$work/x.png" --screenshot "$work/x.png" --at-frame 2
cmp -s "$work/p/prefs.txt" "$work/prefs.orig" || fail "the save was changed"
cmp -s "$work/in.json" "$work/in.orig" || fail "the input script was changed"

# A full disk: a message and exit 4, for the trace and for the screenshot.
expect 4 "No space left" --frames 30 --bot greedy --profile "$work/full" --trace /dev/full
expect 4 "No space left" --frames 3 --profile "$work/full" --screenshot /dev/full --at-frame 2

# Two games on one profile: the second says so and exits 5; the first plays on and banks its runs.
"$bin" --headless --frames 30000 --bot greedy --profile "$work/p" --log-level debug >"$work/first.out" 2>&1 &
first=$!
# Once it has opened its store (a slow sanitizer start takes seconds).
for _ in $(seq 200); do grep -q "auth started" "$work/first.out" && break; sleep 0.05; done
expect 5 "another bigbump is playing" --frames 3000 --bot greedy --profile "$work/p"
wait "$first" || fail "the first game exited $?"
coins=$(sed -n 's/^CurrentCOINS=//p' "$work/p/prefs.txt")
shown=$(sed -n 's/.*coins: \([0-9]*\) .*/\1/p' "$work/first.out")
[ -n "$coins" ] && [ "$coins" -gt 777 ] && [ "$coins" = "$shown" ] ||
  fail "coins stored $coins, the first game's summary says $shown (the save held 777)"

# A profile where nothing can be saved: the summary says so instead of showing coins as kept.
printf 'not a folder' >"$work/file-profile"
"$bin" --headless --frames 3000 --bot greedy --profile "$work/file-profile" >"$work/ro.out" 2>&1
grep -q "not saved: " "$work/ro.out" || fail "the summary of an unsavable profile says nothing: $(tail -1 "$work/ro.out")"
grep -q "moved aside as" "$work/ro.out" && fail "the log names a copy that was never made"
exit $status
