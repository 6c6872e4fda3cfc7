#!/usr/bin/env bash
# Writes build/images.png: every picture of the editor at twice its size,
# labelled, for reviewing the artwork. Run after ./run.sh or ./test.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/ensure-packages.sh build headless
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DVELLOMAR_TESTS=OFF >/dev/null
cmake --build build -j "$(nproc)" --target contact_sheet >/dev/null
source tools/x11-driver.sh
sheet=$(mktemp /tmp/vellomar-sheet-XXXXXX.ppm)
at_exit 'rm -f "$sheet"'
start_virtual_display
build/contact_sheet "$sheet"
convert "$sheet" PNG24:build/images.png
echo "Wrote build/images.png"
