#!/usr/bin/env bash
# Runs the curated clang-tidy checks (.clang-tidy) on the C++ sources a change touches, against the
# compile commands of a configured build:
#   scripts/tidy_changed.sh [BASE] [BUILD]    (BASE defaults to HEAD~1, BUILD to build/)
# A few files cost a few CPU seconds each; a change that touches no .cpp runs nothing.
set -euo pipefail
cd "$(dirname "$0")/.."
base=${1:-HEAD~1}
build=${2:-build}
command -v clang-tidy >/dev/null || { echo "clang-tidy is not installed (scripts/deps.sh installs it)"; exit 1; }
[ -f "$build/compile_commands.json" ] || { echo "no $build/compile_commands.json: configure the build first"; exit 1; }
git rev-parse -q --verify "$base" >/dev/null || { echo "tidy: no commit $base to compare with; nothing checked"; exit 0; }
mapfile -t files < <(git diff --name-only --diff-filter=AM "$base" -- '*.cpp' | grep -E '^(engine|src|app|tools)/' || true)
[ "${#files[@]}" -eq 0 ] && { echo "tidy: no changed sources"; exit 0; }
echo "tidy: ${#files[@]} changed source(s)"
clang-tidy --quiet -p "$build" "${files[@]}"
