#!/bin/sh
# Runs each crowd benchmark case in a process of its own (so that the peak
# memory belongs to that case), pinned to one core, and prints its line.
#   bench/crowd_table.sh BUILD_DIR [CORE]
# Compare with a floor for the same workload taken in the same sitting, back to back.
set -eu
BUILD=${1:?usage: crowd_table.sh BUILD_DIR [CORE]}
CORE=${2:-3}
for c in BM_CrowdKnockable/1000/ BM_CrowdKnockable/10000/ BM_CrowdMixed/1000/ BM_CrowdMixed/10000/ \
         BM_CrowdLevelLoad/10000; do
  taskset -c "$CORE" "$BUILD/bench/bench_crowd" --benchmark_filter="$c" 2>/dev/null | grep '^BM_'
done
