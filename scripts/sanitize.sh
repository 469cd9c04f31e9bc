#!/usr/bin/env bash
# Builds the project in Debug with AddressSanitizer and UndefinedBehaviorSanitizer
# (the "asan" preset, in build-asan/) and runs every test in it. CI runs this after ./test.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh
cmake --preset asan >/dev/null
cmake --build --preset asan -j"$(nproc)"
ctest --preset asan -j"$(nproc)"
