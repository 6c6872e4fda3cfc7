#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors, and runs every
# test under a virtual X server: once in an optimised build, once with
# AddressSanitizer and UndefinedBehaviorSanitizer. Exits non-zero when
# anything fails.
set -euo pipefail
cd "$(dirname "$0")"

tools/ensure-packages.sh test

source tools/x11-driver.sh
source tests/e2e/scratch.sh
at_exit remove_abandoned_scratch_folders
start_virtual_display
export SDL_AUDIODRIVER=dummy

configure() {
    local build=$1
    shift
    cmake -S . -B "$build" -DVELLOMAR_WERROR=ON "$@" >/dev/null
}

# Many tests wait for the editor's message boxes. When none can open (the X
# core fonts SDL draws them with are missing), say so now, not after twenty
# time-outs.
check_message_boxes() {
    local build=$1 caption="Vellomar message box check"
    cmake --build "$build" --target message_box_check >/dev/null
    "$build/message_box_check" >/dev/null 2>"$build/message_box_check.err" &
    local pid=$!
    box_or_no_program() { message_box_shown "$caption" || ! kill -0 "$pid" 2>/dev/null; }
    wait_until 10 box_or_no_program || true
    local box=$MESSAGE_BOX
    if [ -z "$box" ]; then
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
        echo "No message box could be opened under the virtual X server, so the tests cannot see the" >&2
        echo "editor's messages. SDL said: $(tail -n 1 "$build/message_box_check.err")" >&2
        echo "Its boxes need the X core fonts: tools/ensure-packages.sh test installs xfonts-base." >&2
        exit 1
    fi
    xdotool key --window "$box" Return 2>/dev/null || true
    wait "$pid"
    echo "Message boxes open under the virtual X server."
}

# The unit and drawing tests run in a new order each time, which shows a test
# that passes only after another; the seed is printed, and
# VELLOMAR_TEST_SEED=N runs that order again.
GTEST_RANDOM_SEED=${VELLOMAR_TEST_SEED:-$((RANDOM % 99999 + 1))}
export GTEST_SHUFFLE=1 GTEST_RANDOM_SEED
echo "The tests run shuffled with seed $GTEST_RANDOM_SEED (VELLOMAR_TEST_SEED=$GTEST_RANDOM_SEED repeats the order)."

status=0
run_suite() {
    local build=$1
    echo "== $build"
    cmake --build "$build" -j "$(nproc)"
    ctest --test-dir "$build" --output-on-failure -j 2 || status=1
}
configure build/test -DCMAKE_BUILD_TYPE=RelWithDebInfo
check_message_boxes build/test
run_suite build/test
configure build/sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELLOMAR_SANITIZE=ON
run_suite build/sanitize
exit $status
