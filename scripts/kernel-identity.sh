#!/usr/bin/env bash
# Compares the AVX-512 update kernel with the x87 one on 10^9 generated
# operand triples (values, padding, pivot candidates and x87 flags), on every
# core; CI compares 10^7. Prints how many were compared and how long it took.
# The first argument sets another count. Needs a CPU with the kernel's
# AVX-512 extensions: elsewhere the test says so and is skipped.
#
# SLAU_BUILD_DIR names another build folder than build/.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${SLAU_BUILD_DIR:-build}
triples=${1:-1000000000}

cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=Release > /dev/null
cmake --build "$build_dir" -j "$(nproc)" --target core_row_update_test
start=$(date +%s)
SLAU_IDENTITY_TRIPLES=$triples "$build_dir/tests/core/core_row_update_test"
echo "$triples triples asked, $(($(date +%s) - start)) s"
