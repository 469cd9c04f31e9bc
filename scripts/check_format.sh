#!/usr/bin/env bash
# Checks that every tracked C++ file is laid out as .clang-format says.
#   scripts/check_format.sh         lists the files that differ and fails
#   scripts/check_format.sh --fix   rewrites them in place
set -euo pipefail
cd "$(dirname "$0")/.."
command -v clang-format >/dev/null || { echo "clang-format is not installed (scripts/deps.sh installs it)"; exit 1; }

mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = "--fix" ]; then
    clang-format -i "${files[@]}"
    exit 0
fi
bad=0
for f in "${files[@]}"; do
    if ! clang-format --dry-run --Werror "$f" >/dev/null 2>&1; then
        echo "$f: not laid out as .clang-format says (scripts/check_format.sh --fix)"
        bad=1
    fi
done
exit $bad
