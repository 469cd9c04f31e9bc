#!/usr/bin/env bash
# Redraws the interface's pictures in content/ui (icons, the hint hand, the
# coin, the star, the knocked-out face) with tools/draw_ui, and copies the
# display font and its licence from the system's font package into content/fonts.
#   scripts/make_ui.sh [BUILD_DIR]      (default: build)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
"$root/scripts/deps.sh" screens

if [ ! -f "$build/CMakeCache.txt" ]; then cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null; fi
cmake --build "$build" --target draw_ui -j6 >/dev/null
mkdir -p "$root/content/ui"
"$build/tools/draw_ui" "$root/content/ui"

fonts=/usr/share/fonts/truetype/comfortaa
cp "$fonts/Comfortaa-Bold.ttf" "$root/content/fonts/Comfortaa-Bold.ttf"
zcat /usr/share/doc/fonts-comfortaa/OFL.txt.gz >"$root/content/fonts/Comfortaa-LICENSE.txt"
echo "make_ui: content/ui and content/fonts/Comfortaa-Bold.ttf written"
