#!/usr/bin/env bash
# Builds slau and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/jobs.sh
bash scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j "$SLAU_JOBS" --target slau
exec build/app/slau "$@"
