#!/usr/bin/env bash
# What another edition's script costs, side by side in one run: the editor
# on the English release's script and on a Japanese one (Shift-JIS, the
# original's key, letters from the system font) against reference_loop, the
# GLUT yardstick of tools/measure-program.sh. Prints one table.
#
#   tools/measure-scripts.sh        (about 2 minutes once built)
#
# Start-up is taken as measure-program.sh takes it (libframe_probe.so stamps
# the first glXSwapBuffers; median of STARTS, the three programs started in
# turn). Instructions per busy frame are counted with callgrind inside
# frame_benchmark's busyFrameFinished after its uncounted warm-up frames,
# which draw the system font's letters into the atlas: the English busy
# frame (the first weapon's form open), and the first weapon's description
# in English and in Japanese. Whether FreeType and fontconfig are loaded is
# read from /proc/PID/maps of the running editor.
# Environment: STARTS (7), COUNTED_FRAMES (10).
set -euo pipefail
export LC_ALL=C
cd "$(dirname "$0")/.."
root=$(pwd)
bench=$root/build/bench
STARTS=${STARTS:-7}
COUNTED_FRAMES=${COUNTED_FRAMES:-10}

source tools/measuring.sh
start_measuring scripts

"$bench/make_game_dir" "$work/english" >/dev/null
"$bench/make_game_dir" "$work/japanese" >/dev/null
# ポーラースター / 小さな銃です。 (our own words)
japanese_words=$'\xe3\x83\x9d\xe3\x83\xbc\xe3\x83\xa9\xe3\x83\xbc\xe3\x82\xb9\xe3\x82\xbf\xe3\x83\xbc\r\n\xe5\xb0\x8f\xe3\x81\x95\xe3\x81\xaa\xe9\x8a\x83\xe3\x81\xa7\xe3\x81\x99\xe3\x80\x82'
"$bench/make_game_dir" --events "$work/japanese/data/armsitem.tsc" 57 CP932 "$japanese_words"


font_libraries() { grep -cE 'libfreetype|libfontconfig' "/proc/$PID/maps" || true; }

echo "Timing start-up to the first frame ($STARTS starts of each, in turn, after one not counted)..."
: >"$work/startup-reference"; : >"$work/startup-english"; : >"$work/startup-japanese"
for run in $(seq 0 "$STARTS"); do
    launch reference "$work" "$bench/reference_loop"
    ms=$(first_frame_ms) || ms=""
    finish
    [ "$run" -gt 0 ] && [ -n "$ms" ] && echo "$ms" >>"$work/startup-reference"
    for edition in english japanese; do
        launch "$edition" "$work/$edition" "$bench/vellomar"
        ms=$(first_frame_ms) || ms=""
        sleep 0.3
        echo "$(font_libraries)" >"$work/fonts-$edition"
        finish
        [ "$run" -gt 0 ] && [ -n "$ms" ] && echo "$ms" >>"$work/startup-$edition"
    done
done

echo "Counting the instructions of $COUNTED_FRAMES busy frames of each under callgrind..."
# counted_instructions SCRIPT DESCRIPTION: instructions per frame, millions.
counted_instructions() {
    env ${1:+FRAME_BENCHMARK_SCRIPT=$1} FRAME_BENCHMARK_DESCRIPTION="$2" LP_NUM_THREADS=0 \
        valgrind --tool=callgrind --toggle-collect='*busyFrameFinished*' \
        --callgrind-out-file="$work/callgrind.out" "$bench/frame_benchmark" --busy-frames "$COUNTED_FRAMES" 2>&1 >/dev/null |
        awk -v n="$COUNTED_FRAMES" '/Collected :/ {printf "%.2f", $NF / n / 1e6}'
}
instructions_form=$(counted_instructions "" 0)
instructions_english=$(counted_instructions "" 1)
instructions_japanese=$(counted_instructions "$work/japanese/data/armsitem.tsc" 1)
instructions_reference=$(LP_NUM_THREADS=0 valgrind --tool=callgrind --toggle-collect='*busyFrameFinished*' \
    --callgrind-out-file="$work/callgrind.out" "$bench/reference_loop" --busy-frames "$COUNTED_FRAMES" 2>&1 >/dev/null |
    awk -v n="$COUNTED_FRAMES" '/Collected :/ {printf "%.2f", $NF / n / 1e6}')

ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", a / b}'; }
yes_no() { if awk "BEGIN {exit !($1)}"; then echo yes; else echo NO; fi; }
row() { printf '| %-44s | %-12s | %-9s | %-9s | %-16s | %-4s |\n' "$@"; }
startup_reference=$(median <"$work/startup-reference")
startup_english=$(median <"$work/startup-english")
startup_japanese=$(median <"$work/startup-japanese")

echo
echo "Machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | sed 's/.*: //'), load $(cut -d' ' -f1-3 /proc/loadavg)"
row "figure" "value" "reference" "ratio" "goal" "met?"
row "--------------------------------------------" "------------" "---------" "---------" "----------------" "----"
row "start-up, English script, ms (median of $STARTS)" "$startup_english" "$startup_reference" \
    "$(ratio "$startup_english" "$startup_reference")" "<= 1.2 x reference" \
    "$(yes_no "$startup_english <= 1.2 * $startup_reference")"
row "start-up, Japanese script, ms (median of $STARTS)" "$startup_japanese" "$startup_reference" \
    "$(ratio "$startup_japanese" "$startup_reference")" "<= 1.5 x reference" \
    "$(yes_no "$startup_japanese <= 1.5 * $startup_reference")"
row "  ranges, ms (English / Japanese / reference)" "$(range <"$work/startup-english")" \
    "$(range <"$work/startup-japanese")" "$(range <"$work/startup-reference")" "" ""
row "font library mappings, English / Japanese" "$(cat "$work/fonts-english") / $(cat "$work/fonts-japanese")" "" "" \
    "none for English" "$(yes_no "$(cat "$work/fonts-english") == 0")"
row "instructions per busy frame, form open, M" "$instructions_form" "$instructions_reference" \
    "$(ratio "$instructions_form" "$instructions_reference")" "5.41 M" "$(yes_no "$instructions_form <= 5.41")"
row "  the description shown, English, M" "$instructions_english" "" "" "" ""
row "  the description shown, Japanese, M" "$instructions_japanese" "" \
    "$(ratio "$instructions_japanese" "$instructions_english")" "" ""
