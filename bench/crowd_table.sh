#!/bin/sh
# Runs each crowd benchmark case in a process of its own (so that the peak
# memory belongs to that case), pinned to one core, and prints its line. Right
# after each play case the bare floor of the same workload (crowd_floor: same
# characters, same lane, same frames, no engine) runs on the same core, and the
# line ends with the ratio of the game's ms a frame to the floor's.
#   bench/crowd_table.sh BUILD_DIR [CORE]
set -eu
BUILD=${1:?usage: crowd_table.sh BUILD_DIR [CORE]}
CORE=${2:-3}
FRAMES=1200 # the frames bench_crowd times after its warm-up
GAME="$BUILD/bench/bench_crowd"
FLOOR="$BUILD/bench/crowd_floor"
for p in "$GAME" "$FLOOR"; do
  [ -x "$p" ] || { echo "crowd_table.sh: $p is missing (cmake --build $BUILD --target bench_crowd crowd_floor)" >&2; exit 1; }
done
for c in Knockable/1000 Knockable/10000 Mixed/1000 Mixed/10000 LevelLoad/10000; do
  n=${c#*/}
  case $c in
    Knockable/*) filter="BM_Crowd$c/"; layout=swarm ;;
    Mixed/*) filter="BM_Crowd$c/"; layout=mixed ;;
    *) filter="BM_Crowd$c"; layout= ;;
  esac
  line=$(taskset -c "$CORE" "$GAME" --benchmark_filter="$filter" 2>/dev/null | grep '^BM_') || {
    echo "crowd_table.sh: $GAME gave no line for $filter" >&2; exit 1; }
  if [ -z "$layout" ]; then
    echo "$line"
    continue
  fi
  floor=$(taskset -c "$CORE" "$FLOOR" "$n" "$FRAMES" "$layout") || {
    echo "crowd_table.sh: $FLOOR $n $FRAMES $layout failed" >&2; exit 1; }
  # The game's real time a frame is the second field, in the unit of the third.
  echo "$line" | awk -v floor="$floor" '{
    t = $2; u = $3
    if (u == "ns") t /= 1e6; else if (u == "us") t /= 1e3; else if (u == "s") t *= 1e3
    fm = floor; sub(/.*ms_per_frame=/, "", fm); sub(/ .*/, "", fm)
    fk = floor; sub(/.*peak_rss_kb=/, "", fk); sub(/ .*/, "", fk)
    b = floor; sub(/.*bumps=/, "", b); sub(/ .*/, "", b)
    printf "%s floor_ms_per_frame=%s floor_bumps=%s floor_peak_kb=%s ratio=%.1f\n", $0, fm, b, fk, (fm > 0 ? t / fm : 0)
  }'
done
