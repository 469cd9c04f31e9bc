#!/usr/bin/env bash
# The web version of the game: a WebAssembly build for browsers (and phones), and its tests.
#   scripts/web.sh build          installs what it needs, builds the libraries from Debian's source
#                                 packages once (kept in build-web/deps), and writes build-web/:
#                                 index.html, page.js, bigbump.js, bigbump.wasm, bigbump.data
#   scripts/web.sh serve [PORT]   serves build-web/ on http://127.0.0.1:PORT/ (default 8080)
#   scripts/web.sh node ARGS...   runs the same build under Node with these options (--headless ...)
#   scripts/web.sh test           builds, then runs the browser and Node tests (web/tests/)
#   scripts/web.sh bench          the page's frame rate in headless Chromium, and the frame time of
#                                 the web build under Node beside the desktop build's
# See docs/WEB.md.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$root/build-web"
# Debian's emscripten finds its own JavaScript modules here.
export NODE_PATH=/usr/share/nodejs

install_deps() {
  "$root/scripts/deps.sh" base web
  command -v npm >/dev/null || { echo "web: npm is missing (it comes with Node.js, or Debian's npm package)" >&2; exit 1; }
}

build() {
  install_deps
  local jobs="${WEB_JOBS:-$(nproc)}"
  WEB_JOBS="$jobs" "$root/scripts/web/deps.sh" "$out/deps"
  # The header-only libraries, from the machine's -dev packages; the toolchain's own system
  # headers stand in for the rest of /usr/include.
  local headers="$out/headers"
  mkdir -p "$headers"
  for h in glm nlohmann CLI tweeny stb fast_float; do
    [ -e "/usr/include/$h" ] || { echo "web: /usr/include/$h is missing" >&2; exit 1; }
    ln -sfn "/usr/include/$h" "$headers/$h"
  done
  # The content as the page downloads it: the fonts cut down to the scripts the game can show
  # (Latin, punctuation, arrows, math and common symbols), which is a third of the download.
  # A font under the Open Font License with a Reserved Font Name (Comfortaa) may not be cut down
  # and keep its name, so it ships whole.
  local content="$out/content"
  rm -rf "$content"
  cp -r "$root/content" "$content"
  find "$content" -name '*.md' -delete
  local font
  while IFS= read -r -d '' font; do
    pyftsubset "$font" --output-file="$font.part" --layout-features='*' --notdef-outline \
      --unicodes="U+0020-007E,U+00A0-024F,U+0300-036F,U+2000-206F,U+20A0-20CF,U+2100-214F,U+2190-21FF,U+2200-22FF,U+2500-25FF,U+2600-27BF" \
      2>/dev/null
    mv "$font.part" "$font"
  done < <(find "$content" \( -name '*.ttf' -o -name '*.otf' \) ! -name 'Comfortaa-*' -print0)
  emcmake cmake -S "$root" -B "$out/cmake" -DCMAKE_BUILD_TYPE=Release \
    -DBB_WEB_DEPS="$out/deps/prefix" -DBB_WEB_HEADERS="$headers" -DBB_WEB_CONTENT="$content" \
    >"$out/cmake-configure.log" ||
    { cat "$out/cmake-configure.log" >&2; exit 1; }
  # Linked afresh each time: the link packages the content, which the build does not track.
  rm -f "$out/cmake/app/bigbump.js"
  cmake --build "$out/cmake" -j"$jobs" --target bigbump
  for f in bigbump.js bigbump.wasm bigbump.data; do cp "$out/cmake/app/$f" "$out/$f"; done
  cp "$root/web/index.html" "$root/web/page.js" "$out/"
  local total=0 n
  for f in index.html page.js bigbump.js bigbump.wasm bigbump.data; do
    n=$(gzip -9 -c "$out/$f" | wc -c)
    total=$((total + n))
  done
  echo "web: wrote $out (download $(awk -v b="$total" 'BEGIN { printf "%.2f", b / 1048576 }') MB gzipped)"
}

need_build() {
  [ -f "$out/bigbump.wasm" ] || { echo "web: no build in $out; run scripts/web.sh build first" >&2; exit 2; }
}

cmd="${1:-}"
shift || true
case "$cmd" in
  build) build ;;
  serve)
    need_build
    exec node "$root/web/serve.mjs" "$out" "${1:-8080}"
    ;;
  node)
    need_build
    # Node's own fetch cannot read a local file; the build reads its .wasm and .data from disk.
    exec node --no-experimental-fetch "$root/web/node-run.cjs" "$out" "$@"
    ;;
  test)
    build
    (cd "$root/web" && npm ci --no-audit --no-fund --loglevel=error)
    # The native build, for the trace the Node build must equal.
    if [ ! -x "$root/build/app/bigbump" ]; then
      cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=Release >/dev/null
      cmake --build "$root/build" -j"$(nproc)" --target bigbump
    fi
    BIGBUMP_WEB="$out" BIGBUMP_NATIVE="$root/build/app/bigbump" \
      node --test --test-concurrency=1 "$root"/web/tests/*.test.mjs
    ;;
  bench)
    need_build
    (cd "$root/web" && [ -d node_modules ] || npm ci --no-audit --no-fund --loglevel=error)
    BIGBUMP_WEB="$out" BIGBUMP_NATIVE="$root/build/app/bigbump" node "$root/web/tests/bench.mjs"
    ;;
  *)
    sed -n '2,11p' "$0" | sed 's/^# \{0,1\}//' >&2
    exit 2
    ;;
esac
