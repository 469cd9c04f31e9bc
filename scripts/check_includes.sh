#!/usr/bin/env bash
# Fails on an include that crosses the project's layers the wrong way:
#   - engine/ includes nothing of src/, app/ or tools/;
#   - an engine module includes only itself and the modules its README.md
#     lists on its "May include:" line, and those lines form an order (no module
#     reaches itself through them);
#   - a module's detail/ folder is included only by that module and its tests;
#   - a file in an area of src/ includes only its own area and the areas that
#     the nearest README.md above it lists on its "May include:" line.
# Prints one line per offending include, "file:line: ...".
#   scripts/check_includes.sh [ROOT]     (ROOT defaults to the repository)
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

status=0
fail() {
    echo "$1"
    status=1
}
# The words of a README's "May include:" line, or nothing when it has none.
allowed_by() { sed -n 's/^May include: *//p' "$1" | tr -d ' ' | tr ',' ' '; }
has_line() { grep -q '^May include:' "$1"; }

while IFS=: read -r file line text; do
    fail "$file:$line: the engine may not include the game or the programs ($text)"
done < <(grep -rnE '#include "(src|app|tools)/' engine --include='*.h' --include='*.cpp' || true)

# ---- engine modules -------------------------------------------------------------
declare -A engine_allowed
for dir in engine/*/; do
    mod=$(basename "$dir")
    readme="engine/$mod/README.md"
    if [ ! -f "$readme" ] || ! has_line "$readme"; then
        fail "$readme: no \"May include:\" line"
        continue
    fi
    engine_allowed[$mod]=$(allowed_by "$readme")
done

for mod in "${!engine_allowed[@]}"; do
    while IFS=: read -r file line text; do
        to=$(sed -E 's/.*#include "engine\/([^/"]+)\/.*/\1/' <<<"$text")
        [ "$to" = "$mod" ] && continue
        [[ " ${engine_allowed[$mod]} " == *" $to "* ]] ||
            fail "$file:$line: engine/$mod may not include engine/$to (engine/$mod/README.md)"
    done < <(grep -rnE '^#include "engine/' "engine/$mod" --include='*.h' --include='*.cpp' || true)
done

# The declared order has no loop: walk each module's allowed modules depth first.
declare -A state  # "" unvisited, 1 on the path, 2 done
visit() {
    local mod=$1 to
    state[$mod]=1
    for to in ${engine_allowed[$mod]:-}; do
        if [ "${state[$to]:-}" = 1 ]; then
            fail "engine/$mod/README.md: engine/$to may include engine/$mod back through the May include lines"
        elif [ -z "${state[$to]:-}" ] && [ -n "${engine_allowed[$to]+x}" ]; then
            visit "$to"
        fi
    done
    state[$mod]=2
}
for mod in "${!engine_allowed[@]}"; do [ -z "${state[$mod]:-}" ] && visit "$mod"; done

# A module's insides are its own: only the module and its tests include engine/M/detail/.
while IFS=: read -r file line text; do
    mod=$(sed -E 's/.*#include "engine\/([^/"]+)\/detail\/.*/\1/' <<<"$text")
    case "$file" in
        engine/"$mod"/* | tests/engine/"$mod"/*) ;;
        *) fail "$file:$line: only engine/$mod and its tests may include engine/$mod/detail/" ;;
    esac
done < <(grep -rnE '^#include "engine/[^/"]+/detail/' engine src app tools tests bench \
    --include='*.h' --include='*.cpp' 2>/dev/null || true)

# ---- src/ areas ----------------------------------------------------------------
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
    if [ ! -f "$readme" ] || ! has_line "$readme"; then
        fail "$readme: no \"May include:\" line"
        continue
    fi
    allowed=$(allowed_by "$readme")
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
