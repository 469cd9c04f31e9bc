#!/usr/bin/env bash
# Checks that every tracked C++ file is laid out as .clang-format says.
#   scripts/check_format.sh         lists the files that differ and fails
#   scripts/check_format.sh --fix   rewrites them in place
set -euo pipefail
cd "$(dirname "$0")/.."
command -v clang-format >/dev/null || { echo "clang-format is not installed (scripts/deps.sh installs it)"; exit 1; }

# The tracked files of a git checkout; in a copy without git's records (a
# source tarball, an exported tree), every C++ file of the project's folders.
if command -v git >/dev/null && git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -t files < <(git ls-files '*.cpp' '*.h')
else
    echo "not a git checkout: checking every .cpp and .h under app bench engine src tests tools"
    mapfile -t files < <(find app bench engine src tests tools -type f \( -name '*.cpp' -o -name '*.h' \) | sort)
fi
# Nothing to check is a broken check, not a pass.
if [ "${#files[@]}" -eq 0 ]; then
    echo "no C++ files found to check: run from the project's folder" >&2
    exit 1
fi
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
[ $bad -eq 0 ] && echo "${#files[@]} files laid out as .clang-format says"
exit $bad
