#!/bin/sh
# The old look beside the game's: Level_12 played by the greedy bot in a 540x960 window on Mesa's
# software rasteriser under Xvfb, 2,520 frames, by the program of commit ac204c6 (people of boxes, flat
# light, blob shadows, no sky and no water; built in a scratch worktree) and by this build's program,
# one after the other, each with no frame cap on a fresh profile, timed from outside (the old program
# prints no closing line): frames a second over the whole process, its start and the level's load
# included. The frame-by-frame figures of the game's look come from bench/look_fps.sh. The scratch
# folder is removed at the end.
#   bench/old_look.sh BUILD_DIR [COMMIT] [JOBS]
set -eu
BUILD=${1:?usage: old_look.sh BUILD_DIR [COMMIT] [JOBS]}
COMMIT=${2:-ac204c6}
JOBS=${3:-6}
root=$(cd "$(dirname "$0")/.." && pwd)
BUILD=$(cd "$BUILD" && pwd)
command -v xvfb-run >/dev/null || { echo "old_look.sh: xvfb-run not found (apt-get install xvfb)" >&2; exit 2; }
[ -x "$BUILD/app/bigbump" ] || { echo "old_look.sh: $BUILD/app/bigbump is missing" >&2; exit 2; }
scratch=$(mktemp -d "${TMPDIR:-/tmp}/bigbump-old-look.XXXXXX")
cleanup() {
  git -C "$root" worktree remove --force "$scratch/src" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT INT TERM
git -C "$root" worktree add --detach "$scratch/src" "$COMMIT" >/dev/null 2>&1
cmake -S "$scratch/src" -B "$scratch/src/build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$scratch/src/build" -j"$JOBS" --target bigbump >/dev/null
play() { # NAME PROGRAM
  profile="$scratch/profile-$1"
  mkdir -p "$profile"
  printf 'bigbump-prefs 1\nFrameCap=0\nend\n' >"$profile/prefs.txt"
  start=$(date +%s.%N)
  LIBGL_ALWAYS_SOFTWARE=1 GALLIUM_DRIVER=llvmpipe SDL_AUDIODRIVER=dummy \
    xvfb-run -a -s "-screen 0 720x1280x24" "$2" --bot greedy --scene Level_12 --frames 2520 \
    --profile "$profile" >"$scratch/out" 2>&1 || { echo "old_look.sh: $1 failed:" >&2; tail -5 "$scratch/out" >&2; exit 1; }
  end=$(date +%s.%N)
  # The old program prints no closing line: both are timed from outside, start-up and load included.
  echo "$1" "$start" "$end" | awk '{ t = $(NF) - $(NF-1); $NF = ""; $(NF) = ""; $(NF-1) = "";
    printf "%s: 2520 frames in %.2f s, %.1f frames a second (the whole process)\n", $0, t, 2520 / t }' | sed 's/  *:/:/'
}
play "old look ($COMMIT)" "$scratch/src/build/app/bigbump"
play "game's look" "$BUILD/app/bigbump"
