#!/bin/sh
# Frame times of Level_12 in a 540x960 window on Mesa's software rasteriser
# (llvmpipe) under a virtual X server: the game's look, beside the same frames
# without its shadow map and sky (bench/bench_level_look.cpp), each case in a
# process of its own.
#   bench/look_fps.sh BUILD_DIR
# It needs Xvfb (package xvfb). 60 frames a second is a frame within 16.7 ms:
# read p95_ms, p99_ms and over_16.7ms_pct. Compare figures taken in the same sitting.
set -eu
BUILD=${1:?usage: look_fps.sh BUILD_DIR}
command -v xvfb-run >/dev/null || { echo "look_fps.sh: xvfb-run not found (apt-get install xvfb)" >&2; exit 2; }
for c in BM_Level12_Look BM_Level12_NoShadowMapNoSky; do
  LIBGL_ALWAYS_SOFTWARE=1 GALLIUM_DRIVER=llvmpipe SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy \
    xvfb-run -a -s "-screen 0 720x1280x24" "$BUILD/bench/bench_level_look" --benchmark_filter="^$c/" \
    --benchmark_counters_tabular=true 2>/dev/null | grep '^BM_'
done
