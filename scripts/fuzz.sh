#!/usr/bin/env bash
# Builds the libFuzzer harnesses of fuzz/ with clang, AddressSanitizer and
# UBSan in build-fuzz, then runs each for SECONDS (default 30), all at once,
# one process each. The corpus of each grows in build-fuzz/corpus/<harness>,
# starting from fuzz/corpus/<harness>. Fails when any harness finds a fault;
# its input is left in build-fuzz/findings. Prints executions and coverage.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/jobs.sh
seconds="${1:-30}"
# Two threads each at most: the harnesses run side by side with other work.
export SLAU_THREADS="${SLAU_THREADS:-2}"

bash scripts/install-deps.sh
cmake -S . -B build-fuzz -DSLAU_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++-14 -DSLAU_WERROR="${SLAU_WERROR:-OFF}" >/dev/null
cmake --build build-fuzz -j "$SLAU_JOBS"

harnesses=(number_text_fuzz data_file_fuzz slau_solve_fuzz)
mkdir -p build-fuzz/findings
pids=()
for harness in "${harnesses[@]}"; do
  mkdir -p "build-fuzz/corpus/$harness"
  # Sizes and limits: a data file of a few kilobytes reaches every rule; a
  # run of a second or 2 GB would itself be a finding (a hang, a blow-up).
  (cd build-fuzz/findings &&
    "../fuzz/$harness" -max_total_time="$seconds" -max_len=8192 -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="$harness-" \
      "../corpus/$harness" "../../fuzz/corpus/$harness" >"../$harness.log" 2>&1) &
  pids+=($!)
done

status=0
for i in "${!harnesses[@]}"; do
  harness="${harnesses[$i]}"
  if ! wait "${pids[$i]}"; then
    status=1
    echo "== $harness found a fault:"
    grep -E "ERROR|SUMMARY|runtime error|Test unit written" "build-fuzz/$harness.log" | head -20 || true
  fi
  executions=$(grep -o 'stat::number_of_executed_units: [0-9]*' "build-fuzz/$harness.log" | grep -o '[0-9]*$' || echo "?")
  coverage=$(grep -oE 'cov: [0-9]+ ft: [0-9]+' "build-fuzz/$harness.log" | tail -1 || echo "?")
  echo "$harness: $seconds s, $executions executions, $coverage, corpus $(ls "build-fuzz/corpus/$harness" | wc -l) inputs"
done
exit "$status"
