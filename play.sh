#!/usr/bin/env bash
# Installs what is missing, builds in Release mode and starts the game with
# the given options, from the launch scene. Without a display it plays headless.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/deps.sh >&2
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$(nproc)" --target bigbump >&2
args=("$@")
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  case " ${args[*]-} " in *" --headless "*) ;; *) args=(--headless "${args[@]}") ;; esac
fi
exec ./build/app/bigbump "${args[@]}"
