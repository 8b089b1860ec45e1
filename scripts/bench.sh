#!/usr/bin/env bash
# Runs the benchmarks (solver against Eigen, conversion and file I/O, number
# texts), then times slau-solve end to end on a data file of order 2000 and
# measures its peak memory on one of order 4000: the figures of the README's
# speed table. It takes a few minutes: Eigen's FullPivLU alone needs about
# 18 s a run at n = 2000. Arguments go to the benchmark program, e.g.
#
#   bash scripts/bench.sh --benchmark_filter=SolveSystem
#
# SLAU_BUILD_DIR names another build folder than build/.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/jobs.sh
build_dir=${SLAU_BUILD_DIR:-build}

bash scripts/install-deps.sh
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=Release -DSLAU_BUILD_BENCH=ON
cmake --build "$build_dir" -j "$SLAU_JOBS" --target slau-bench slau-solve slau-make-system

"$build_dir/bench/slau-bench" "$@"

folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
for n in 2000 4000; do
  "$build_dir/bench/slau-make-system" "$n" 1 "$folder/system-$n.txt"
done

solve="$build_dir/app/solve/slau-solve"
best=0
for run in 1 2 3; do
  start=$(date +%s%N)
  "$solve" "$folder/system-2000.txt" > /dev/null
  nanoseconds=$(($(date +%s%N) - start))
  if [ "$best" -eq 0 ] || [ "$nanoseconds" -lt "$best" ]; then best=$nanoseconds; fi
done
echo "slau-solve, n = 2000, end to end (best of 3): $((best / 1000000)) ms"

kibibytes=$(/usr/bin/time -f '%M' "$solve" "$folder/system-4000.txt" 2>&1 > /dev/null | tail -1)
echo "slau-solve, n = 4000, peak memory: $((kibibytes / 1024)) MB"
