#!/usr/bin/env bash
# run_to_the_end.sh PROGRAM [ARG...]: runs a GoogleTest program and fails it
# unless it ran to its end. A test that ends the whole process early (an
# exit(0) inside it) would otherwise pass with the tests after it never run:
# GoogleTest creates TEST_PREMATURE_EXIT_FILE when it starts and removes it
# only once every test has run.
marker_folder=$(mktemp -d)
trap 'rm -rf "$marker_folder"' EXIT
export TEST_PREMATURE_EXIT_FILE="$marker_folder/running"
"$@"
status=$?
if [ -e "$TEST_PREMATURE_EXIT_FILE" ]; then
    echo "FAILED: $(basename "$1") ended before its last test (status $status)" >&2
    exit 1
fi
exit "$status"
