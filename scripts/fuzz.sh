#!/usr/bin/env bash
# The long fuzzing run of the parsers' in-process targets (tests/fuzz): builds the
# "fuzz" preset (clang, libFuzzer, AddressSanitizer, in build-fuzz/) and runs every
# target for RUNS inputs (default 2,000,000 each: 10 million in all), JOBS targets
# at a time, from the repository's corpus. New inputs and any crash go to
# build-fuzz/fuzz-long/<target>/; the corpus in the repository is never written.
# Prints the inputs each target ran and the total; exits non-zero on any fault.
# Usage: scripts/fuzz.sh [RUNS] [JOBS]
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-2000000}
jobs=${2:-5}
./scripts/deps.sh base rely
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j"$(nproc)"
out=build-fuzz/fuzz-long
rm -rf "$out" && mkdir -p "$out"
targets=(json_reader json_differential scene_compiler prefs_parser input_script)
pids=()
for t in "${targets[@]}"; do
  mkdir -p "$out/$t/found" "$out/$t/crashes"
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do sleep 1; done
  build-fuzz/tests/fuzz/fuzz_"$t" -runs="$runs" -max_len=65536 -rss_limit_mb=4096 -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$out/$t/crashes/" "$out/$t/found" "tests/fuzz/corpus/$t" >"$out/$t/log" 2>&1 &
  pids+=($!)
done
status=0
total=0
for i in "${!targets[@]}"; do
  t=${targets[$i]}
  if ! wait "${pids[$i]}"; then
    echo "$t: FAULT (see $out/$t/log and $out/$t/crashes/)"
    status=1
  fi
  n=$(sed -n 's/^stat::number_of_executed_units: *//p' "$out/$t/log" | tail -1)
  echo "$t: ${n:-0} inputs"
  total=$((total + ${n:-0}))
done
echo "total: $total inputs"
exit $status
