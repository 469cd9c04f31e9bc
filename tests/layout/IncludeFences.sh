#!/usr/bin/env bash
# The include check fails on one bad include of each kind, planted in a scratch
# copy of engine/ and src/: the check passes on the copy as it is, and fails,
# naming the file, once each line below is added.
#   tests/layout/IncludeFences.sh SOURCE_DIR
set -euo pipefail
src=${1:?usage: IncludeFences.sh SOURCE_DIR}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$src/engine" "$src/src" "$work/"
mkdir -p "$work/scripts" && cp "$src/scripts/check_includes.sh" "$work/scripts/"
check() { bash "$work/scripts/check_includes.sh" "$work"; }
check >/dev/null || { echo "the clean copy already fails the check:"; check; exit 1; }

failures=0
# plant FILE LINE WHAT: appends LINE to FILE, expects the check to fail naming FILE, then restores FILE.
plant() {
    local file=$1 line=$2 what=$3 out
    cp "$work/$file" "$work/$file.orig"
    printf '%s\n' "$line" >>"$work/$file"
    if out=$(check); then
        echo "not caught: $what ($file)"
        failures=$((failures + 1))
    elif ! grep -q "$file" <<<"$out"; then
        echo "caught, but the message does not name $file: $what: $out"
        failures=$((failures + 1))
    fi
    mv "$work/$file.orig" "$work/$file"
}
plant engine/tween/Tweens.cpp '#include "src/shared/Tags.h"' "the engine includes the game"
plant engine/core/runtime/Clock.cpp '#include "engine/render/Camera.h"' "an engine module includes one above it"
plant engine/files/README.md 'May include: core' "two engine modules' fences allow each other"
plant src/shared/RunStats.cpp '#include "engine/physics/detail/ProxyTable.h"' "the game includes a module's insides"
plant src/gameplay/run/RunState.cpp '#include "src/gameplay/player/PointsManager.h"' "an area includes one its fence does not list"
[ "$failures" -eq 0 ] && echo "every planted include was caught"
exit "$failures"
