#!/usr/bin/env bash
# The installed game plays on its own: `cmake --install` into a scratch
# prefix, the prefix copied out of the source tree, and the copy plays a level
# headless with the environment's content folder lifted. With its share folder
# gone the copy finds no content and says so: it never falls back on the
# source tree. The desktop entry and icons are installed beside it.
#   InstalledGame.sh BUILD_DIR WORK
set -euo pipefail
build=$1 work=$2
rm -rf "$work" && mkdir -p "$work"
cmake --install "$build" --prefix "$work/prefix" >/dev/null
away=$(mktemp -d /tmp/bigbump-installed.XXXXXX)
trap 'rm -rf "$away"' EXIT
cp -a "$work/prefix" "$away/"
unset BIGBUMP_CONTENT
game="$away/prefix/bin/bigbump"
for f in share/applications/bigbump.desktop share/icons/hicolor/256x256/apps/bigbump.png \
         share/bigbump/content/build.json share/bigbump/content/fonts/DejaVuSans.ttf; do
    [ -f "$away/prefix/$f" ] || { echo "not installed: $f"; exit 1; }
done
"$game" --version | grep -q '^bigbump [0-9]' || { echo "no --version"; exit 1; }
out=$(cd / && "$game" --headless --bot greedy --frames 2400 --profile "$away/profile" 2>&1) || {
    echo "the installed game failed: $out"; exit 1; }
echo "$out"
grep -q "wins: 1" <<<"$out" || { echo "the installed game did not win its first level"; exit 1; }
mv "$away/prefix/share" "$away/share-moved"
if out=$("$game" --headless --frames 5 --profile "$away/profile2" 2>&1); then
    echo "played without its content: $out"; exit 1
fi
grep -q "no content folder" <<<"$out" || { echo "unclear message without content: $out"; exit 1; }
echo "without its content: $out"
