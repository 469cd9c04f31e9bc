#!/usr/bin/env bash
# ThreadSanitizer over the code that runs on more than one thread: the outside
# services' workers and what they hand the frame loop (the "tsan" preset, in
# build-tsan/, builds only that test program). CI runs this after the sanitizers.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh
cmake --preset tsan >/dev/null
cmake --build --preset tsan -j"$(nproc)"
ctest --preset tsan -j"$(nproc)"
