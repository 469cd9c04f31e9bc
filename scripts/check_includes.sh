#!/usr/bin/env bash
# Fails on an include that crosses the project's layers the wrong way:
#   - engine/ includes nothing of src/, app/ or tools/;
#   - a file in an area of src/ includes only its own area and the areas that
#     the nearest README.md above it lists on its "May include:" line.
# Prints one line per offending include, "file:line: area may not include X".
set -euo pipefail
cd "$(dirname "$0")/.."

status=0
fail() { echo "$1"; status=1; }

while IFS=: read -r file line text; do
    fail "$file:$line: the engine may not include the game or the programs ($text)"
done < <(grep -rnE '#include "(src|app|tools)/' engine --include='*.h' --include='*.cpp' || true)

# The area of a file is the folder of the nearest README.md, relative to src/.
area_of() {
    local dir
    dir=$(dirname "$1")
    while [ "$dir" != "src" ] && [ ! -f "$dir/README.md" ]; do dir=$(dirname "$dir"); done
    echo "${dir#src/}"
}

while IFS= read -r file; do
    area=$(area_of "$file")
    readme="src/$area/README.md"
    allowed=$(sed -n 's/^May include: *//p' "$readme" | tr -d ' ' | tr ',' ' ')
    if [ -z "$allowed" ]; then
        fail "$readme: no \"May include:\" line"
        continue
    fi
    while IFS=: read -r line text; do
        target=$(sed -E 's/.*#include "([^"]+)".*/\1/' <<<"$text")
        case "$target" in
            engine/*) [[ " $allowed " == *" engine "* ]] || fail "$file:$line: $area may not include $target"; continue ;;
            src/*) ;;
            *) fail "$file:$line: $area may not include $target"; continue ;;
        esac
        to=$(area_of "$target")
        [ "$to" = "$area" ] && continue
        [[ " $allowed " == *" $to "* ]] || fail "$file:$line: $area may not include $target"
    done < <(grep -nE '^#include "' "$file" | grep -v '^[0-9]*:#include "[^/"]*"' || true)
done < <(find src -name '*.h' -o -name '*.cpp' | sort)

exit $status
