#!/usr/bin/env bash
# Makes the README's pictures docs/main-window.png, docs/results-window.png,
# docs/residual-window.png, docs/results-ill-conditioned.png,
# docs/results-proven.png, docs/results-refined.png and docs/results-chart.png
# under a virtual X display (Xvfb). With --every-window it writes the pictures
# of every window (boxes, file dialogs, help) into the folder given after it,
# to look at them, and leaves docs/ alone:
#
#   bash scripts/screenshots.sh
#   bash scripts/screenshots.sh --every-window /tmp/slau-windows
#
# SLAU_BUILD_DIR names another build folder than build/.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/jobs.sh
build_dir=${SLAU_BUILD_DIR:-build}

folder=docs
extra=()
if [ "${1:-}" = "--every-window" ]; then
  folder=${2:?"--every-window needs a folder"}
  extra=(--every-window)
fi

bash scripts/install-deps.sh
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=Release
cmake --build "$build_dir" -j "$SLAU_JOBS" --target slau-screenshots
mkdir -p "$folder"
# 96 dpi, the resolution the forms were laid out at.
xvfb-run --auto-servernum --server-args="-screen 0 1280x800x24 -dpi 96" \
  env QT_QPA_PLATFORM=xcb "$build_dir/tests/ui/slau-screenshots" "$folder" "${extra[@]}"
echo "Pictures in $folder/"
