#!/usr/bin/env bash
# Regenerates every sound and piece of music in content/audio from the sources
# in tools/: the effects are synthesised by synth_sounds, the music is written
# as MIDI by compose_music, played through FluidSynth with the General MIDI
# bank, finished by compose_music (mono, loops cut seamless, -1.5 dBFS peak) and
# everything is encoded as Ogg Vorbis.
#   scripts/make_sounds.sh [BUILD_DIR]      (default: build)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
"$root/scripts/deps.sh" sound
bank=/usr/share/sounds/sf2/FluidR3_GM.sf2
[ -f "$bank" ] || { echo "make_sounds: no General MIDI bank at $bank" >&2; exit 1; }

if [ ! -f "$build/CMakeCache.txt" ]; then cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null; fi
cmake --build "$build" --target synth_sounds compose_music -j8 >/dev/null

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
out="$root/content/audio"
mkdir -p "$out"

"$build/tools/synth_sounds" "$work/fx" >/dev/null
"$build/tools/compose_music" write "$work/music"
while read -r name kind seconds; do
  # 22,050 samples a second, the rate of every sound of the game; the tail rings out past the end.
  fluidsynth -ni -q -g 0.7 -r 22050 -O s16 -T wav -F "$work/music/$name.raw.wav" "$bank" "$work/music/$name.mid" >/dev/null
  if [ "$kind" = loop ]; then
    "$build/tools/compose_music" finish "$work/music/$name.raw.wav" "$work/fx/$name.wav" --loop "$seconds"
  else
    "$build/tools/compose_music" finish "$work/music/$name.raw.wav" "$work/fx/$name.wav" --sting
  fi
done <"$work/music/pieces.txt"

rm -f "$out"/*.ogg "$out"/*.wav
for f in "$work"/fx/*.wav; do
  # A fixed stream serial keeps the files the same from one regeneration to the next.
  oggenc -Q -q 4 --serial 1 -o "$out/$(basename "${f%.wav}").ogg" "$f"
done
ls -l "$out"
