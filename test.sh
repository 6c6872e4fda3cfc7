#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors, and runs every
# test under a virtual X server: once in an optimised build, once with
# AddressSanitizer and UndefinedBehaviorSanitizer. Exits non-zero when
# anything fails.
set -euo pipefail
cd "$(dirname "$0")"

tools/ensure-packages.sh test

source tools/x11-driver.sh
start_virtual_display
export SDL_AUDIODRIVER=dummy

status=0
run_suite() {
    local build=$1
    shift
    echo "== $build"
    cmake -S . -B "$build" -DVELLOMAR_WERROR=ON "$@" >/dev/null
    cmake --build "$build" -j "$(nproc)"
    ctest --test-dir "$build" --output-on-failure -j 2 || status=1
}
run_suite build/test -DCMAKE_BUILD_TYPE=RelWithDebInfo
run_suite build/sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELLOMAR_SANITIZE=ON
exit $status
