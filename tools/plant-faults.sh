#!/usr/bin/env bash
# Measures which planted faults the tests catch:
#   plant-faults.sh [--e2e NAME]... REVISION FAULT_LIST WORK_DIR
# copies the tree at REVISION (of this repository) into WORK_DIR, builds it
# once, then for each fault of FAULT_LIST (tools/planted-faults.list is one)
# applies it to that copy, rebuilds incrementally, runs unit_tests and
# drawing_tests, then each --e2e test (e.g. e2e_everyday, the command line)
# and then the tests a fault's own line names in an optional fourth column
# (ctest names, separated by spaces) until one fails, and puts the file back. Writes WORK_DIR/results.txt
# and prints the count. Faults that no longer apply or do not build are
# listed apart and not counted.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
e2e=()
while [ "${1:-}" = --e2e ]; do
    e2e+=("$2")
    shift 2
done
[ $# -eq 3 ] || { echo "usage: $0 [--e2e NAME]... REVISION FAULT_LIST WORK_DIR" >&2; exit 2; }
revision=$1
faults=$(realpath "$2")
work=$(realpath -m "$3")
source "$here/x11-driver.sh"

mkdir -p "$work/src" "$work/original"
git -C "$here/.." archive --format=tar "$revision" | tar -x -C "$work/src"
build="$work/build"
cmake -S "$work/src" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >"$work/configure.log"
# Everything a test may run: the test programs, the editor, the fixtures and
# the small libraries the end-to-end tests put in front of the editor.
rebuild() { cmake --build "$build" -j 2 >"$work/build.log" 2>&1; }

start_virtual_display
export SDL_AUDIODRIVER=dummy
suites=(unit_tests drawing_tests "${e2e[@]}")
# first_failing_suite [SUITE]...: prints the first of the suites, then of
# the given ones, that fails, or nothing.
first_failing_suite() {
    local suite
    for suite in "${suites[@]}" "$@"; do
        if ! ctest --test-dir "$build" -R "^$suite\$" --no-tests=error --timeout 300 --output-on-failure \
            >"$work/last-run.log" 2>&1; then
            echo "$suite"
            return
        fi
    done
}

rebuild || { echo "the unchanged tree does not build: see $work/build.log" >&2; exit 1; }
# Every test the list names must pass on the unchanged tree, or a fault
# would count as caught by a test that always fails.
mapfile -t named < <(awk -F'\t' '!/^#/ && NF >= 4 { n = split($4, s, " "); for (i = 1; i <= n; i++) print s[i] }' "$faults" | sort -u)
failing=$(first_failing_suite "${named[@]}")
[ -z "$failing" ] || { echo "$failing fails on the unchanged tree: see $work/last-run.log" >&2; exit 1; }

results="$work/results.txt"
: >"$results"
caught=0 missed=0 skipped=0
while IFS=$'\t' read -r file text replacement own_suites; do
    case $file in '' | '#'*) continue ;; esac
    target="$work/src/$file"
    if [ "$(grep -cF -- "$text" "$target" || true)" != 1 ]; then
        echo "not applicable	$file	$text" >>"$results"
        skipped=$((skipped + 1))
        continue
    fi
    cp "$target" "$work/original/file"
    TEXT=$text REPLACEMENT=$replacement perl -0pi -e 's/\Q$ENV{TEXT}\E/$ENV{REPLACEMENT}/' "$target"
    if ! rebuild; then
        echo "does not build	$file	$text" >>"$results"
        skipped=$((skipped + 1))
    else
        # shellcheck disable=SC2086 # a list of names
        failing=$(first_failing_suite $own_suites)
        if [ -n "$failing" ]; then
            # Which cases failed, where the suite is a GoogleTest program.
            cases=$(sed -n 's/^\[  FAILED  \] \([A-Za-z_][A-Za-z_0-9/]*\.[A-Za-z_0-9/]*\).*/\1/p' "$work/last-run.log" | sort -u | head -n 4 |
                paste -sd ' ')
            echo "caught by $failing${cases:+ ($cases)}	$file	$text	->	$replacement" >>"$results"
            caught=$((caught + 1))
        else
            echo "MISSED	$file	$text	->	$replacement" >>"$results"
            missed=$((missed + 1))
        fi
    fi
    cp "$work/original/file" "$target"
    tail -n 1 "$results"
done <"$faults"
rebuild || true
echo "$((caught + missed)) faults planted at $revision: $caught caught, $missed missed ($skipped not applicable or not built)" |
    tee -a "$results"
