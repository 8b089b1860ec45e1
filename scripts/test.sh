#!/usr/bin/env bash
# Builds slau and runs every test through CTest. With --sanitize the build
# uses AddressSanitizer and UBSan, with --clang clang 14 instead of GCC, each
# in a build folder of its own.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/jobs.sh

build_dir=build
options=(-DCMAKE_BUILD_TYPE=Release)
case "${1:-}" in
  --sanitize)
    build_dir=build-sanitize
    options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DSLAU_SANITIZE=ON)
    ;;
  --clang)
    build_dir=build-clang
    options+=(-DCMAKE_CXX_COMPILER=clang++-14)
    ;;
esac

bash scripts/install-deps.sh
# CI sets SLAU_WERROR=ON; a newcomer's build does not fail on new warnings.
options+=(-DSLAU_WERROR="${SLAU_WERROR:-OFF}")
cmake -S . -B "$build_dir" "${options[@]}"
cmake --build "$build_dir" -j "$SLAU_JOBS"
ctest --test-dir "$build_dir" --output-on-failure -j "$SLAU_JOBS"
