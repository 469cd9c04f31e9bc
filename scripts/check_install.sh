#!/usr/bin/env bash
# Plays the game as a player gets it, away from any source tree:
#   1. a fresh clone of this repository, built Release without tests and
#      benchmarks (-DBB_BUILD_TESTS=OFF), installed with `cmake --install`
#      into a scratch prefix; the clone is deleted and the installed game
#      plays the first level headless with the greedy bot;
#   2. `cpack -G DEB` from the same build: the package's size and computed
#      dependencies are printed, apt is asked (without installing) whether
#      they can be met here, and the unpacked package plays too.
# Usage: scripts/check_install.sh [WORK_DIR]   (default: a fresh temporary folder)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
work=${1:-$(mktemp -d /tmp/bigbump-check-install.XXXXXX)}
mkdir -p "$work"
jobs=$(( $(nproc) < 8 ? $(nproc) : 8 ))
unset BIGBUMP_CONTENT
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy

echo "== fresh clone in $work/clone"
rm -rf "$work/clone" "$work/prefix" "$work/unpacked"
git clone -q "$here" "$work/clone"
cmake -S "$work/clone" -B "$work/clone/build" -DCMAKE_BUILD_TYPE=Release -DBB_BUILD_TESTS=OFF >/dev/null
cmake --build "$work/clone/build" -j"$jobs" --target bigbump >/dev/null
cmake --install "$work/clone/build" --prefix "$work/prefix" >/dev/null
(cd "$work/clone/build" && cpack -G DEB >/dev/null)
deb=$(ls "$work"/clone/build/bigbump_*.deb)
cp "$deb" "$work/"
deb="$work/$(basename "$deb")"
rm -rf "$work/clone"
echo "== the clone is gone; the installed game plays"
(cd / && "$work/prefix/bin/bigbump" --version)
(cd / && "$work/prefix/bin/bigbump" --headless --bot greedy --frames 2400 --profile "$work/profile-installed")

echo "== the package: $(basename "$deb"), $(stat -c %s "$deb") bytes"
dpkg-deb -f "$deb" Depends
apt-get install -s "$deb" >/dev/null 2>&1 && echo "apt: its dependencies can be met here" ||
    { echo "apt: its dependencies cannot be met"; apt-get install -s "$deb" || true; exit 1; }
dpkg-deb -x "$deb" "$work/unpacked"
(cd / && "$work/unpacked/usr/bin/bigbump" --headless --bot greedy --frames 600 --profile "$work/profile-deb")
echo "== all well: $work"
