#!/usr/bin/env bash
# Renders the program's SVG icon into the PNG sizes desktops look for; the PNGs are committed.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh assets
for size in 16 22 24 32 48 64 128 256; do
  mkdir -p "data/icons/hicolor/${size}x${size}/apps"
  rsvg-convert -w "$size" -h "$size" data/icons/syllabeat.svg -o "data/icons/hicolor/${size}x${size}/apps/syllabeat.png"
done
