#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors, and runs every
# test under a virtual X server. Exits non-zero when anything fails.
set -euo pipefail
cd "$(dirname "$0")"

tools/ensure-packages.sh test

build=build/test
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELLOMAR_WERROR=ON >/dev/null
cmake --build "$build" -j "$(nproc)"

source tools/x11-driver.sh
start_virtual_display
export SDL_AUDIODRIVER=dummy
ctest --test-dir "$build" --output-on-failure -j 2
