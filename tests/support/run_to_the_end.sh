#!/usr/bin/env bash
# run_to_the_end.sh PROGRAM [ARG...]: runs a GoogleTest program and fails it
# unless it ran to its end. A test that ends the whole process early (an
# exit(0) inside it) would otherwise pass with the tests after it never run:
# GoogleTest creates TEST_PREMATURE_EXIT_FILE when it starts and removes it
# only once every test has run. A run whose every test was skipped passed
# nothing: it ends with 77, which ctest reports as skipped.
marker_folder=$(mktemp -d)
trap 'rm -rf "$marker_folder"' EXIT
export TEST_PREMATURE_EXIT_FILE="$marker_folder/running"
"$@" | tee "$marker_folder/output"
status=${PIPESTATUS[0]}
if [ -e "$TEST_PREMATURE_EXIT_FILE" ]; then
    echo "FAILED: $(basename "$1") ended before its last test (status $status)" >&2
    exit 1
fi
if [ "$status" -eq 0 ] && grep -q '^\[  SKIPPED \]' "$marker_folder/output" &&
    ! grep -q '^\[       OK \]' "$marker_folder/output"; then
    echo "SKIPPED: every test of $(basename "$1") was skipped" >&2
    exit 77
fi
exit "$status"
