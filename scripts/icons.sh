#!/usr/bin/env bash
# Draws the PNG sizes of the icon dist/icons/slau.svg into dist/icons/ with
# rsvg-convert. Run it after changing the SVG and commit the pictures: the
# build then needs no SVG renderer.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh --packaging
for size in 16 22 24 32 48 64 128 256; do
  rsvg-convert --width "$size" --height "$size" dist/icons/slau.svg \
    --output "dist/icons/slau-$size.png"
done
