#!/usr/bin/env bash
# The window on a 1280x800 virtual display: the first start fits it in
# portrait (450x800) and stores that size; a size the player left is kept across
# a restart; a size larger than the display is fitted again; full screen stays stored.
#   WindowFit.sh BIGBUMP WORK
set -euo pipefail
bin=$1 work=$2
# Under the sanitizers: the X display's client libraries keep allocations they free only when unloaded
# (reported from an unknown module, so no suppression can name them); leaks are not what this checks.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
rm -rf "$work" && mkdir -p "$work"
size() { python3 -c "import struct,sys; d=open(sys.argv[1],'rb').read(24); print('%dx%d' % struct.unpack('>II', d[16:24]))" "$1"; }
run() {  # run NAME: plays 12 frames in a window and pictures frame 10
    xvfb-run -a -s "-screen 0 1280x800x24" env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy \
        "$bin" --frames 12 --profile "$work/profile" --screenshot "$work/$1.png" --at-frame 10 >/dev/null 2>"$work/$1.err" ||
        { echo "run $1 failed:"; cat "$work/$1.err"; exit 1; }
    size "$work/$1.png"
}
prefs() {  # prefs KEY=VALUE ...: rewrites the stored window keys
    { echo "bigbump-prefs 1"; grep -vE '^(bigbump-prefs|end|Window[WH]|FullScreen)' "$work/profile/prefs.txt" || true
      printf '%s\n' "$@"; echo end; } >"$work/prefs.new"
    mv "$work/prefs.new" "$work/profile/prefs.txt"
}
check() { [ "$2" = "$3" ] || { echo "$1: $2, expected $3"; exit 1; }; }

check "first start" "$(run first)" 450x800
grep -q '^WindowW=450$' "$work/profile/prefs.txt" && grep -q '^WindowH=800$' "$work/profile/prefs.txt" ||
    { echo "the first size was not stored:"; cat "$work/profile/prefs.txt"; exit 1; }
prefs WindowW=300 WindowH=533
check "a stored size" "$(run stored)" 300x533
prefs WindowW=3000 WindowH=5000
check "a size larger than the display" "$(run toolarge)" 450x800
# A stored full screen is asked for at the start and stays stored (the virtual
# display has no window manager to carry it out, so the picture keeps its size).
prefs WindowW=300 WindowH=533 FullScreen=1
run full >/dev/null
grep -q '^FullScreen=1$' "$work/profile/prefs.txt" || { echo "full screen was not kept:"; cat "$work/profile/prefs.txt"; exit 1; }
echo "window sizes as expected"
