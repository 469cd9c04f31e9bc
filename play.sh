#!/usr/bin/env bash
# Installs what is missing, builds in Release mode and starts the game with
# the given options, from the launch scene. Without a display it cannot show a
# window: it lets the greedy bot play headless and says how to play yourself.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/deps.sh >&2
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$(nproc)" --target bigbump >&2
args=("$@")
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  case " ${args[*]-} " in *" --headless "*) ;; *) args=(--headless "${args[@]}") ;; esac
  case " ${args[*]-} " in
    *" --bot "* | *" --input "* | *" --help "* | *" --version "* | *" --edit "*) ;;
    *)
      args+=(--bot greedy)
      cat >&2 <<'MSG'
play.sh: no display here, so no window: the greedy bot plays the game headless
(600 frames, 10 s of game time) and the summary below says how it went.
To play yourself, run ./play.sh on a desktop: press START, then steer with the
mouse (drag with the button held), A/D or the arrow keys, or a gamepad's left
stick or d-pad; Escape or the gamepad's Start pauses, F11 switches full screen.
./play.sh --help lists every option (--bot sine|greedy, --frames N, ...).
MSG
      ;;
  esac
fi
exec ./build/app/bigbump "${args[@]}"
