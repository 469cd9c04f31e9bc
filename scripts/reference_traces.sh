#!/usr/bin/env bash
# Records the reference traces of the game, headless, so that two builds can be
# compared byte for byte (a change that only moves code must leave every file
# equal):
#   scripts/reference_traces.sh OUTDIR [BUILD]      (BUILD defaults to build/)
#   cmp -s ref/NAME.jsonl new/NAME.jsonl            (or: diff -r ref new)
# Each run gets a fresh profile, so stored progress never leaks from one into
# the next. OUTDIR receives NAME.jsonl (the trace) and NAME.out (the summary)
# (without the frame time) for every run below, and the generated levels the last
# two play.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:?usage: reference_traces.sh OUTDIR [BUILD]}
build=${2:-$root/build}
bin=$build/app/bigbump
levelgen=$build/tools/levelgen
for program in "$bin" "$levelgen"; do
    [ -x "$program" ] || { echo "reference_traces.sh: no program $program (build first)" >&2; exit 2; }
done
mkdir -p "$out/levels"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy

# run NAME FRAMES SEED OPTIONS...: one headless run, its trace and its summary.
run() {
    local name=$1 frames=$2 seed=$3
    shift 3
    "$bin" --headless --frames "$frames" --seed "$seed" --fixed-dt 0.0166666666667 \
        --profile "$scratch/profile-$name" --trace "$out/$name.jsonl" "$@" >"$scratch/$name.out" 2>&1 ||
        { cat "$scratch/$name.out" >&2; echo "reference_traces.sh: run $name failed" >&2; exit 1; }
    # The summary without the time a frame took on this machine.
    sed -E 's/, [0-9.]+ ms per frame$//' "$scratch/$name.out" >"$out/$name.out"
}

# The scripted steering of the determinism test, and the greedy bot's won first level (the finale included).
run steer_Level_1 2400 77 --input "$root/tests/headless/steer.json"
run greedy_Level_1 2600 5 --bot greedy
# Later levels of the campaign, played alone over the game scene.
run greedy_Level_3 3000 3 --bot greedy --scene Level_3
run greedy_Level_5 3000 5 --bot greedy --scene Level_5
run greedy_Level_12 3600 12 --bot greedy --scene Level_12
run sine_Level_1 2400 1 --bot sine
run sine_Level_8 3000 8 --bot sine --scene Level_8
# Generated crowd levels: a chasing crowd of 1000 and a mixed crowd of 2000.
"$levelgen" knockable 1000 "$out/levels/Knockable_1000.json" >/dev/null
"$levelgen" crowd 2000 "$out/levels/Crowd_2000.json" >/dev/null
run sine_Knockable_1000 1200 1 --bot sine --scene "$out/levels/Knockable_1000.json"
run greedy_Crowd_2000 2400 2 --bot greedy --scene "$out/levels/Crowd_2000.json"
echo "reference traces in $out"
